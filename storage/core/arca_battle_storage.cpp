// The guild obelisk war: guild and member registrations, guild marks and their ranking, the winners
// and the war's state, kept for every world server of a server group; the acheron guardian's state is
// relayed. A procedure's first column is read only when a row came; without one the answer carries
// the value that means "nothing there" (255 for a registration result).
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/arca_battle_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <memory>
#include <vector>

using namespace KsArcaBattleMsg;

namespace
{
constexpr int kResultUnread = 255;

template <class T>
void Relay(KsPeers& peers, int slot, uint16_t group, const T& record, const char* caller)
{
    KsRelayToGroup(peers, slot, group, reinterpret_cast<const uint8_t*>(&record), sizeof record, caller);
}

// The registered guilds' names, at most six.
std::vector<std::string> GuildNames(CQuery& q)
{
    std::vector<std::string> names;
    if (q.ExecQuery("EXEC Zolt_ArcaBattleGuildNamesSelect"))
    {
        char name[9] = {};
        while (names.size() < kGuildsMax && KsFetchRow(q))
        {
            q.GetStr("G_Name", name, sizeof name);
            names.emplace_back(name);
        }
    }
    q.Close();
    return names;
}

int RunFirstColumn(CQuery& q, int noRow, const char* format, const std::vector<SqlArg>& args)
{
    const bool ran = q.ExecArgs(format, args) == 1;
    const int value = KsFirstColumn(q, ran, noRow);
    q.Close();
    return value;
}

// 30 and 32: a registration answered with the procedure's result.
void Registration(KsPeers& peers, CQuery& q, int slot, const uint8_t* frame, uint8_t answerSub, const char* format,
                  const char* caller)
{
    const auto r = KsRequest<GDGuildJoin>(frame);
    DGResult a{};
    a.h.set(kHead, answerSub, sizeof a);
    a.index = r.index;
    a.result = static_cast<uint8_t>(
        RunFirstColumn(q, kResultUnread, format,
                       {MakeSqlArg(KsName(r.guildName)), MakeSqlArg(KsName(r.name)), MakeSqlArg(+r.guildNumber)}));
    KsSendRecord(peers, slot, a, caller);
}
}

void CKestrinProtocol::GDReqArcaBattleGuildJoin(int slot, const uint8_t* frame, int)
{
    Registration(peers_, Query(KS_CONN_ARCA_BATTLE), slot, frame, 0x31,
                 "EXEC Zolt_ArcaBattleGuildInsert '%s', '%s', %d", "CKestrinProtocol::GDReqArcaBattleGuildJoin");
}

void CKestrinProtocol::GDReqArcaBattleGuildMemberJoin(int slot, const uint8_t* frame, int)
{
    Registration(peers_, Query(KS_CONN_ARCA_BATTLE), slot, frame, 0x33,
                 "EXEC Zolt_ArcaBattleGuildMemberInsert '%s', '%s', %d",
                 "CKestrinProtocol::GDReqArcaBattleGuildMemberJoin");
}

void CKestrinProtocol::GDReqArcaBattleEnter(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDEnter>(frame);
    DGResult a{};
    a.h.set(kHead, 0x35, sizeof a);
    a.echo = r.echo;
    a.index = r.index;
    a.result = static_cast<uint8_t>(RunFirstColumn(Query(KS_CONN_ARCA_BATTLE), kResultUnread,
                                                   "EXEC Zolt_ArcaBattleMemberSelect '%s'",
                                                   {MakeSqlArg(KsName(r.name))}));
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleEnter");
}

void CKestrinProtocol::GDReqArcaBattleWinGuildInfoInsert(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDWinnersHead>(frame);
    if (head.count < 0 || head.count > kWinnersMax)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : CKestrinProtocol::GDReqArcaBattleWinGuildInfoInsert: %d winners refused "
                                  "(at most %d, slot %d)", head.count, kWinnersMax, slot);
        return;
    }
    if (!KsListFits("CKestrinProtocol::GDReqArcaBattleWinGuildInfoInsert", kHead, size, sizeof head, head.count,
                    sizeof(WinnerEntry), slot))
        return;
    DGWinners relay{};
    relay.h.set(kHead, 0x3A, sizeof relay);
    relay.count = static_cast<uint8_t>(head.count);
    std::memcpy(relay.entries, frame + sizeof head, static_cast<size_t>(head.count) * sizeof(WinnerEntry));

    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    // The winners of one war are stored together.
    KsStoreEach(q, head.count, false, [&](int i) {
        const WinnerEntry& e = relay.entries[i];
        return q.ExecQuery("EXEC Zolt_ArcaBattleWinGuildInsert '%s', %d, %d, %d, %I64d", KsName(e.guildName),
                           +e.guildNumber, +e.occupiedObelisk, +e.obeliskGroup, int64_t{0});
    });
    Relay(peers_, slot, head.group, relay, "CKestrinProtocol::GDReqArcaBattleWinGuildInfoInsert");
}

