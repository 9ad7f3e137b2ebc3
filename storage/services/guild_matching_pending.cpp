// What the guild messages and the friend system call of guild matching.
#include "storage/services/ex_kestrin_protocol.h"

void CExKestrinProtocol::SendUseGuildMatchingGuild(std::string_view, int32_t)
{
    // TODO(build): guild matching's notice that a master's guild is listed
}

void CExKestrinProtocol::SendNotiGuildMatchingForGuildMaster(int32_t)
{
    // TODO(build): guild matching's waiting applicants notice for a master
}

void CExKestrinProtocol::GuildMatchingSendAcceptAndRejectInfo(std::string_view, int, int, int)
{
    // TODO(build): guild matching's accept and reject results for a character entering
}
