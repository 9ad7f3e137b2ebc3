#include "storage/services/ex_kestrin_protocol.h"

#include "storage/core/head_registry.h"

CExKestrinProtocol gExKestrinProtocol;

namespace
{
const KsHeadRow kQuorinHeads[] = {
    // TODO(build): every handler of the extended storage service
    {0x00, "CExKestrinProtocol::ExKestrinLogin", nullptr},
    {0x02, "CExKestrinProtocol::GDCharCloseRecv", nullptr},
    {0x30, "guild create", nullptr},
    {0x31, "guild destroy", nullptr},
    {0x32, "guild member add", nullptr},
    {0x33, "guild member remove", nullptr},
    {0x35, "guild member information", nullptr},
    {0x37, "guild score", nullptr},
    {0x38, "guild notice", nullptr},
    {0x39, "guild member add without index", nullptr},
    {0x50, "CExKestrinProtocol::GDGuildServerGroupChattingSend", nullptr},
    {0x51, "CExKestrinProtocol::GDUnionServerGroupChattingSend", nullptr},
    {0x52, "CExKestrinProtocol::GDGensServerGroupChattingSend", nullptr},
    {0x53, "guild period buffs", nullptr},
    {0x60, "friend list", nullptr},
    {0x62, "friend state", nullptr},
    {0x63, "friend request", nullptr},
    {0x64, "waiting friend answer", nullptr},
    {0x65, "friend delete", nullptr},
    {0x66, "friend chat room create", nullptr},
    {0x70, "mail send", nullptr},
    {0x71, "mail list", nullptr},
    {0x72, "mail read", nullptr},
    {0x73, "mail delete", nullptr},
    {0x74, "friend chat room invitation", nullptr},
    {0xA0, "chat room create answer", nullptr},
    {0xA3, "guild matching", nullptr},
    {0xA4, "party matching", nullptr},
    {0xE1, "guild member status", nullptr},
    {0xE2, "guild type", nullptr},
    {0xE5, "union or rival join", nullptr},
    {0xE6, "union or rival break", nullptr},
    {0xE9, "union list", nullptr},
    {0xEB, "union kick", nullptr},
    {0xF8, "gens", nullptr},
};

KsHeadRegistry gQuorinHeads("Quorin", kQuorinHeads);
}

int CExKestrinProtocol::LoadGuildData()
{
    // TODO(build): connect the guild, union and matching queries, load the guilds, start friends, gens, matching
    return 0;
}

void CExKestrinProtocol::ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    gQuorinHeads.Dispatch(slot, headCode, frame, size);
}
