// The guild messages of the extended service: create, destroy, members, score, notice, period
// buffs, member status and guild type. The database changes first; the registry follows; every
// world server is told when something changed.
#include "common/log.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "storage/services/quorin_guild_messages.h"
#include "storage/services/quorin_query.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace QuorinGuildMsg;

namespace
{
template <size_t N>
std::string Field(const char (&field)[N], size_t chars)
{
    return std::string(field, strnlen(field, std::min(N, chars)));
}

// 31 and 33 share their layout: the request read, its names, and the answer echoing them.
struct NamedRequest
{
    GuildDestroyReq req;
    std::string guild;
    std::string name;
    GuildDestroyAns ans{};

    NamedRequest(const uint8_t* frame, uint8_t head)
    {
        std::memcpy(&req, frame, sizeof req);
        guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
        name = Field(req.name, KS_CHARACTER_NAME_CHARS);
        ans.h.set(head, sizeof ans);
        ans.indexH = req.indexH;
        ans.indexL = req.indexL;
        KsPutText(ans.guildName, guild);
        KsPutText(ans.name, name);
    }
};

// Membership needs names of 4 characters or more (logged when they are shorter).
bool MemberNamesTooShort(const std::string& guild, const std::string& member)
{
    if (guild.size() < 4)
    {
        gLog.LogAdd("error-L2: [%s] Guild Name is short", guild.c_str());
        return true;
    }
    if (member.size() < 4)
    {
        gLog.LogAdd("error-L2: [%s] Member Name is short", member.c_str());
        return true;
    }
    return false;
}

// Creation refuses these names (results 4 and 5).
uint8_t NameCharacterResult(const std::string& guild)
{
    if (guild.find(' ') != std::string::npos)
        return 4;
    if (guild.find_first_of("'%") != std::string::npos)
        return 5;
    return 1;
}
}

int32_t CExKestrinProtocol::DBGuildNumber(std::string_view guild)
{
    int32_t number = -1;
    if (guildQuery_.ExecQuery("SELECT Number FROM Guild where G_Name='%s'", guild) &&
        QuorinFetched(guildQuery_.Fetch()))
        number = guildQuery_.GetInt("Number");
    guildQuery_.Close();
    return number;
}

