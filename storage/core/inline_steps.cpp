// The dispatcher's own storage steps: one statement (or a short fixed sequence) per head and sub
// code, with the values read from the frame by offset. No step answers unless it says so.
#include "common/log.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"
#include "storage/core/ks_settings.h"
#include "storage/core/play_time_event_db_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace
{
enum class Field : uint8_t
{
    Text, // zero-ended name of at most 10 characters
    U8,
    I8,
    U16,
    I32,
    I64,
    F32,
    Asker, // the code of the world server that sent it (no bytes of the frame)
};

struct Param
{
    Field kind;
    int at;
};

enum class After : uint8_t
{
    None,
    Close,      // close the statement
    Fetch,      // fetch one row (ignored), then close
    FetchIfRan, // fetch only when the statement ran, then close
};

struct Step
{
    uint8_t head;
    int sub; // -1: the head alone selects
    KsSubAt at;
    int connection;
    const char* sql;
    std::vector<Param> params;
    After after;
    // The frame sizes the row is for: from (0: any) and below (0: no bound). A record that carries its key runs
    // keyed, so that a link that sends it again stores it once; the shorter form of other programs as it stands.
    int from = 0;
    int below = 0;
};

using F = Field;
using S = KsSubAt;

// The sizes of the records that carry their moment: the reset of the entry counts, the player-kill record.
constexpr int kResetWithMoment = 16;
constexpr int kKillWithMoment = 34;

// The table of the plain steps; the few steps that answer, relay or call a family's routine are
// written out below it.
const Step kSteps[] = {
    // The row is the asking account's own: a code from another account's box deletes nothing.
    {0x18, 0x33, S::Byte3Or4, 12, "DELETE FROM CashShopInventory WHERE BaseItemCode=%d AND AccountID='%s'",
     {{F::I32, 28}, {F::Text, 6}}, After::Close},
    // One row per condition entry: the companion of the second slot keeps its progress too.
    {0x4E, 0x23, S::Byte3, 4, "EXEC YX_PexiConditionInfoSetSave '%s', %d, %d, %d",
     {{F::Text, 4}, {F::I8, 17}, {F::I8, 16}, {F::U16, 18}}, After::Close},
    {0x4E, 0x23, S::Byte3, 4, "EXEC YX_PexiConditionInfoSetSave '%s', %d, %d, %d",
     {{F::Text, 4}, {F::I8, 21}, {F::I8, 20}, {F::U16, 22}}, After::Close},
    {0x4E, 0x25, S::Byte3, 4, "EXEC YX_PexiConditionInfoDel '%s'", {{F::Text, 4}}, After::Close},
    {0x4F, 0x03, S::Byte3, 40, "EXEC Zolt_VuziruvCase_DeleteItem %d, %d, %d",
     {{F::U16, 26}, {F::I32, 28}, {F::I32, 32}}, After::Fetch},
    {0xB8, 0x03, S::Byte3, 7, "DELETE FROM CustomQuest where Name='%s'", {{F::Text, 6}}, After::FetchIfRan},
    {0xB8, 0x04, S::Byte3, 7, "Update Character SET CustomQuestOn=%d WHERE Name = '%s'", {{F::I32, 20}, {F::Text, 6}},
     After::Close},
    {0xB8, 0x05, S::Byte3, 8, "UPDATE Character SET GiftItem = %d WHERE Name = '%s'", {{F::U8, 17}, {F::Text, 6}},
     After::Close},
    {0xD0, 0x22, S::Byte3, 29, "EXEC Zolt_LuckyItemInsert %d, '%s', %d, %I64d, %d",
     {{F::I32, 4}, {F::Text, 8}, {F::U16, 24}, {F::I64, 32}, {F::U16, 40}}, After::Fetch},
    {0xD0, 0x23, S::Byte3, 29, "EXEC Zolt_LuckyItemDelete '%s', %d, %I64d", {{F::Text, 6}, {F::U16, 18}, {F::I64, 24}},
     After::Fetch},
    {0xD7, -1, S::None, 25, "EXEC YX_IBS_AddCoin '%s', %d, %f", {{F::Text, 6}, {F::U8, 17}, {F::F32, 20}},
     After::Close},
    {0xE2, -1, S::None, 22, "EXEC Zolt_PentagramInfoDelete %d, '%s', '%s', %d, %d",
     {{F::I32, 4}, {F::Text, 8}, {F::Text, 19}, {F::U8, 30}, {F::U8, 31}}, After::Close},
    {0xE4, 0x01, S::Byte3, 26, "EXEC Zolt_PeriodBuffInsert '%s', %d, %d, %d, %d, %I64d",
     {{F::Text, 6}, {F::U16, 18}, {F::I8, 20}, {F::I8, 21}, {F::I32, 24}, {F::I64, 32}}, After::None},
    {0xE4, 0x02, S::Byte3, 26, "EXEC Zolt_PeriodBuffDelete '%s', %d", {{F::Text, 8}, {F::U16, 6}}, After::None},
    {0xE8, 0x03, S::Byte3, 31, "EXEC YX_SetUpdateVyrRummy  '%s', '%s', %d, %d, %d",
     {{F::Text, 4}, {F::Text, 15}, {F::U8, 26}, {F::U8, 27}, {F::U8, 28}}, After::Fetch},
    {0xE8, 0x04, S::Byte3, 31, "EXEC YX_SetDeleteVyrRummy '%s', '%s'", {{F::Text, 4}, {F::Text, 15}}, After::Fetch},
    // Sub 05 (only while byte 27 is at most 9) runs the statement of sub 03 with bytes 27 and 28 swapped.
    {0xE8, 0x05, S::Byte3, 31, "EXEC YX_SetUpdateVyrRummy  '%s', '%s', %d, %d, %d",
     {{F::Text, 4}, {F::Text, 15}, {F::U8, 26}, {F::U8, 28}, {F::U8, 27}}, After::Fetch},
    {0xE8, 0x07, S::Byte3, 31, "EXEC YX_SetSaveVyrRummyLog '%s', '%s', %d",
     {{F::Text, 4}, {F::Text, 15}, {F::U16, 26}}, After::Fetch},
    {0xEC, -1, S::None, 34, "EXEC Zolt_PShopItemValueInfoDel '%s', '%s', %d",
     {{F::Text, 3}, {F::Text, 14}, {F::I32, 28}}, After::Fetch},
    {0xED, -1, S::None, 34, "EXEC Zolt_PShopItemMove '%s', '%s', %d, %d",
     {{F::Text, 3}, {F::Text, 14}, {F::I32, 28}, {F::I32, 32}}, After::Fetch},
    {0xEF, 0x0A, S::Byte3, 47,
     "UPDATE T_EventMapEnterLimit SET BloodCastle=0,ChaosCastle=0,DevilSquare=0,DoppelGanger=0,ImperialGuardian=0,"
     "IllusionTempleRenewal=0",
     {}, After::Close, 0, kResetWithMoment},
    // Once for its moment and server: sent again, it erases no count other servers stored since.
    {0xEF, 0x0A, S::Byte3, 47, "EXEC Zolt_EventMapEnterCountReset %I64d, %d", {{F::I64, 8}, {F::Asker, 0}},
     After::Close, kResetWithMoment},
    {0xF8, 0x3D, S::Byte3, 21, "EXEC Zolt_ArcaBattleInfoDelete", {}, After::Fetch},
    {0xF8, 0x53, S::Byte3, 21, "EXEC Zolt_ArcaBattleMarkRegDel %d", {{F::I32, 8}}, After::Fetch},
    {0xF8, 0x55, S::Byte3, 21, "EXEC Zolt_ArcaBattleGuildMarkInfoAllDel", {}, After::Fetch},
    {0xF8, 0xFD, S::Byte3, 21, "UPDATE Zolt_ARCA_BATTLE_GUILDMARK_REG SET MarkCnt = %d WHERE G_Number = %d",
     {{F::I32, 8}, {F::I32, 4}}, After::None},
    {0xF9, 0x02, S::Byte3, 41, "EXEC Zolt_BattleCore_SetCCReward '%s', %d", {{F::Text, 4}, {F::U8, 15}},
     After::Fetch},
    {0xF9, 0xA1, S::Byte3, 30, "EXEC Zolt_ChaosCastleFinal_Save '%s', %d, %d, %d, %I64d, %d",
     {{F::Text, 4}, {F::I32, 16}, {F::I32, 20}, {F::I32, 24}, {F::I64, 32}, {F::U8, 40}}, After::Fetch},
    {0xF9, 0xA4, S::Byte3, 30, "EXEC Zolt_ChaosCastleFinal_Renew %d", {{F::U8, 4}}, After::Fetch},
    {0xF9, 0xB0, S::Byte3, 41, "EXEC Zolt_BattleCore_SetCCFReward '%s', %d, %d",
     {{F::Text, 4}, {F::U8, 15}, {F::U8, 16}}, After::Fetch},
    {0xFC, -1, S::None, 27, "EXEC Zolt_Monster_KillCount_Save '%s', %d", {{F::Text, 4}, {F::I32, 16}}, After::Close},
    {0xFD, 0x08, S::Byte3, 41, "EXEC Zolt_BattleCore_SetDSFReward '%s', %d, %d",
     {{F::Text, 4}, {F::U8, 15}, {F::U8, 16}}, After::Fetch},
    {0xFE, -1, S::None, 27,
     "INSERT INTO C_PlayerKiller_Info (Victim, Killer,KillDate) VALUES ('%s','%s',GETDATE() )",
     {{F::Text, 4}, {F::Text, 15}}, After::Close, 0, kKillWithMoment},
    // Keyed by the two names and the moment of the kill: stored once however often it comes.
    {0xFE, -1, S::None, 27, "EXEC Zolt_PlayerKillerSave '%s', '%s', %I64d", {{F::Text, 4}, {F::Text, 15}, {F::I64, 26}},
     After::Close, kKillWithMoment},
};

int FieldWidth(Field kind)
{
    switch (kind)
    {
    case Field::Text:
        return 10;
    case Field::U8:
    case Field::I8:
        return 1;
    case Field::U16:
        return 2;
    case Field::I32:
    case Field::F32:
        return 4;
    case Field::I64:
        return 8;
    case Field::Asker:
        return 0;
    }
    return 0;
}

template <class T>
T ReadLe(const uint8_t* frame, int at)
{
    T v{};
    std::memcpy(&v, frame + at, sizeof v);
    return v;
}

SqlArg ReadParam(const Param& p, const uint8_t* frame, int size, int16_t asker)
{
    switch (p.kind)
    {
    case Field::Asker:
        return MakeSqlArg(static_cast<int>(asker));
    case Field::Text:
        return MakeSqlArg(KsTextAt(frame, size, p.at));
    case Field::U8:
        return MakeSqlArg(static_cast<int>(frame[p.at]));
    case Field::I8:
        return MakeSqlArg(static_cast<int>(static_cast<int8_t>(frame[p.at])));
    case Field::U16:
        return MakeSqlArg(static_cast<int>(ReadLe<uint16_t>(frame, p.at)));
    case Field::I32:
        return MakeSqlArg(ReadLe<int32_t>(frame, p.at));
    case Field::I64:
        return MakeSqlArg(ReadLe<int64_t>(frame, p.at));
    case Field::F32:
        return MakeSqlArg(static_cast<double>(ReadLe<float>(frame, p.at)));
    }
    return MakeSqlArg(0);
}

// A name's field runs past the frame's end only in a short frame: the last name may end at its NUL.
int StepMinSize(const Step& s)
{
    int need = 3;
    for (const Param& p : s.params)
        need = std::max(need, p.at + (p.kind == Field::Text ? 1 : FieldWidth(p.kind)));
    return need;
}

int SubOf(KsSubAt at, const uint8_t* frame, int size)
{
    int offset = -1;
    if (at == KsSubAt::Byte3)
        offset = 3;
    else if (at == KsSubAt::Byte4)
        offset = 4;
    else if (at == KsSubAt::Byte3Or4)
        offset = frame[0] == 0xC2 || frame[0] == 0xC4 ? 4 : 3;
    return offset >= 0 && offset < size ? frame[offset] : -1;
}

// The rows of the frame's head and sub, in table order (consecutive rows).
std::span<const Step> FindSteps(uint8_t head, const uint8_t* frame, int size)
{
    const auto matches = [&](const Step& s) {
        return s.head == head && (s.sub < 0 || SubOf(s.at, frame, size) == s.sub) && size >= s.from &&
               (s.below == 0 || size < s.below);
    };
    const Step* first = std::find_if(std::begin(kSteps), std::end(kSteps), matches);
    const Step* last = std::find_if_not(first, std::end(kSteps), matches);
    return {first, last};
}

uint8_t HeadOf(const uint8_t* frame)
{
    return frame[0] == 0xC2 || frame[0] == 0xC4 ? frame[3] : frame[2];
}

bool LongEnough(const char* name, const uint8_t* frame, int size, int needed, int slot)
{
    if (size >= needed)
        return true;
    KsRefuseShortFrame(name, HeadOf(frame), size, needed, slot, __FILE__, __LINE__);
    return false;
}
}

