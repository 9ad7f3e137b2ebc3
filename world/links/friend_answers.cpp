#include "world/links/friend_answers.h"

void QuorinAnsFriendList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsWaitFriendList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendState(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendAdd(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsWaitFriendAdd(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendDel(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsChatRoomCreate(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendMailSend(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendMailList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendMailRead(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsFriendMailDel(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void QuorinAnsChatRoomInvite(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}

void GDReqPellamMailSend(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (friends, friend mail and chat rooms)
}