void CExKestrinProtocol::GDGuildCreateSend(int slot, const uint8_t* frame, int)
{
    GuildCreateReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
    std::string master = Field(req.master, KS_CHARACTER_NAME_CHARS);

    GuildCreateAns ans{};
    ans.h.set(kCreate, sizeof ans);
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    KsPutText(ans.master, master);
    KsPutText(ans.guildName, guild);
    std::memcpy(ans.mark, req.mark, sizeof ans.mark);
    auto refuse = [&](uint8_t result) {
        ans.result = result;
        ans.flag = 1;
        gLog.LogAdd("[Guild Create Request] Send Result [%d].", result);
        servers_.Send(slot, &ans, sizeof ans, "CExKestrinProtocol::GDGuildCreateSend");
    };

    if (guild.size() < 4)
    {
        gLog.LogAdd("GuildName is too short [%s]", guild.c_str());
        return refuse(2);
    }
    if (master.size() < 3)
    {
        gLog.LogAdd("GuildMaster Name is too short [%s]", master.c_str());
        return refuse(2);
    }
    if (uint8_t r = NameCharacterResult(guild); r != 1)
        return refuse(r);

    gLog.LogAdd("[Guild Create Request] Guild [%s], GuildMaster [%s].", guild.c_str(), master.c_str());
    if (registry_.FindGuild(guild))
    {
        gLog.LogAdd("Guild [%s] already exists.", guild.c_str());
        return refuse(0);
    }
    if (IsMemberInAnyGuild(master))
    {
        gLog.LogAdd("[%s] is already in guild", master.c_str());
        return refuse(3);
    }
    // The guild row and its mark are one change.
    uint8_t result = 255;
    guildQuery_.RunInTransaction([&] {
        QuorinProcResult r = QuorinFirstColumn(guildQuery_, "EXEC YX_GuildCreate '%s', '%s'", guild, master);
        if (!r.ran || !r.row)
        {
            gLog.LogAdd("Error executing YX_GuildCreate");
            return false;
        }
        if (r.value != 0)
        {
            gLog.LogAdd("YX_GuildCreate error: [%d]", r.value);
            return false;
        }
        if (!guildQuery_.WriteBlob("UPDATE Guild SET G_Mark=? where G_Name='%s'", req.mark, sizeof req.mark, guild))
            return false;
        result = 1;
        return true;
    });
    if (result != 1)
        return refuse(255);

    int32_t number = DBGuildNumber(guild);
    if (number == -1)
        return;
    registry_.AddGuild(guild, master, number, nullptr, 0, req.mark, req.guildType);
    if (!UpdateGuildMemberStatus(guild, master, KS_GUILD_MASTER_STATUS))
    {
        gLog.LogAdd("[Guild Create Request] [ERROR] UpdateGuildMemberStatus: Guild: [%s], Member: [%s]", guild.c_str(),
                    master.c_str());
        return;
    }
    if (!UpdateGuildType(guild, req.guildType))
    {
        gLog.LogAdd("[Guild Create Request] [ERROR] UpdateGuildType: Guild: [%s], Type: [%d]", guild.c_str(),
                    req.guildType);
        return;
    }
    ans.result = 1;
    ans.number = number;
    servers_.Broadcast(slot, reinterpret_cast<uint8_t*>(&ans), sizeof ans, offsetof(GuildCreateAns, flag),
                       "CExKestrinProtocol::GDGuildCreateSend", [&](int16_t code) {
                           gLog.LogAdd("[Guild Create Request] Send Result [%d] to Server [%d]", 1, code);
                       });
    GuildMasterListSend(guild);
    SendGuildMemberInfo(slot, master, (req.indexH << 8) | req.indexL);
    gLog.LogAdd("[Guild Create Request] Create Guild: [%s], Master: [%s]", guild.c_str(), master.c_str());
}

void CExKestrinProtocol::GDGuildDestroyRecv(int slot, const uint8_t* frame, int)
{
    NamedRequest r(frame, kDestroy);
    const std::string& guild = r.guild;
    const std::string& master = r.name;
    GuildDestroyAns& ans = r.ans;
    gLog.LogAdd("[Guild Destroy Request] GuildName [%s], GuildMaster [%s].", guild.c_str(), master.c_str());
    auto answer = [&](uint8_t result) {
        ans.result = result;
        servers_.Broadcast(slot, reinterpret_cast<uint8_t*>(&ans), sizeof ans, offsetof(GuildDestroyAns, flag),
                           "CExKestrinProtocol::GDGuildDestroyRecv", [&](int16_t code) {
                               gLog.LogAdd("[Guild Destroy Request] Send Result [%d] to Server [%d].", result, code);
                           });
    };

    if (master.size() < 3)
    {
        gLog.LogAdd("error-L3 MasterName < 3: [%s]", master.c_str());
        return answer(3);
    }
    if (guild.size() < 2)
    {
        gLog.LogAdd("error-L3 GuildName < 2: [%s]", guild.c_str());
        return answer(3);
    }
    if (CheckSiegeGuildList(guild) != 0)
        return answer(3);
    // Only the guild's own master may end it.
    char storedMaster[KS_CHARACTER_NAME_CHARS + 1] = {};
    bool stored = guildQuery_.ExecQuery("SELECT G_Master FROM Guild where G_Name='%s'", guild) &&
                  QuorinFetched(guildQuery_.Fetch());
    if (stored)
        guildQuery_.GetStr("G_Master", storedMaster, sizeof storedMaster);
    guildQuery_.Close();
    if (stored && master != storedMaster)
    {
        gLog.LogAdd("[Guild Destroy Request] Guild [%s] is not led by [%s].", guild.c_str(), master.c_str());
        return answer(3);
    }

    uint8_t result = 2;
    int32_t number = 0, unionNumber = 0, rival = 0;
    bool found = false;
    {
        CsLock lock(registry_.Lock());
        if (KsGuildInfo* info = registry_.FindGuild(guild))
        {
            found = true;
            number = info->Number;
            unionNumber = info->UnionNumber;
            rival = info->RivalNumber;
        }
    }
    if (found)
    {
        if (unionNumber != 0 && (unionNumber == number || !UnionLeave(number, unionNumber)))
            result = 3;
        if (rival != 0 && !RivalBreak(number, rival))
            result = 3;
    }
    else
        gLog.LogAdd("[Guild Destroy Request] Guild [%s] not found.", guild.c_str());
    if (result == 3)
        return answer(3);

    guildQuery_.RunInTransaction([&] {
        if (!guildQuery_.ExecQuery("DELETE FROM GuildMember where G_Name='%s'", guild))
        {
            gLog.LogAdd("[Guild Destroy Request] [DelAllDBGuildMember] Failed to delete All GuildMember in DB : %s",
                        guild.c_str());
            return false;
        }
        guildQuery_.Close();
        if (!guildQuery_.ExecQuery("DELETE FROM Guild where G_Name='%s'", guild))
        {
            gLog.LogAdd("[Guild Destroy Request] [DelDBGuild] Failed to delete Guild in DB : %s", guild.c_str());
            return false;
        }
        guildQuery_.Close();
        result = 4;
        return true;
    });
    if (result == 4)
        registry_.DeleteGuild(guild);
    answer(result);
}