void CKestrinProtocol::GDReqArcaBattleWinGuildInfo(int slot, const uint8_t*, int)
{
    DGWinners a{};
    a.h.set(kHead, 0x3A, sizeof a);
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    if (q.ExecQuery("EXEC Zolt_ArcaBattleWinGuildSelect"))
    {
        while (a.count < kWinnersMax && KsFetchRow(q))
        {
            WinnerEntry& e = a.entries[a.count++];
            q.GetStr("G_Name", e.guildName, sizeof e.guildName);
            e.guildNumber = q.GetInt("G_Number");
            e.occupiedObelisk = static_cast<int16_t>(q.GetInt("OuccupyObelisk"));
            e.obeliskGroup = static_cast<int16_t>(q.GetInt("ObeliskGroup"));
        }
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleWinGuildInfo");
}

void CKestrinProtocol::GDReqArcaBattleProcMultiCast(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGroupState>(frame);
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    q.ExecQuery("EXEC Zolt_ArcaBattleProcInsert %d", +r.state);
    q.Close();
    DGState relay{};
    relay.h.set(kHead, 0x40, sizeof relay);
    relay.state = r.state;
    Relay(peers_, slot, r.group, relay, "CKestrinProtocol::GDReqArcaBattleProcMultiCast");
}

void CKestrinProtocol::GDReqArcaBattleProcState(int slot, const uint8_t*, int)
{
    DGState a{};
    a.h.set(kHead, 0x40, sizeof a);
    a.state = static_cast<uint8_t>(RunFirstColumn(Query(KS_CONN_ARCA_BATTLE), 0, "EXEC Zolt_ArcaBattleProcSelect", {}));
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleProcState");
}

void CKestrinProtocol::GDReqArcaBattleJoinMemberUnder(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGroup>(frame);
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    DGMemberUnder relay{};
    relay.h.set(kHead, 0x42, sizeof relay);
    for (const std::string& guild : GuildNames(q))
    {
        auto& e = relay.entries[relay.count++];
        KsPutText(e.guildName, guild);
        e.members = static_cast<uint8_t>(
            RunFirstColumn(q, 0, "EXEC Zolt_ArcaBattleMemberUnderSelect '%s'", {MakeSqlArg(guild)}));
    }
    Relay(peers_, slot, r.group, relay, "CKestrinProtocol::GDReqArcaBattleJoinMemberUnder");
}

void CKestrinProtocol::GDReqArcaBattleJoinMemberUnderReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDMemberUnderReq>(frame);
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    std::vector<std::string> weak;
    for (const std::string& guild : GuildNames(q))
        if (RunFirstColumn(q, 0, "EXEC Zolt_ArcaBattleMinGuildSelect '%s', %d",
                           {MakeSqlArg(guild), MakeSqlArg(+r.minimum)}) < 0)
            weak.push_back(guild);
    // The weak guilds leave together.
    KsStoreEach(q, static_cast<int>(weak.size()), false, [&](int i) {
        return q.ExecQuery("EXEC Zolt_ArcaBattleMinGuildDelete '%s'", weak[static_cast<size_t>(i)]);
    });
    DGGuildsRemoved relay{};
    relay.h.set(kHead, 0x44, sizeof relay);
    for (const std::string& guild : weak)
        KsPutText(relay.guildNames[relay.count++], guild);
    Relay(peers_, slot, r.group, relay, "CKestrinProtocol::GDReqArcaBattleJoinMemberUnderReq");
}

void CKestrinProtocol::GDReqArcaBattleRegisteredMemberCnt(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGuild>(frame);
    DGRegisteredMembers a{};
    a.h.set(kHead, 0x46, sizeof a);
    a.index = r.index;
    a.members = static_cast<uint8_t>(RunFirstColumn(Query(KS_CONN_ARCA_BATTLE), 0,
                                                    "EXEC Zolt_ArcaBattleGuildMemberSelect %d",
                                                    {MakeSqlArg(+r.guildNumber)}));
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleRegisteredMemberCnt");
}

void CKestrinProtocol::GDReqRemoveAllGuildBuffMultiCast(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGroup>(frame);
    DGRemoveGuildBuffs relay{};
    relay.h.set(kHead, 0x48, sizeof relay);
    Relay(peers_, slot, r.group, relay, "CKestrinProtocol::GDReqRemoveAllGuildBuffMultiCast");
}

void CKestrinProtocol::GDReqArcaBattleMarkCnt(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGuild>(frame);
    const int marks = RunFirstColumn(Query(KS_CONN_ARCA_BATTLE), -1, "EXEC Zolt_ArcaBattleMarkCntSelect %d",
                                     {MakeSqlArg(+r.guildNumber)});
    DGMarkCount a{};
    a.h.set(kHead, 0x4E, sizeof a);
    a.index = r.index;
    a.result = marks < 0 ? 1 : 0;
    a.marks = marks < 0 ? 0 : static_cast<uint32_t>(marks);
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleMarkCnt");
}

