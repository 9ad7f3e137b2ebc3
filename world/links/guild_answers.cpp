#include "world/links/guild_answers.h"

void QuorinAnsGuildCreate(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildDestroy(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildMemberAdd(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildMemberDel(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildMemberInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildNotice(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildMemberAddWithoutIndex(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildChat(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsUnionChat(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGensChat(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildAssignStatus(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}

void QuorinAnsGuildAssignType(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild answers and group chat relay)
}