void CExKestrinProtocol::GDGuildMemberAdd(int slot, const uint8_t* frame, int)
{
    GuildMemberAdd(slot, frame, true);
}

void CExKestrinProtocol::GDGuildMemberAddWithoutUserIndex(int slot, const uint8_t* frame, int)
{
    GuildMemberAdd(slot, frame, false);
}

void CExKestrinProtocol::GuildMemberAdd(int slot, const uint8_t* frame, bool withIndex)
{
    GuildMemberAddReq req{};
    std::memcpy(&req, frame, withIndex ? sizeof req : static_cast<size_t>(kMemberAddWithoutIndexSize));
    std::string guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
    std::string member = Field(req.member, KS_CHARACTER_NAME_CHARS);
    gLog.LogAdd("[Guild Join Request] GuildName [%s], Member [%s].", guild.c_str(), member.c_str());
    int16_t serverCode = servers_.ServerCode(slot);

    GuildMemberAddAns ans{};
    ans.h.set(kMemberAdd, sizeof ans);
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    KsPutText(ans.guildName, guild);
    KsPutText(ans.member, member);
    ans.serverCode = static_cast<uint16_t>(serverCode);
    GuildMemberAddWithoutIndexAns plain{};
    plain.h.set(kMemberAddWithoutIndex, sizeof plain);
    KsPutText(plain.guildName, guild);
    KsPutText(plain.member, member);
    plain.serverCode = static_cast<uint16_t>(serverCode);
    uint8_t* out = withIndex ? reinterpret_cast<uint8_t*>(&ans) : reinterpret_cast<uint8_t*>(&plain);
    const char* caller = withIndex ? "CExKestrinProtocol::GDGuildMemberAdd"
                                   : "CExKestrinProtocol::GDGuildMemberAddWithoutUserIndex";

    uint8_t result = 1;
    if (MemberNamesTooShort(guild, member))
        result = 0;
    else if (IsMemberInAnyGuild(member))
    {
        gLog.LogAdd("[Guild Join Request] [DBGuildMemberExists] Member [%s] is already in guild", member.c_str());
        result = 4;
    }
    else if (!guildQuery_.ExecQuery("INSERT GuildMember (Name, G_Name) VALUES ('%s','%s')", member, guild))
    {
        gLog.LogAdd("[Guild Join Request] [AddDBGuildMember] failed to add [%s] in guild [%s]", member.c_str(),
                    guild.c_str());
        result = 4;
    }
    guildQuery_.Close();
    out[3] = result; // the result byte of both answers
    if (result != 1)
    {
        out[4] = 1;
        gLog.LogAdd("[Guild Join Request] Send Result [%d].", result);
        servers_.Send(slot, out, withIndex ? sizeof ans : sizeof plain, caller);
        return;
    }

    if (!registry_.AddGuildMember(guild, member, 0, static_cast<uint8_t>(serverCode & 0xFF)))
        gLog.LogAdd("error-L3: Failed to add member [%s] to guild [%s]", member.c_str(), guild.c_str());
    if (!withIndex)
        plain.memberIndex = static_cast<int16_t>(friends_.IndexOf(member));
    servers_.Broadcast(slot, out, withIndex ? sizeof ans : sizeof plain, 4, caller, [&](int16_t code) {
        gLog.LogAdd("[Guild Join Request] Send Result [%d] to Server [%d]", 1, code);
    });
    UpdateGuildMatchingMemberCount(guild);
    if (withIndex)
        SendGuildMemberInfo(slot, member, (req.indexH << 8) | req.indexL);
}