void CKestrinProtocol::InlineStep(int slot, const uint8_t* frame, int size)
{
    const std::span<const Step> steps = FindSteps(HeadOf(frame), frame, size);
    if (steps.empty())
        return;
    int need = 0;
    for (const Step& s : steps)
        need = std::max(need, StepMinSize(s));
    if (!LongEnough("CKestrinProtocol::InlineStep", frame, size, need, slot))
        return;
    if (steps.front().head == 0xE8 && steps.front().sub == 0x05 && frame[27] > 9)
        return;
    const int16_t asker = AskerOf(slot).code;
    std::vector<std::vector<SqlArg>> args;
    for (const Step& s : steps)
    {
        std::vector<SqlArg>& row = args.emplace_back();
        for (const Param& p : s.params)
        {
            if (p.kind == Field::F32 && !std::isfinite(ReadLe<float>(frame, p.at)))
            {
                gLog.LogAddColor(LOG_RED, "error-L2 : CKestrinProtocol::InlineStep: head %X: the number at %d is not "
                                          "finite, refused (slot %d)", HeadOf(frame), p.at, slot);
                return;
            }
            row.push_back(ReadParam(p, frame, size, asker));
        }
    }
    // The battlefield connection also serves the character list of another queue.
    CsLock guard(ConnectionLock(steps.front().connection));
    CQuery& q = Query(steps.front().connection);
    const auto run = [&](size_t i) {
        const Step& s = steps[i];
        const bool ran = q.ExecArgs(s.sql, args[i]) == 1;
        if (s.after == After::Fetch || (s.after == After::FetchIfRan && ran))
            q.Fetch();
        if (s.after != After::None)
            q.Close();
        return ran;
    };
    if (steps.size() == 1)
    {
        run(0);
        return;
    }
    // The rows of one frame are one change: a failing row takes the rows before it back.
    q.RunInTransaction([&] {
        for (size_t i = 0; i < steps.size(); ++i)
            if (!run(i))
                return false;
        return true;
    });
}