void CKestrinProtocol::GDReqArcaBattleMarkReg(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDMarkReg>(frame);
    const std::string guild = KsName(r.guildName);
    const std::string master = KsName(r.masterName);
    const int stored = RunFirstColumn(Query(KS_CONN_ARCA_BATTLE), 0,
                                      "EXEC Zolt_ArcaBattleMarkInsert '%s', %d, '%s', %I64d",
                                      {MakeSqlArg(guild), MakeSqlArg(+r.guildNumber), MakeSqlArg(master),
                                       MakeSqlArg(static_cast<int64_t>(r.marks))});
    if (stored != 0)
        return;
    gLog.LogAdd("[ArcaBattle] Error GDReqArcaBattleMarkReg() GuildName[%s] GuildNum[%d] GuildMaster[%s] MarkCnt[%d]",
                guild.c_str(), r.guildNumber, master.c_str(), r.marks);
    DGMarkRegError a{};
    a.h.set(kHead, 0x50, sizeof a);
    a.index = r.index;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleMarkReg");
}

void CKestrinProtocol::GDReqArcaBattleMarkRank(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGuild>(frame);
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    DGMarkRank a{};
    a.h.set(kHead, 0x52, sizeof a);
    a.index = r.index;
    int top = 0;
    if (q.ExecQuery("EXEC Zolt_ArcaBattleTopRankSelect"))
    {
        while (top < kTopRanks && KsFetchRow(q))
        {
            auto& e = a.entries[top++];
            e.place = static_cast<uint8_t>(top);
            q.GetStr("G_Name", e.guildName, sizeof e.guildName);
            e.marks = q.GetInt("MarkCnt");
        }
    }
    q.Close();
    const bool ran = q.ExecQuery("EXEC Zolt_ArcaBattleMarkRankSelect %d", +r.guildNumber) == 1;
    const int rank = KsFirstColumn(q, ran, 0);
    const int marks = rank > 0 ? KsSecondColumn(q) : 0;
    q.Close();
    if (rank == 0 || top == 0)
        std::memset(a.entries, 0, sizeof a.entries); // no list without a rank of one's own
    else
    {
        a.rank = static_cast<uint8_t>(rank);
        a.marks = static_cast<uint32_t>(marks);
        a.count = static_cast<uint8_t>(top);
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleMarkRank");
}

void CKestrinProtocol::GDReqArcaBattleIsTopRank(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGuild>(frame);
    const int rank = RunFirstColumn(Query(KS_CONN_ARCA_BATTLE), 0, "EXEC Zolt_ArcaBattleMarkRankSelect %d",
                                    {MakeSqlArg(+r.guildNumber)});
    DGResult a{};
    a.h.set(kHead, 0x2B, sizeof a);
    a.result = rank >= 1 && rank <= kTopRanks ? 0 : 6;
    a.index = r.index;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqArcaBattleIsTopRank");
}

void CKestrinProtocol::GDReqAcheronGuardianProcMultiCast(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGroupState>(frame);
    DGState relay{};
    relay.h.set(kHead, 0xF1, sizeof relay);
    relay.state = r.state;
    Relay(peers_, slot, r.group, relay, "CKestrinProtocol::GDReqAcheronGuardianProcMultiCast");
}

void CKestrinProtocol::GDReqArcaBattleAllGuildMarkCnt(int slot, const uint8_t*, int)
{
    constexpr size_t kSize = sizeof(DGAllMarksHead) + kAllMarksMax * sizeof(MarkEntry);
    DGAllMarksHead head{};
    head.h.set(kHead, 0xFC, static_cast<uint16_t>(kSize));
    std::vector<MarkEntry> entries(kAllMarksMax, MarkEntry{});
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    if (q.ExecQuery("EXEC Zolt_ArcaBattleAllMarkCntSelect"))
    {
        while (head.count < kAllMarksMax && KsFetchRow(q))
        {
            MarkEntry& e = entries[head.count++];
            q.GetStr("G_Name", e.guildName, sizeof e.guildName);
            e.marks = q.GetInt("MarkCnt");
        }
    }
    q.Close();
    PacketWriter w;
    w.Put(head).PutBytes(entries.data(), entries.size() * sizeof(MarkEntry));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqArcaBattleAllGuildMarkCnt");
}

void CKestrinProtocol::GDReqArcaBattleAllJoinUser(int slot, const uint8_t*, int)
{
    constexpr size_t kSize = sizeof(DGAllJoinUsersHead) + kJoinUsersMax * sizeof(JoinUserEntry);
    DGAllJoinUsersHead head{};
    head.h.set(kJoinUserHead, static_cast<uint16_t>(kSize));
    std::vector<JoinUserEntry> entries(kJoinUsersMax, JoinUserEntry{});
    CQuery& q = Query(KS_CONN_ARCA_BATTLE);
    if (q.ExecQuery("EXEC Zolt_ArcaBattleAllJoinUserSelect"))
    {
        while (head.count < kJoinUsersMax && KsFetchRow(q))
        {
            JoinUserEntry& e = entries[head.count++];
            q.GetStr("G_Name", e.guildName, sizeof e.guildName);
            e.number = q.GetInt("Number");
            q.GetStr("CharName", e.name, sizeof e.name);
        }
    }
    q.Close();
    PacketWriter w;
    w.Put(head).PutBytes(entries.data(), entries.size() * sizeof(JoinUserEntry));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqArcaBattleAllJoinUser");
}
