// The castle of a server group: schedule, owner, treasury and taxes, stored NPCs, registered guilds and
// their marks, and the siege guild list. Every request carries the group at bytes 4-5; answers of head
// 0x80 carry the sub code, the result at 4, the group at 8 and, for a player's request, his index at 12.
#include "common/log.h"
#include "storage/core/column_table.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
constexpr int kNpcRecordSize = 28;
constexpr int kMaxNpcRows = 200;
// The NPC count of an initial data answer whose NPC read failed (the castle row was read): never a count of
// rows, so the world server does not take an empty list for the stored one and replace it.
constexpr int32_t kNpcListUnread = -1;
constexpr size_t kMaxListEntries = 100;    // the 0x83, 0x85 and 0x88 lists
constexpr size_t kMaxUnionEntries = 300;   // the room of the 0x86 answer
constexpr size_t kUnionGuildRowsCut = 101; // from here on a guild adds its first row only

// The castle's schedule, flags and first-creation mark in the initial data's head.
const FrameColumn kCastleHead[] = {
    {"SYEAR", 10, 2}, {"SMONTH", 12, 1}, {"SDAY", 13, 1},
    {"EYEAR", 14, 2}, {"EMONTH", 16, 1}, {"EDAY", 17, 1},
    {"SIEGE_GUILDLIST_SETTED", 18, 1}, {"SIEGE_ENDED", 19, 1}, {"CASTLE_OCCUPY", 20, 1},
    {"FIRST_CREATE", 52, 4},
};
// The treasury and the taxes: in the initial data's head from 32, in the tax answer from 16.
const FrameColumn kTreasury[] = {
    {"MONEY", 0, 8}, {"TAX_RATE_CHAOS", 8, 4}, {"TAX_RATE_STORE", 12, 4}, {"TAX_HUNT_ZONE", 16, 4},
};
// A stored NPC: the row of the initial data and of the 0x84 and 0x89 requests, in the order of the
// statements' parameters after the group.
const FrameColumn kNpcRow[] = {
    {"NPC_NUMBER", 0, 4}, {"NPC_INDEX", 4, 4}, {"NPC_DF_LEVEL", 8, 4}, {"NPC_RG_LEVEL", 12, 4}, {"NPC_MAXHP", 16, 4},
    {"NPC_HP", 20, 4},    {"NPC_X", 24, 1},    {"NPC_Y", 25, 1},       {"NPC_DIR", 26, 1},
};
// A guild's registered marks: in the one guild's answer from 24, in the list's entry from 8.
const FrameColumn kGuildMarks[] = {{"REG_MARKS", 0, 4}, {"IS_GIVEUP", 4, 1}, {"SEQ_NUM", 5, 1}};
// A registration that still stands, after its guild's name.
const FrameColumn kCalcEntry[] = {{"REG_MARKS", 8, 4}, {"GUILD_MEMBER", 12, 4}, {"GM_LEVEL", 16, 4}, {"SEQ_NUM", 20, 4}};
// A guild of the siege list after its name: the entry of the 0x87 store and of the 0x88 load.
const FrameColumn kSiegeGuild[] = {{"GUILD_ID", 8, 4}, {"GUILD_INVOLVED", 12, 4}, {"GUILD_SCORE", 16, 4}};

template <class T> T Rd(const uint8_t* frame, int offset)
{
    T v;
    std::memcpy(&v, frame + offset, sizeof v);
    return v;
}

template <class T> void Wr(std::vector<uint8_t>& out, int offset, T v)
{
    std::memcpy(out.data() + offset, &v, sizeof v);
}

// A guild name field: 8 bytes, cut at the first zero.
std::string Name8(const uint8_t* frame, int offset)
{
    const char* p = reinterpret_cast<const char*>(frame + offset);
    return std::string(p, strnlen(p, 8));
}

void PutText(std::vector<uint8_t>& out, int offset, const char* text, size_t width)
{
    std::memcpy(out.data() + offset, text, strnlen(text, width));
}