void CKestrinProtocol::ArcaBattleJoinReset(int, const uint8_t*, int)
{
    CQuery& q = Query(21);
    // The three tables are emptied together or not at all.
    q.RunInTransaction([&q] {
        for (const char* sql : {"DELETE Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO", "DELETE Zolt_ARCA_BATTLE_GUILD_JOIN_INFO",
                                "DELETE Zolt_ARCA_BATTLE_GUILDMARK_REG"})
            if (!q.ExecQuery(sql))
                return false;
        return true;
    });
}

void CKestrinProtocol::GDReqPexiInvenSubEquipOpen(int slot, const uint8_t* frame, int size)
{
    if (!LongEnough("CKestrinProtocol::GDReqPexiInvenSubEquipOpen", frame, size, 32, slot))
        return;
    std::string account = KsTextAt(frame, size, 4);
    std::string name = KsTextAt(frame, size, 15);
    uint8_t answer[12] = {0xC1, sizeof answer, 0x4E, 0x00};
    std::memcpy(answer + 4, frame + 28, 4);
    answer[8] = PexiInvenSubEquipOpen(account.c_str(), name.c_str());
    peers_.Send(slot, answer, sizeof answer, "CKestrinProtocol::GDReqPexiInvenSubEquipOpen");
}

void CKestrinProtocol::GDReqPexiPeriodInfoUpdate(int slot, const uint8_t* frame, int size)
{
    if (!LongEnough("CKestrinProtocol::GDReqPexiPeriodInfoUpdate", frame, size, 25, slot))
        return;
    std::string name = KsTextAt(frame, size, 4);
    uint16_t item = ReadLe<uint16_t>(frame, 18);
    uint32_t serial = ReadLe<uint32_t>(frame, 20);
    int8_t state = static_cast<int8_t>(frame[24]);
    int result = UpdatePexiPeriodInfo(name.c_str(), item, serial, state);
    if (result != 0)
        gLog.LogAdd("[PexiSystem][Error][Update][Result:%d] [%s] %d %u %d", result, name.c_str(), +item, serial,
                    +state);
}

