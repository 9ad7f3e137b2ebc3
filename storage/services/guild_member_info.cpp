// The guild registry's stored operations and its two messages: the member list (36) and the
// member information (35).
#include "common/log.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "storage/services/quorin_guild_messages.h"
#include "storage/services/quorin_query.h"
#include "storage/services/quorin_union_messages.h"

#include <cstring>
#include <vector>

using namespace QuorinGuildMsg;

bool CExKestrinProtocol::IsMemberInAnyGuild(std::string_view member)
{
    return QuorinHasRow(guildQuery_, "SELECT Name FROM GuildMember where Name='%s'", member);
}

// The registry's lock is never held across a statement: a lost database link would stall the window timer and the
// storage queue, which take it at a world server's log-in. The stored value changes first, the table after it.
int CExKestrinProtocol::UpdateGuildMemberStatus(std::string_view guild, std::string_view member, uint8_t status)
{
    std::string memberName(member);
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* info = registry_.FindGuild(guild);
        if (!info)
        {
            gLog.LogAdd("[ERROR] Guild Member Status: guild [%s] doesn't exist", KsGuildKey(guild).c_str());
            return 0;
        }
        if (!registry_.FindMember(guild, member))
        {
            gLog.LogAdd("[ERROR] Guild Member Status: member [%s] doesn't exist in guild [%s]", memberName.c_str(),
                        info->Name);
            return 0;
        }
    }
    const bool stored = guildQuery_.ExecQuery("UPDATE GuildMember SET G_Status=%d WHERE Name='%s'", status, member);
    guildQuery_.Close();
    if (!stored)
        return 0;
    CsLock lock(registry_.Lock());
    if (KsGuildMember* m = registry_.FindMember(guild, member))
        m->Status = status;
    return 1;
}

int CExKestrinProtocol::UpdateGuildType(std::string_view guild, uint8_t type)
{
    std::string name;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* info = registry_.FindGuild(guild);
        if (!info)
        {
            gLog.LogAdd("[ERROR] Guild Type: guild [%s] doesn't exist", KsGuildKey(guild).c_str());
            return 0;
        }
        name = info->Name;
    }
    const bool stored = guildQuery_.ExecQuery("UPDATE Guild SET G_Type=%d WHERE G_Name='%s'", type, name);
    guildQuery_.Close();
    if (!stored)
        return 0;
    CsLock lock(registry_.Lock());
    if (KsGuildInfo* info = registry_.FindGuild(guild))
        info->GuildType = type;
    return 1;
}

void CExKestrinProtocol::DGGuildMasterListSend(std::string_view guild)
{
    std::vector<uint8_t> frame;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* info = registry_.FindGuild(guild);
        if (!info || !registry_.TakeMemberListTurn(guild))
            return;
        GuildMemberListHead head{};
        head.number = info->Number;
        KsPutText(head.guildName, info->Name);
        KsPutText(head.master, info->Master);
        std::memcpy(head.mark, info->Mark.data(), sizeof head.mark);
        head.score = info->TotalScore;
        head.guildType = info->GuildType;
        head.unionNumber = info->UnionNumber;
        head.rivalNumber = info->RivalNumber;
        if (info->RivalNumber != 0)
            if (KsGuildInfo* rival = registry_.FindGuildByNumber(info->RivalNumber))
                KsPutText(head.rivalName, rival->Name);
        std::vector<GuildMemberListEntry> entries;
        for (const auto& [name, m] : info->Members)
        {
            if (entries.size() == KS_GUILD_MAX_MEMBERS)
                break;
            GuildMemberListEntry e{};
            KsPutText(e.name, m.Name);
            e.status = m.Status;
            e.serverCode = m.ServerCode;
            entries.push_back(e);
            gLog.LogAdd("[GuildMasterListSend] Guild [%s] Member send[%s]", info->Name, m.Name);
        }
        head.count = static_cast<uint8_t>(entries.size());
        size_t size = sizeof head + entries.size() * sizeof(GuildMemberListEntry);
        head.h.set(kMemberList, static_cast<uint16_t>(size));
        frame.resize(size);
        std::memcpy(frame.data(), &head, sizeof head);
        if (!entries.empty())
            std::memcpy(frame.data() + sizeof head, entries.data(), entries.size() * sizeof(GuildMemberListEntry));
    }
    SendToWorldServers(-1, frame.data(), static_cast<int>(frame.size()), "CExKestrinProtocol::DGGuildMasterListSend");
}

void CExKestrinProtocol::GuildMemberInfoRecv(int slot, const uint8_t* frame, int)
{
    GuildMemberInfoReq req;
    std::memcpy(&req, frame, sizeof req);
    SendGuildMemberInfo(slot, KsText(req.name), (req.indexH << 8) | req.indexL);
}

void CExKestrinProtocol::SendGuildMemberInfo(int slot, std::string_view member, int index)
{
    std::string name(member.substr(0, KS_CHARACTER_NAME_CHARS));
    gLog.LogAdd("[Guild Member Info Request] Member [%s].", name.c_str());
    char guildName[KS_GUILD_NAME_CHARS + 1] = {};
    bool row = guildQuery_.ExecQuery("SELECT G_Name, G_Level, G_Status FROM GuildMember where Name='%s'", name) &&
               QuorinFetched(guildQuery_.Fetch());
    if (row)
        guildQuery_.GetStr("G_Name", guildName, sizeof guildName);
    guildQuery_.Close();
    if (!row)
    {
        gLog.LogAdd("[Send Guild Member Info] No info returned from DB.");
        return;
    }

    GuildMemberInfoAns ans{};
    int32_t number = 0;
    bool master = false;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* info = registry_.FindGuild(guildName);
        if (!info)
        {
            gLog.LogAdd("[Send Guild Member Info] error: Guild [%s] not found.", guildName);
            return;
        }
        KsGuildMember* m = registry_.FindMember(guildName, name);
        if (!m)
        {
            gLog.LogAdd("[Send Guild Member Info] error: Member [%s] not found in Guild [%s].", name.c_str(),
                        guildName);
            return;
        }
        m->ServerCode = static_cast<uint8_t>(servers_.ServerCode(slot) & 0xFF);
        m->Index = index;
        number = info->Number;
        master = m->Status == KS_GUILD_MASTER_STATUS;
        ans.h.set(kMemberInfo, sizeof ans);
        KsPutText(ans.guildName, info->Name);
        KsPutText(ans.member, m->Name);
        ans.status = m->Status;
        ans.guildType = info->GuildType;
        ans.serverCode = m->ServerCode;
    }
    DGGuildMasterListSend(guildName);
    DGRelationShipListSend(slot, number, QuorinUnionMsg::kRelationUnion, false);
    DGRelationShipListSend(slot, number, QuorinUnionMsg::kRelationRival, false);
    gLog.LogAdd("[Send Guild Member Info] Guild information send: Name[%s] Guild[%s]", name.c_str(), guildName);
    SendToWorldServers(-1, reinterpret_cast<const uint8_t*>(&ans), sizeof ans,
                       "CExKestrinProtocol::SendGuildMemberInfo");
    if (master)
    {
        SendUseGuildMatchingGuild(name, number);
        SendNotiGuildMatchingForGuildMaster(number);
    }
}