// A C1 answer of head 0x80: sub, result, group and (when index is set) the player's index.
std::vector<uint8_t> Answer80(int size, uint8_t sub, int32_t result, uint16_t group)
{
    std::vector<uint8_t> out(static_cast<size_t>(size), 0);
    out[0] = 0xC1;
    out[1] = static_cast<uint8_t>(size);
    out[2] = 0x80;
    out[3] = sub;
    Wr(out, 4, result);
    Wr(out, 8, group);
    return out;
}

std::vector<uint8_t> C2(int size, uint8_t head)
{
    std::vector<uint8_t> out(static_cast<size_t>(size), 0);
    out[0] = 0xC2;
    out[1] = static_cast<uint8_t>(size >> 8);
    out[2] = static_cast<uint8_t>(size);
    out[3] = head;
    return out;
}

std::vector<uint8_t> C1(int size, uint8_t head, int32_t result, uint16_t group)
{
    std::vector<uint8_t> out(static_cast<size_t>(size), 0);
    out[0] = 0xC1;
    out[1] = static_cast<uint8_t>(size);
    out[2] = head;
    Wr(out, 4, result);
    Wr(out, 8, group);
    return out;
}

bool Fetched(CQuery& q)
{
    const SQLRETURN r = q.Fetch();
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// Runs a modifying statement and reads its result column (and the further columns the caller wants);
// 0 when the statement failed or returned no row, so that no world takes a failure for a done change.
template <class... Args> int32_t RunResult(CQuery& q, const char* format, const Args&... args)
{
    int32_t result = 0;
    if (q.ExecQuery(format, args...) && Fetched(q))
        result = q.GetInt("QueryResult");
    return result;
}

// The NPC rows of a C2 0x84 or 0x89 request, each with the purchase statement's parameters; false when
// the frame is shorter than its count says.
bool NpcRowsFit(const uint8_t* frame, int size, int& count)
{
    count = Rd<int32_t>(frame, 8);
    if (count < 0 || count > kMaxNpcRows || 12 + count * kNpcRecordSize > size)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] NPC list of %d rows does not fit a frame of %d bytes", count, size);
        return false;
    }
    return true;
}
}