void CExKestrinProtocol::UpdateGuildMatchingMemberCount(std::string_view guild)
{
    int count = 0;
    {
        CsLock lock(registry_.Lock());
        if (KsGuildInfo* info = registry_.FindGuild(guild))
            count = static_cast<int>(info->Members.size());
    }
    guildMatchingQuery_.ExecQuery("EXEC Zolt_UpdateGuildMatchingMemberCount '%s', %d", guild, count);
    guildMatchingQuery_.Close();
}

void CExKestrinProtocol::GDGuildMemberDel(int slot, const uint8_t* frame, int)
{
    NamedRequest r(frame, kMemberDel);
    const std::string& guild = r.guild;
    const std::string& member = r.name;
    GuildDestroyAns& ans = r.ans;
    gLog.LogAdd("[Guild Member Withdraw Request] GuildName [%s], Member [%s].", guild.c_str(), member.c_str());
    ans.result = 3;

    bool refused = false;
    if (MemberNamesTooShort(guild, member))
        refused = true;
    else if (!guildQuery_.ExecQuery("DELETE FROM GuildMember where Name='%s'", member))
    {
        gLog.LogAdd("[Guild Member Withdraw Request] [DelDBGuildMember] Failed delete member [%s] from guild [%s]",
                    member.c_str(), guild.c_str());
        refused = true;
    }
    guildQuery_.Close();
    if (refused)
    {
        ans.flag = 1;
        gLog.LogAdd("[Guild Member Withdraw Request] Send Result [%d]", ans.result);
        servers_.Send(slot, &ans, sizeof ans, "CExKestrinProtocol::GDGuildMemberDel");
        return;
    }
    if (registry_.DeleteMember(guild, member))
        ans.result = 1;
    else
        gLog.LogAdd("[Guild Member Withdraw Request] [DelGuildMember] Guild[%s] Member[%s] delete fail.", guild.c_str(),
                    member.c_str());
    servers_.Broadcast(slot, reinterpret_cast<uint8_t*>(&ans), sizeof ans, offsetof(GuildDestroyAns, flag),
                       "CExKestrinProtocol::GDGuildMemberDel", [&](int16_t code) {
                           gLog.LogAdd("[Guild Member Withdraw Request] Send Result [%d] to Server[%d]", ans.result,
                                       code);
                       });
    UpdateGuildMatchingMemberCount(guild);
}

