#include "world/links/party_matching_answers.h"

void QuorinAnsRegWantedPartyMember(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsPartyMatchingList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsJoinMemberPartyMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsJoinMemberStateList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsJoinMemberStateListLeader(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsAcceptMemberJoin(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsCancelPartyMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsDeletePartyUser(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsNewApplicantNotice(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsFixAddPartyMember(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsPartyMatchingMemberList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsPartyMatchingChat(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsSwapLeader(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}

void QuorinAnsPartyMatchingNotice(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (party matching)
}
