#include "world/links/guild_matching_answers.h"

void QuorinAnsGuildMatchingList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsRegGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsDelGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsJoinGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsCancelJoinGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsAllowJoinGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsWaitGuildMatchingList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsWaitStateGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsGuildMatchingAcceptReject(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsGuildMatchingNotiMaster(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}

void QuorinAnsUseGuildMatching(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (guild matching)
}