void CExKestrinProtocol::DGGuildScoreUpdate(int, const uint8_t* frame, int)
{
    GuildScore req;
    std::memcpy(&req, frame, sizeof req);
    std::string guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
    gLog.LogAdd("[Guild Score Update Request] GuildName [%s], Score [%d]", guild.c_str(), req.score);
    if (guild.size() < 4)
    {
        gLog.LogAdd("error-L2: [%s] guild name is short", guild.c_str());
        return;
    }
    bool ok = guildQuery_.ExecQuery("UPDATE Guild SET G_Score=%d WHERE G_Name='%s'", +req.score, guild) == 1;
    guildQuery_.Close();
    if (ok)
    {
        CsLock lock(registry_.Lock());
        if (KsGuildInfo* info = registry_.FindGuild(guild))
        {
            info->TotalScore = req.score;
            gLog.LogAdd("[%s] Guild Score Update: [%d]", guild.c_str(), req.score);
        }
        else
        {
            gLog.LogAdd("error-L2: %s Guild not found", guild.c_str());
            ok = false;
        }
    }
    if (!ok)
    {
        gLog.LogAdd("[Guild Score Update Request] Failed to update guild score.");
        return;
    }
    gLog.LogAdd("[Guild Score Update Request] Score updated.");
    // What was read, in a frame of its own size: a longer frame's size field would put every receiver out of step.
    GuildScore relay{};
    relay.h.set(kScore, sizeof relay);
    std::memcpy(relay.guildName, req.guildName, sizeof relay.guildName);
    relay.score = req.score;
    SendToWorldServers(-1, reinterpret_cast<const uint8_t*>(&relay), sizeof relay,
                       "CExKestrinProtocol::DGGuildScoreUpdate");
}

void CExKestrinProtocol::GDGuildNoticeSave(int, const uint8_t* frame, int size)
{
    // The world server's frame may carry a shorter text field than the 128 bytes stored: the text
    // is read up to the frame's end.
    GuildNotice req{};
    std::memcpy(&req, frame, std::min(static_cast<size_t>(size), sizeof req));
    std::string guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
    gLog.LogAdd("[Guild Notice Save Request] GuildName [%s].", guild.c_str());
    if (guild.size() < 4)
    {
        gLog.LogAdd("error-L2: [%s] guild name is short", guild.c_str());
        return;
    }
    size_t field = std::min(static_cast<size_t>(size) - offsetof(GuildNotice, notice), sizeof req.notice);
    size_t length = strnlen(reinterpret_cast<const char*>(req.notice), field);
    if (std::find(req.notice, req.notice + length, '%') != req.notice + length)
        return;
    uint8_t notice[KS_GUILD_NOTICE_SIZE] = {};
    std::memcpy(notice, req.notice, length);
    if (!guildQuery_.WriteBlob("UPDATE Guild SET G_Notice=? where G_Name='%s'", notice, sizeof notice, guild))
        return;
    gLog.LogAdd("[Guild Notice Save Request] Notice Saved.");
    SendToWorldServers(-1, frame, size, "CExKestrinProtocol::GDGuildNoticeSave");
}

void CExKestrinProtocol::GuildPeriodBuffRecv(int slot, const uint8_t* frame, int size)
{
    if (frame[3] == kPeriodBuffInsertSub)
    {
        if (size < static_cast<int>(sizeof(GuildPeriodBuffInsert)))
            return KsRefuseShortFrame("CExKestrinProtocol::GuildPeriodBuffInsert", frame[2], size,
                                      sizeof(GuildPeriodBuffInsert), slot, __FILE__, __LINE__);
        GuildPeriodBuffInsert req;
        std::memcpy(&req, frame, sizeof req);
        std::vector<std::string> members;
        {
            CsLock lock(registry_.Lock());
            KsGuildInfo* info = registry_.FindGuild(Field(req.guildName, KS_GUILD_NAME_CHARS));
            if (!info)
                return;
            for (const auto& [name, m] : info->Members)
                members.push_back(name);
        }
        // The whole guild gets the buff or no one does.
        guildQuery_.RunInTransaction([&] {
            for (const std::string& name : members)
            {
                if (!guildQuery_.ExecQuery("EXEC Zolt_PeriodBuffInsert '%s', %d, %d, %d, %d, %I64d", name,
                                           +req.buffIndex, req.effectType1, req.effectType2, +req.duration,
                                           +req.expireDate))
                    return false;
                guildQuery_.Close();
            }
            return true;
        });
        return;
    }
    GuildPeriodBuffDeleteHead head;
    std::memcpy(&head, frame, sizeof head);
    int count = std::max<int>(head.count, 0);
    int needed = static_cast<int>(sizeof head) + 2 * count;
    if (size < needed)
        return KsRefuseShortFrame("CExKestrinProtocol::GuildPeriodBuffDelete", frame[2], size, needed, slot, __FILE__,
                                  __LINE__);
    for (int i = 0; i < count; ++i)
    {
        uint16_t number = 0;
        std::memcpy(&number, frame + sizeof head + 2 * i, sizeof number);
        guildQuery_.ExecQuery("EXEC Zolt_PeriodBuffDeleteGuild %d", number);
        guildQuery_.Close();
    }
}