void CKestrinProtocol::VD_DGAnsOwnerGuildMaster(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(36, 0x01, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetOwnerGuildMaster %d", +group) && Fetched(q))
    {
        char guild[9] = {};
        char master[11] = {};
        q.GetStr("OwnerGuild", guild, sizeof guild);
        q.GetStr("OwnerGuildMaster", master, sizeof master);
        Wr(out, 4, q.GetInt("QueryResult"));
        PutText(out, 16, guild, 8);
        PutText(out, 24, master, 10);
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsOwnerGuildMaster");
}

void CKestrinProtocol::VD_DGAnsCastleNpcBuy(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result = RunResult(q, "EXEC YX_CS_ReqNpcBuy %d, %d, %d, %d, %d, %d, %d, %d, %d, %d", +group,
                                     Rd<int32_t>(frame, 12), Rd<int32_t>(frame, 16), Rd<int32_t>(frame, 20),
                                     Rd<int32_t>(frame, 24), Rd<int32_t>(frame, 28), Rd<int32_t>(frame, 32),
                                     +frame[36], +frame[37], +frame[38]);
    q.Close();
    auto out = Answer80(28, 0x03, result, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    Wr(out, 16, Rd<int32_t>(frame, 12));
    Wr(out, 20, Rd<int32_t>(frame, 16));
    Wr(out, 24, Rd<int32_t>(frame, 40));
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleNpcBuy");
}

void CKestrinProtocol::VD_DGAnsCastleNpcRepair(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(36, 0x04, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    Wr(out, 16, Rd<int32_t>(frame, 12));
    Wr(out, 20, Rd<int32_t>(frame, 16));
    Wr(out, 32, Rd<int32_t>(frame, 20));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_ReqNpcRepair %d, %d, %d", +group, Rd<int32_t>(frame, 12), Rd<int32_t>(frame, 16)) &&
        Fetched(q))
    {
        Wr(out, 4, q.GetInt("QueryResult"));
        Wr(out, 24, q.GetInt("NPC_MAXHP"));
        Wr(out, 28, q.GetInt("NPC_HP"));
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleNpcRepair");
}

void CKestrinProtocol::VD_DGAnsCastleNpcUpgrade(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result = RunResult(q, "EXEC YX_CS_ReqNpcUpgrade %d, %d, %d, %d, %d", +group, Rd<int32_t>(frame, 12),
                                     Rd<int32_t>(frame, 16), Rd<int32_t>(frame, 20), Rd<int32_t>(frame, 24));
    q.Close();
    auto out = Answer80(36, 0x05, result, group);
    std::memcpy(out.data() + 12, frame + 8, 4);
    std::memcpy(out.data() + 16, frame + 12, 20); // number, index, type, value, upgrade index
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleNpcUpgrade");
}

void CKestrinProtocol::VD_DGAnsTaxInfo(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(40, 0x06, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetCastleTaxInfo %d", +group) && Fetched(q))
    {
        Wr(out, 4, int32_t{1});
        CopyFrameColumns(q, kTreasury, out.data() + 16);
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsTaxInfo");
}

void CKestrinProtocol::VD_DGAnsTaxRateChange(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(24, 0x07, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_ModifyTaxRate %d, %d, %d", +group, Rd<int32_t>(frame, 12), Rd<int32_t>(frame, 16)) &&
        Fetched(q))
    {
        Wr(out, 4, q.GetInt("QueryResult"));
        Wr(out, 16, q.GetInt("TaxKind"));
        Wr(out, 20, q.GetInt("TaxRate"));
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsTaxRateChange");
}

void CKestrinProtocol::VD_DGAnsCastleMoneyChange(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(32, 0x08, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    Wr(out, 16, Rd<int32_t>(frame, 12));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_ModifyMoney %d, %d", +group, Rd<int32_t>(frame, 12)) && Fetched(q))
    {
        Wr(out, 4, q.GetInt("QueryResult"));
        Wr(out, 24, q.GetInt64("MONEY"));
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleMoneyChange");
}

void CKestrinProtocol::VD_DGAnsSiegeDateChange(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result =
        RunResult(q, "EXEC YX_CS_ModifyCastleSchedule %d, '%d-%d-%d 00:00:00', '%d-%d-%d 00:00:00'", +group,
                  +Rd<uint16_t>(frame, 12), +frame[14], +frame[15], +Rd<uint16_t>(frame, 16), +frame[18], +frame[19]);
    q.Close();
    auto out = Answer80(24, 0x09, result, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsSiegeDateChange");
}

void CKestrinProtocol::VD_DGAnsGuildMarkRegInfo(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(32, 0x0A, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetGuildMarkRegInfo %d, '%s'", +group, Name8(frame, 12)))
    {
        if (Fetched(q))
        {
            Wr(out, 4, int32_t{1});
            CopyFrameColumns(q, kGuildMarks, out.data() + 24);
            gLog.LogAdd("%d regmarks", Rd<int32_t>(out.data(), 24));
        }
        else
            Wr(out, 4, int32_t{2});
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsGuildMarkRegInfo");
}

void CKestrinProtocol::VD_DGAnsSiegeEndedChange(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result = RunResult(q, "EXEC YX_CS_ModifySiegeEnd %d, %d", +group, Rd<int32_t>(frame, 8));
    q.Close();
    auto out = Answer80(16, 0x0B, result, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsSiegeEndedChange");
}

void CKestrinProtocol::VD_DGAnsCastleOwnerChange(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result = RunResult(q, "EXEC YX_CS_ModifyCastleOwnerInfo %d, %d, '%s'", +group,
                                     Rd<int32_t>(frame, 8), Name8(frame, 12));
    q.Close();
    auto out = Answer80(24, 0x0C, result, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleOwnerChange");
}

void CKestrinProtocol::VD_DGAnsRegAttackGuild(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result = RunResult(q, "EXEC YX_CS_ReqRegAttackGuild %d, '%s'", +group, Name8(frame, 12));
    q.Close();
    auto out = Answer80(24, 0x0D, result, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsRegAttackGuild");
}

// The answers of 0E, 19, 1A and 1B: the result and the group.
void CKestrinProtocol::CastleGroupStatement(int slot, const uint8_t* frame, const char* statement, const char* caller)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result = RunResult(q, statement, +group);
    q.Close();
    auto out = Answer80(12, frame[3], result, group);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), caller);
}

void CKestrinProtocol::VD_DGAnsRestartCastleState(int slot, const uint8_t* frame, int)
{
    CastleGroupStatement(slot, frame, "EXEC YX_CS_ResetCastleSiege %d", "CKestrinProtocol::VD_DGAnsRestartCastleState");
}

void CKestrinProtocol::VD_DGAnsResetCastleTaxInfo(int slot, const uint8_t* frame, int)
{
    CastleGroupStatement(slot, frame, "EXEC YX_CS_ResetCastleTaxInfo %d", "CKestrinProtocol::VD_DGAnsResetCastleTaxInfo");
}

void CKestrinProtocol::VD_DGAnsResetSiegeGuildInfo(int slot, const uint8_t* frame, int)
{
    CastleGroupStatement(slot, frame, "EXEC YX_CS_ResetSiegeGuildInfo %d",
                         "CKestrinProtocol::VD_DGAnsResetSiegeGuildInfo");
}

void CKestrinProtocol::VD_DGAnsResetRegSiegeInfo(int slot, const uint8_t* frame, int)
{
    CastleGroupStatement(slot, frame, "EXEC YX_CS_ResetRegSiegeInfo %d", "CKestrinProtocol::VD_DGAnsResetRegSiegeInfo");
}

void CKestrinProtocol::VD_DGAnsRegGuildMark(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(32, 0x10, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    Wr(out, 24, Rd<int32_t>(frame, 20));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_ReqRegGuildMark %d, '%s'", +group, Name8(frame, 12)) && Fetched(q))
    {
        Wr(out, 4, q.GetInt("QueryResult"));
        Wr(out, 28, q.GetInt("REG_MARKS"));
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsRegGuildMark");
}

void CKestrinProtocol::VD_DGAnsGuildMarkReset(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(28, 0x11, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_ModifyGuildMarkReset %d, '%s'", +group, Name8(frame, 12)) && Fetched(q))
    {
        Wr(out, 4, q.GetInt("QueryResult"));
        Wr(out, 24, q.GetInt("DEL_MARKS"));
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsGuildMarkReset");
}

void CKestrinProtocol::VD_DGAnsGuildSetGiveUp(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    auto out = Answer80(32, 0x12, 0, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    std::memcpy(out.data() + 16, frame + 12, 8);
    Wr(out, 24, Rd<int32_t>(frame, 20));
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_ModifyGuildGiveUp %d, '%s', %d", +group, Name8(frame, 12), Rd<int32_t>(frame, 20)) &&
        Fetched(q))
    {
        // The give-up's procedure names its result column so; any other name reads as -1.
        Wr(out, 4, q.GetInt("QeuryResult"));
        Wr(out, 28, q.GetInt("DEL_MARKS"));
    }
    q.Close();
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsGuildSetGiveUp");
}

void CKestrinProtocol::VD_DGAnsNpcRemove(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    const int32_t result =
        RunResult(q, "EXEC YX_CS_ReqNpcRemove %d, %d, %d", +group, Rd<int32_t>(frame, 8), Rd<int32_t>(frame, 12));
    q.Close();
    auto out = Answer80(20, 0x16, result, group);
    std::memcpy(out.data() + 12, frame + 8, 8);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsNpcRemove");
}

void CKestrinProtocol::VD_DGAnsCastleTributeMoney(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    const int32_t amount = Rd<int32_t>(frame, 8);
    auto out = Answer80(32, 0x18, 0, group);
    if (amount > 0)
    {
        CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
        if (q.ExecQuery("EXEC YX_CS_ModifyMoney %d, %d", +group, amount) && Fetched(q))
        {
            Wr(out, 4, q.GetInt("QueryResult"));
            Wr(out, 24, q.GetInt64("MONEY"));
        }
        q.Close();
    }
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleTributeMoney");
}

namespace
{
struct FieldSpan
{
    int at;
    int length;
};

// A relay of head 0x80: a C1 frame built here with its own size, the request's fields copied in. The sender's
// head is never passed on: a size field that is not the frame's would put every world server of the group out
// of step with its link.
std::vector<uint8_t> Relay80(int size, uint8_t sub, const uint8_t* frame, std::initializer_list<FieldSpan> fields)
{
    std::vector<uint8_t> out(static_cast<size_t>(size), 0);
    out[0] = 0xC1;
    out[1] = static_cast<uint8_t>(size);
    out[2] = 0x80;
    out[3] = sub;
    for (const FieldSpan& f : fields)
        std::memcpy(out.data() + f.at, frame + f.at, static_cast<size_t>(f.length));
    return out;
}
} // namespace

// 0F, 17 and 1F: copied into a frame of the same layout for every world server of the group.
void CKestrinProtocol::VD_DGAnsMapSvrMsgMultiCast(int slot, const uint8_t* frame, int)
{
    auto out = Relay80(134, 0x0F, frame, {{4, 129}}); // group, then the text without its last byte
    KsRelayToGroup(peers_, slot, Rd<uint16_t>(frame, 4), out.data(), 134, "CKestrinProtocol::VD_DGAnsMapSvrMsgMultiCast");
}

void CKestrinProtocol::VD_DGAnsCastleStateSync(int slot, const uint8_t* frame, int)
{
    auto out = Relay80(32, 0x17, frame, {{4, 2}, {8, 24}});
    KsRelayToGroup(peers_, slot, Rd<uint16_t>(frame, 4), out.data(), 32, "CKestrinProtocol::VD_DGAnsCastleStateSync");
}

void CKestrinProtocol::VD_DGAnsGlobalPostMultiCast(int slot, const uint8_t* frame, int)
{
    auto out = Relay80(160, 0x1F, frame, {{4, 155}}); // group to the colours; byte 159 stays zero
    KsRelayToGroup(peers_, slot, Rd<uint16_t>(frame, 4), out.data(), 160,
                   "CKestrinProtocol::VD_DGAnsGlobalPostMultiCast");
}

void CKestrinProtocol::VD_DGAnsCastleInitData(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    std::vector<uint8_t> head(64, 0);
    std::vector<uint8_t> rows;
    bool npcsUnread = false;
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetCastleTotalInfo %d, %d", +group, Rd<int32_t>(frame, 8)) && Fetched(q))
    {
        Wr(head, 4, int32_t{1});
        CopyFrameColumns(q, kCastleHead, head.data());
        char owner[9] = {};
        q.GetStr("OWNER_GUILD", owner, sizeof owner);
        PutText(head, 21, owner, 8);
        CopyFrameColumns(q, kTreasury, head.data() + 32);
        q.Close();
        if (q.ExecQuery("EXEC YX_CS_GetCastleNpcInfo %d", +group))
        {
            while (rows.size() < static_cast<size_t>(kMaxNpcRows * kNpcRecordSize) && Fetched(q))
            {
                std::vector<uint8_t> row(kNpcRecordSize, 0);
                CopyFrameColumns(q, kNpcRow, row.data());
                rows.insert(rows.end(), row.begin(), row.end());
            }
        }
        else
        {
            gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::VD_DGAnsCastleInitData] the NPC list of castle group %d "
                                      "could not be read: answered as unread",
                             +group);
            npcsUnread = true;
        }
    }
    q.Close();
    const int count = npcsUnread ? kNpcListUnread : static_cast<int>(rows.size()) / kNpcRecordSize;
    auto out = C2(64 + static_cast<int>(rows.size()), 0x81);
    std::memcpy(out.data() + 4, head.data() + 4, 60);
    Wr(out, 8, group);
    Wr(out, 56, int32_t{count});
    std::copy(rows.begin(), rows.end(), out.begin() + 64);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCastleInitData");
}

void CKestrinProtocol::VD_DGAnsAllGuildMarkRegInfo(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    std::vector<uint8_t> entries;
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetAllGuildMarkRegInfo %d", +group))
    {
        while (entries.size() < kMaxListEntries * 16 && Fetched(q))
        {
            std::vector<uint8_t> e(16, 0);
            char guild[9] = {};
            q.GetStr("REG_SIEGE_GUILD", guild, sizeof guild);
            PutText(e, 0, guild, 8);
            CopyFrameColumns(q, kGuildMarks, e.data() + 8);
            entries.insert(entries.end(), e.begin(), e.end());
        }
    }
    q.Close();
    auto out = C2(20 + static_cast<int>(entries.size()), 0x83);
    Wr(out, 4, int32_t{1});
    Wr(out, 8, group);
    Wr(out, 12, Rd<int32_t>(frame, 8));
    Wr(out, 16, static_cast<int32_t>(entries.size() / 16));
    std::copy(entries.begin(), entries.end(), out.begin() + 20);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsAllGuildMarkRegInfo");
}

// 0x84 and 0x89: the group's stored NPC rows replaced by the request's.
void CKestrinProtocol::ReplaceCastleNpcs(int slot, const uint8_t* frame, int size, const char* rowStatement,
                                         const char* caller)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    int count = 0;
    int32_t result = 0;
    if (NpcRowsFit(frame, size, count))
    {
        CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
        // The delete and the new rows are one change: a failed row leaves the old rows in place.
        const bool replaced = q.RunInTransaction([&] {
            const bool deleted = q.ExecQuery("DELETE FROM VyrCastle_NPC WHERE MAP_SVR_GROUP = %d", +group);
            q.Close();
            if (!deleted)
                return false;
            for (int i = 0; i < count; ++i)
            {
                const uint8_t* r = frame + 12 + i * kNpcRecordSize;
                std::vector<SqlArg> args{MakeSqlArg(+group)};
                for (const FrameColumn& c : kNpcRow)
                    args.push_back(FrameColumnArg(r, c));
                const bool stored = q.ExecArgs(rowStatement, args) != 0;
                q.Close();
                if (!stored)
                    return false;
            }
            return true;
        });
        // The first creation answers 1 only once it stored a row; the update also for an empty list.
        result = replaced && (count > 0 || frame[3] == 0x89) ? 1 : 0;
    }
    auto out = C1(12, frame[3], result, group);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), caller);
}

void CKestrinProtocol::VD_DGAnsFirstCreateNPC(int slot, const uint8_t* frame, int size)
{
    ReplaceCastleNpcs(slot, frame, size, "EXEC YX_CS_ReqNpcBuy %d, %d, %d, %d, %d, %d, %d, %d, %d, %d",
                      "CKestrinProtocol::VD_DGAnsFirstCreateNPC");
}

void CKestrinProtocol::VD_DGAnsCastleNpcUpdate(int slot, const uint8_t* frame, int size)
{
    ReplaceCastleNpcs(slot, frame, size, "EXEC YX_CS_ReqNpcUpdate %d, %d, %d, %d, %d, %d, %d, %d, %d, %d",
                      "CKestrinProtocol::VD_DGAnsCastleNpcUpdate");
}

void CKestrinProtocol::VD_DGAnsCalcRegGuildList(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    std::vector<uint8_t> entries;
    int32_t result = 0;
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetCalcRegGuildList %d", +group))
    {
        result = 1;
        while (entries.size() < kMaxListEntries * 24 && Fetched(q))
        {
            std::vector<uint8_t> e(24, 0);
            char guild[9] = {};
            q.GetStr("REG_SIEGE_GUILD", guild, sizeof guild);
            PutText(e, 0, guild, 8);
            CopyFrameColumns(q, kCalcEntry, e.data());
            entries.insert(entries.end(), e.begin(), e.end());
        }
    }
    q.Close();
    auto out = C2(16 + static_cast<int>(entries.size()), 0x85);
    Wr(out, 4, result);
    Wr(out, 8, group);
    Wr(out, 12, static_cast<int32_t>(entries.size() / 24));
    std::copy(entries.begin(), entries.end(), out.begin() + 16);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCalcRegGuildList");
}

void CKestrinProtocol::VD_DGAnsCsGulidUnionInfo(int slot, const uint8_t* frame, int size)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    const int32_t count = Rd<int32_t>(frame, 8);
    std::vector<uint8_t> entries;
    int32_t result = 0;
    if (count >= 0 && 12 + int64_t{count} * 12 <= size)
    {
        // A guild whose statement fails or finds no row ends the list with result 0: a world told 1 runs the
        // siege on what it got.
        result = 1;
        CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
        for (int i = 0; i < count; ++i)
        {
            if (entries.size() >= kMaxUnionEntries * 12)
            {
                gLog.LogAddColor(LOG_RED, "[CastleSiege] union list of %d guilds needs more than %d rows", count,
                                 static_cast<int>(kMaxUnionEntries));
                result = 0;
                break;
            }
            const uint8_t* e = frame + 12 + i * 12;
            bool found = false;
            if (q.ExecQuery("EXEC YX_CS_GetCsGuildUnionInfo '%s'", Name8(e, 0)))
                while (Fetched(q))
                {
                    found = true;
                    std::vector<uint8_t> row(12, 0);
                    char guild[9] = {};
                    q.GetStr("GUILD_NAME", guild, sizeof guild);
                    PutText(row, 0, guild, 8);
                    std::memcpy(row.data() + 8, e + 8, 4);
                    entries.insert(entries.end(), row.begin(), row.end());
                    if (entries.size() >= kUnionGuildRowsCut * 12)
                        break; // the rest of this guild's rows are skipped
                }
            q.Close();
            if (!found)
            {
                result = 0;
                break;
            }
        }
    }
    else
        gLog.LogAddColor(LOG_RED, "[CastleSiege] union list of %d rows does not fit a frame of %d bytes", count, size);
    auto out = C2(16 + static_cast<int>(entries.size()), 0x86);
    Wr(out, 4, result);
    Wr(out, 8, group);
    Wr(out, 12, static_cast<int32_t>(entries.size() / 12));
    std::copy(entries.begin(), entries.end(), out.begin() + 16);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCsGulidUnionInfo");
}

void CKestrinProtocol::VD_DGAnsCsSaveTotalGuildInfo(int slot, const uint8_t* frame, int size)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    const int32_t count = Rd<int32_t>(frame, 6);
    int32_t result = 0;
    if (count >= 0 && 10 + int64_t{count} * 20 <= size)
    {
        CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
        // The list is one change: a failing entry stops it and takes the entries before it back.
        const bool saved = q.RunInTransaction([&] {
            for (int i = 0; i < count; ++i)
            {
                const uint8_t* e = frame + 10 + i * 20;
                std::vector<SqlArg> args{MakeSqlArg(+group), MakeSqlArg(Name8(e, 0))};
                for (const FrameColumn& c : kSiegeGuild)
                    args.push_back(FrameColumnArg(e, c));
                const bool stored = q.ExecArgs("EXEC YX_CS_SetSiegeGuildInfo %d, '%s', %d, %d, %d", args) != 0;
                q.Close();
                if (!stored)
                    return false;
            }
            return true;
        });
        result = saved ? 1 : 0;
    }
    else
        gLog.LogAddColor(LOG_RED, "[CastleSiege] guild list of %d rows does not fit a frame of %d bytes", count, size);
    auto out = C1(12, 0x87, result, group);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCsSaveTotalGuildInfo");
}

void CKestrinProtocol::VD_DGAnsCsLoadTotalGuildInfo(int slot, const uint8_t* frame, int)
{
    const uint16_t group = Rd<uint16_t>(frame, 4);
    std::vector<uint8_t> entries;
    int32_t result = 0;
    CQuery& q = Query(KS_CONN_CASTLE_SIEGE);
    if (q.ExecQuery("EXEC YX_CS_GetSiegeGuildInfo %d", +group))
    {
        // Result 1 only once a row came back: a group without a stored list has none to load.
        while (entries.size() < kMaxListEntries * 20 && Fetched(q))
        {
            result = 1;
            std::vector<uint8_t> e(20, 0);
            char guild[9] = {};
            q.GetStr("GUILD_NAME", guild, sizeof guild);
            PutText(e, 0, guild, 8);
            CopyFrameColumns(q, kSiegeGuild, e.data());
            entries.insert(entries.end(), e.begin(), e.end());
        }
    }
    q.Close();
    auto out = C2(16 + static_cast<int>(entries.size()), 0x88);
    Wr(out, 4, result);
    Wr(out, 8, group);
    Wr(out, 12, static_cast<int32_t>(entries.size() / 20));
    std::copy(entries.begin(), entries.end(), out.begin() + 16);
    peers_.Send(slot, out.data(), static_cast<int>(out.size()), "CKestrinProtocol::VD_DGAnsCsLoadTotalGuildInfo");
}