void CKestrinProtocol::GDReqSavePlayTimeEventInfo(int slot, const uint8_t* frame, int size)
{
    if (!LongEnough("CKestrinProtocol::GDReqSavePlayTimeEventInfo", frame, size, 25, slot))
        return;
    std::string name = KsTextAt(frame, size, 8);
    if (CPlayTimeEventDBSet::setPlayTimeEventInfo(Query(49), name.c_str(), frame[24], ReadLe<int32_t>(frame, 20)) == 0)
        gLog.LogAdd("Error - [GDReqSavePlayTimeEventInfo] setPlayTimeEventInfo");
}

void CKestrinProtocol::GDReqHuntingRecordInfoUserOpenSave(int slot, const uint8_t* frame, int size)
{
    if (!LongEnough("CKestrinProtocol::GDReqHuntingRecordInfoUserOpenSave", frame, size, 16, slot))
        return;
    if (HuntingRecordInfoUserOpenSave(frame, size) != 0)
        gLog.LogAdd("Error - [GDReqHuntingRecordInfoUserOpenSave][%s][%s] Error... HuntingRecordInfoUserOpenSave",
                    KsTextAt(frame, size, 4).c_str(), KsTextAt(frame, size, 15).c_str());
}

void CKestrinProtocol::DGWhisperResponseRecv(int slot, const uint8_t* frame, int size)
{
    if (!LongEnough("CKestrinProtocol::DGWhisperResponseRecv", frame, size, 13, slot))
        return;
    uint8_t answer[12] = {0xC1, sizeof answer, 0xC3, 0x03};
    std::memcpy(answer + 4, frame + 8, 4);
    answer[8] = frame[12];
    int32_t target = ReadLe<int32_t>(frame, 4);
    // The frame names the slot; only a world server of this service may be reached through it.
    KsPeerInfo asker = peers_.Peer(slot);
    KsPeerInfo peer = target >= 0 && target < peers_.SlotCount() ? peers_.Peer(target) : KsPeerInfo{};
    if (!peer.used || peer.type != asker.type)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : CKestrinProtocol::DGWhisperResponseRecv: slot %d is no storage-service "
                                  "connection (from slot %d)", target, slot);
        return;
    }
    peers_.Send(target, answer, sizeof answer, "CKestrinProtocol::DGWhisperResponseRecv");
}

void CKestrinProtocol::EventInventorySave(int slot, const uint8_t* frame, int size)
{
    constexpr int kInventorySize = 1024;
    if (!LongEnough("CKestrinProtocol::EventInventorySave", frame, size, 26 + kInventorySize, slot))
        return;
    std::string name = KsTextAt(frame, size, 15);
    CQuery& q = Query(35);
    q.WriteBlob("UPDATE T_Event_Inventory SET Inventory=? WHERE Name = '%s'", frame + 26, kInventorySize, name);
}