void CExKestrinProtocol::GDGuildReqAssignStatus(int slot, const uint8_t* frame, int)
{
    GuildAssignStatusReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
    std::string member = Field(req.member, KS_CHARACTER_NAME_CHARS);
    gLog.LogAdd("[GuildMember Assign Status Request] GuildName [%s], Member [%s], Status [%d].", guild.c_str(),
                member.c_str(), req.status);
    GuildAssignStatusAns ans{};
    ans.h.set(kAssignStatus, sizeof ans);
    ans.index = req.index;
    ans.assignType = req.assignType;
    ans.status = req.status;
    KsPutText(ans.guildName, guild);
    KsPutText(ans.member, member);
    ans.result = static_cast<uint8_t>(UpdateGuildMemberStatus(guild, member, req.status));
    gLog.LogAdd("[GuildMember Assign Status Request] Send Result [%d].", ans.result);
    AnswerAndBroadcast(slot, reinterpret_cast<uint8_t*>(&ans), sizeof ans, offsetof(GuildAssignStatusAns, flag),
                       ans.result, "CExKestrinProtocol::GDGuildReqAssignStatus", [&](int16_t code) {
                           gLog.LogAdd("[GuildMember Assign Status Request] Send Result [%d] to Server [%d].",
                                       ans.result, code);
                       });
}

void CExKestrinProtocol::GDGuildReqAssignType(int slot, const uint8_t* frame, int)
{
    GuildAssignTypeReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string guild = Field(req.guildName, KS_GUILD_NAME_CHARS);
    gLog.LogAdd("[Guild Assign Type Request] GuildName [%s], Type [%d].", guild.c_str(), req.guildType);
    GuildAssignTypeAns ans{};
    ans.h.set(kAssignType, sizeof ans);
    ans.index = req.index;
    ans.guildType = req.guildType;
    KsPutText(ans.guildName, guild);
    ans.result = static_cast<uint8_t>(UpdateGuildType(guild, req.guildType));
    gLog.LogAdd("[Guild Assign Type Request] Send Result [%d].", ans.result);
    AnswerAndBroadcast(slot, reinterpret_cast<uint8_t*>(&ans), sizeof ans, offsetof(GuildAssignTypeAns, flag),
                       ans.result, "CExKestrinProtocol::GDGuildReqAssignType", [&](int16_t code) {
                           gLog.LogAdd("[Guild Assign Type Request] Send Result [%d] to Server [%d].", ans.result,
                                       code);
                       });
}

void CExKestrinProtocol::AnswerAndBroadcast(int slot, uint8_t* frame, int size, int flagAt, uint8_t result,
                                            const char* caller, const std::function<void(int16_t)>& after)
{
    frame[flagAt] = 1;
    servers_.Send(slot, frame, size, caller);
    if (result != 1)
        return;
    frame[flagAt] = 0;
    servers_.ForEachWorldServer(slot, [&](int s, int16_t code) {
        servers_.Send(s, frame, size, caller);
        after(code);
    });
}
