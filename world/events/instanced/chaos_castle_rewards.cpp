// The end of a chaos castle game: the winner, every user's result and kill experience, the winner's prize, the
// event-map points, the refund of a game that cannot start, and the battlefield world's variants.
#include "world/events/instanced/chaos_castle.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/combat/exp_bonus_items.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/cash_shop.h"
#include "world/economy/vuziruv_case.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/crywolf.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/skills/master_level_system.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kMapClearAsk = 257;
constexpr int kEventMapRewardItem = ItemCode(14, 282);

#pragma pack(push, 1)
struct ResultMessage // C1 35 93
{
    PBMSG_HEAD h;
    uint8_t winner;
    uint8_t marker;
    char name[10];
    uint8_t zero15[2];
    int32_t monsterKills;
    int32_t experience;
    int32_t userKills;
    uint8_t zero29[24];
};
static_assert(sizeof(ResultMessage) == 53);

struct BattlefieldResult // C1 1C 93 01
{
    PBMSG_HEAD2 h;
    char name[10];
    uint8_t winner;
    uint8_t zero15;
    int32_t killPoints;
    int32_t userKills;
    int32_t monsterKills;
};
static_assert(sizeof(BattlefieldResult) == 28);

struct ScoreSave // BD 05
{
    PBMSG_HEAD2 h;
    char account[10];
    char name[10];
    int32_t serverCode;
    int32_t characterClass;
    int32_t castle;
    int32_t userKills;
    int32_t monsterKills;
    int32_t zero44;
    int64_t experience;
    uint8_t winner;
    uint8_t zero57[7];
};
static_assert(sizeof(ScoreSave) == 64);

struct KillPointSave // F9 01
{
    PBMSG_HEAD2 h;
    char name[10];
    uint8_t zero14[2];
    int32_t killPoints;
    int32_t index;
    int32_t castle;
};
static_assert(sizeof(KillPointSave) == 28);

struct RewardRegistration // F9 02
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t rewardType;
};
static_assert(sizeof(RewardRegistration) == 16);
#pragma pack(pop)

bool ValidCastle(int castle)
{
    return castle >= 0 && castle < CHAOS_CASTLE_COUNT;
}

bool Battlefield()
{
    return gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD;
}

int Score(const OBJECT_DATA& o)
{
    return o.ChaosCastleUserKills + 2 * o.ChaosCastleMonsterKills;
}

void Notice(int index, int number)
{
    if (gObjIsUserIndex(index))
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%.255s", chaos_arena::Text(number).c_str());
}

const char* HomeName(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->BattleCoreName : "";
}
}

void CChaosCastle::EndGame(int castle, bool timeOut)
{
    ChaosCastleData& c = castles_[castle];
    if (timeOut)
        gLog.LogAdd("[Chaos Castle] (%d) is Over : TIME-OUT (Left User:%d, Monster:%d)", castle + 1,
                    GetCurPlayUser(castle), c.MonstersLeft.load());
    int winner = -1;
    if (GetCurMonsterCount(castle) > 0)
    {
        gLog.LogAdd("[Chaos Castle] (%d) Has No Winner : Monster Left (%d)", castle + 1, c.MonstersLeft.load());
    }
    else
    {
        winner = SearchWinner(castle);
        if (winner < 0)
        {
            gLog.LogAdd("[Chaos Castle] (%d) Has No Winner.", castle + 1);
        }
        else
        {
            const OBJECT_DATA& w = gObj[winner];
            gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] is Winner. [CharInfoSave : Class=%d, Level=%d, LvPoint=%d, "
                        "Exp=%u, Str=%d, Dex=%d, Vit=%d, Energy=%d, LeaderShip=%d, Map=%d, Pk=%d]",
                        castle + 1, w.AccountID, w.Name, w.Class, w.Level, w.LevelUpPoint, w.Experience, w.Strength,
                        w.Dexterity, w.Vitality, w.Energy, w.Leadership, w.MapNumber.Value(), w.PkLevel);
            RewardWinner(castle, winner);
            GiveWinnerPrize(castle, winner);
        }
    }
    RewardRemainingUsers(castle, winner);
    SetState(castle, CC_STATE_PLAYEND);
}

int CChaosCastle::SearchWinner(int castle)
{
    if (!ValidCastle(castle))
        return -1;
    ChaosCastleData& c = castles_[castle];
    int best = -1;
    int bestScore = -1;
    int alive = 0;
    for (const ChaosCastleUserSlot& slot : c.Users)
    {
        if (!gObjIsUserIndex(slot.Index) || slot.Dead != 0 || !chaos_arena::IsPlayingOn(gObj[slot.Index], c.Map))
            continue;
        ++alive;
        if (Score(gObj[slot.Index]) > bestScore)
        {
            bestScore = Score(gObj[slot.Index]);
            best = slot.Index;
        }
    }
    if (best < 0)
        return -1;
    if (bestScore == 0 && (alive != 1 || GetCurMonsterCount(castle) != 0))
        return -1;
    return best;
}

void CChaosCastle::RewardWinner(int castle, int winner)
{
    const OBJECT_DATA& o = gObj[winner];
    if (!HoldsSlotOf(castle, o))
        return;
    const int slot = o.ChaosCastleSlot;
    if (castles_[castle].Users[slot].ResultGiven != 0)
        return;
    if (Battlefield())
        RewardBattlefield(castle, slot, 1);
    else
        RewardUserExp(castle, slot, 1);
    MapClearAsk(castle, winner);
    Notice(winner, 128);
}

void CChaosCastle::RewardDeadUser(int castle, int index)
{
    if (!ValidCastle(castle) || !gObjIsUserIndex(index) || !HoldsSlotOf(castle, gObj[index]))
        return;
    const int slot = gObj[index].ChaosCastleSlot;
    if (castles_[castle].Users[slot].ResultGiven != 0)
        return;
    if (Battlefield())
        RewardBattlefield(castle, slot, 0);
    else
        RewardUserExp(castle, slot, 0);
}

void CChaosCastle::RewardRemainingUsers(int castle, int winner)
{
    ChaosCastleData& c = castles_[castle];
    for (int slot = 0; slot < CHAOS_ARENA_USERS; ++slot)
    {
        const ChaosCastleUserSlot& s = c.Users[slot];
        if (s.Index == -1 || s.Index == winner || s.ResultGiven != 0)
            continue;
        if (Battlefield())
            RewardBattlefield(castle, slot, 0);
        else
            RewardUserExp(castle, slot, 0);
        MapClearAsk(castle, s.Index);
        Notice(s.Index, 129);
    }
}

bool CChaosCastle::HoldsSlotOf(int castle, const OBJECT_DATA& o) const
{
    return ValidCastle(castle) && o.ChaosCastleIndex == castle && o.ChaosCastleSlot < CHAOS_ARENA_USERS &&
           castles_[castle].Users[o.ChaosCastleSlot].Index == o.m_Index;
}

void CChaosCastle::MapClearAsk(int castle, int index)
{
    if (gObjIsUserIndex(index))
        g_QuestExpProgMng.UpdateEventMapAsk(kMapClearAsk, &gObj[index], castle, 0);
}

void CChaosCastle::GiveWinnerPrize(int castle, int winner)
{
    if (Battlefield())
    {
        GDReqSetUBFReward_CCBattle(winner, 1);
        return;
    }
    g_CashShop.AddEventCoinReward(winner, 2);
    g_EventItemsBagManager.GiveItemsToVuziruvCase(20 + castle, winner, 1);
}

OBJECT_DATA* CChaosCastle::TakeResult(int castle, int slot)
{
    ChaosCastleUserSlot& s = castles_[castle].Users[slot];
    if (!gObjIsUserIndex(s.Index))
        return nullptr;
    OBJECT_DATA& o = gObj[s.Index];
    if (o.Connected != PLAYER_PLAYING || !HoldsSlotOf(castle, o))
        return nullptr;
    s.ResultGiven = 1;
    return &o;
}

void CChaosCastle::RewardUserExp(int castle, int slot, int winner)
{
    OBJECT_DATA* user = TakeResult(castle, slot);
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    const int index = o.m_Index;
    const int64_t exp = static_cast<int64_t>(kChaosCastleTable[castle].expPerUserKill) * o.ChaosCastleUserKills +
                        static_cast<int64_t>(kChaosCastleTable[castle].expPerMonsterKill) * o.ChaosCastleMonsterKills;
    const int64_t given = GiveUserExp(index, exp);
    ResultMessage r{};
    r.h.set(0x93, sizeof(r));
    r.winner = static_cast<uint8_t>(winner);
    r.marker = 0xFE;
    std::memcpy(r.name, o.Name, sizeof(r.name));
    r.monsterKills = o.ChaosCastleMonsterKills;
    r.experience = static_cast<int32_t>(exp);
    r.userKills = o.ChaosCastleUserKills;
    ClientPacketSend(index, &r, sizeof(r));
    GDReqSaveScore(castle, index, exp, winner);
    gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] Reward User EXP (USER_KILL:%d, MON_KILL:%d, TOT_EXP:%lld, "
                "TOT_REWARD_EXP:%lld)",
                castle + 1, o.AccountID, o.Name, o.ChaosCastleUserKills, o.ChaosCastleMonsterKills,
                static_cast<long long>(exp), static_cast<long long>(given));
    if (!gObjIsMasterLevel(o) || o.EventMapPoints < 100)
        return;
    if (winner == 1)
        o.EventMapPoints += g_EventMapPointIntegration.ChaosCastleWinnerPoint;
    if (o.EventMapPoints >= g_EventMapPointIntegration.RewardThreshold[0])
    {
        VUZIRUV_CASE_ITEM item;
        item.StorageType = 2;
        item.RewardSource = 1;
        item.ItemID = static_cast<uint16_t>(kEventMapRewardItem);
        g_VuziruvCase.GDReqAddItemToStorage(index, item, 30);
    }
    gLog.LogAdd("[EventMap Integration][ChaosCastle] ACC:%s, Name:%s , Point :%d ", o.AccountID, o.Name,
                o.EventMapPoints);
    o.EventMapPoints = 0;
}

int64_t CChaosCastle::GiveUserExp(int index, int64_t exp)
{
    if (exp <= 0 || !gObjIsUserIndex(index))
        return 0;
    if (g_CrywolfSync.Occupation == 1 && g_CrywolfSync.Penalty == 1)
        exp = exp * g_CrywolfSync.ExpPenaltyRate / 100;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING)
        return 0;
    const bool master = gObjIsMasterLevel(o);
    const int64_t current = master ? o.mlExperience : static_cast<int64_t>(o.Experience);
    const int64_t next = master ? o.mlNextExp : static_cast<int64_t>(o.NextExp);
    const int64_t uncapped = exp;
    int64_t gain = current + next < exp ? next : exp;
    if (gain == 0)
    {
        uint8_t frame[12] = {0xC3, 0x0C, 0x9C, 0xFF, 0xFF};
        const uint16_t high = static_cast<uint16_t>(static_cast<uint64_t>(uncapped) >> 16);
        const uint16_t low = static_cast<uint16_t>(uncapped);
        std::memcpy(frame + 6, &high, sizeof(high));
        std::memcpy(frame + 8, &low, sizeof(low));
        ClientPacketSend(index, frame, sizeof(frame));
        return 0;
    }
    uint32_t boosted = static_cast<uint32_t>(std::min<int64_t>(gain, UINT32_MAX));
    gObjApplyExpBonusItems(&o, nullptr, &boosted, 1);
    LevelUp(o, boosted);
    return gain;
}

void CChaosCastle::LevelUp(OBJECT_DATA& o, int64_t gain)
{
    if (o.Type == OBJ_USER && o.Level > 399 && o.ChangeUp > 1)
    {
        // The master system only checks for a level: the gain is added by its callers.
        o.mlExperience += gain;
        gMasterLevelSystem.AddMasterExp(&o, gain, -1);
        return;
    }
    gLog.LogAdd("[Chaos Castle] Experience : [%s][%s](%d) Experience: %u + %lld", o.AccountID, o.Name, o.Level,
                o.Experience, static_cast<long long>(gain));
    gObjGivePetItemExperience(o.m_Index, static_cast<uint64_t>(gain));
    if (o.Level >= 400)
    {
        Notice(o.m_Index, 45);
        return;
    }
    gObjAddRewardExperience(o, static_cast<uint64_t>(gain));
}

void CChaosCastle::RewardBattlefield(int castle, int slot, int winner)
{
    OBJECT_DATA* user = TakeResult(castle, slot);
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    const int index = o.m_Index;
    // The 50 of the win go to the winner alone, in the stored points as in what he is shown.
    const int points = 3 * o.ChaosCastleUserKills + 2 * o.ChaosCastleMonsterKills + (winner == 1 ? 50 : 0);
    GD_Req_Save_KillPoint(castle, index, points);
    BattlefieldResult r{};
    r.h.set(0x93, 0x01, sizeof(r));
    std::memcpy(r.name, o.Name, sizeof(r.name));
    r.winner = static_cast<uint8_t>(winner);
    r.killPoints = points;
    r.userKills = o.ChaosCastleUserKills;
    r.monsterKills = o.ChaosCastleMonsterKills;
    ClientPacketSend(index, &r, sizeof(r));
}

void CChaosCastle::PaybackEntryMoney(int castle)
{
    ChaosCastleData& c = castles_[castle];
    for (const ChaosCastleUserSlot& slot : c.Users)
    {
        if (!gObjIsUserIndex(slot.Index) || !chaos_arena::IsPlayingOn(gObj[slot.Index], c.Map))
            continue;
        OBJECT_DATA& o = gObj[slot.Index];
        const int first = o.Money;
        const int payback = kChaosCastleTable[castle].fee + CHAOS_CASTLE_REFUND_ADDITION;
        chaos_arena::AddMoney(slot.Index, payback);
        gObjMoveGate(slot.Index, ExitGate());
        Notice(slot.Index, 130);
        gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] Payback to User ChaosCastle Money (FIRST:%d, PAYBACK:%d, FINAL:%d)",
                    castle + 1, o.AccountID, o.Name, first, payback, o.Money);
    }
}

void CChaosCastle::GDReqSaveScore(int castle, int index, int64_t exp, int winner)
{
    const OBJECT_DATA& o = gObj[index];
    ScoreSave f{};
    f.h.set(0xBD, 0x05, sizeof(f));
    std::memcpy(f.account, o.AccountID, sizeof(f.account));
    std::memcpy(f.name, o.Name, sizeof(f.name));
    f.serverCode = gConfigread.ServerCode;
    f.characterClass = o.Class;
    f.castle = castle;
    f.userKills = o.ChaosCastleUserKills;
    f.monsterKills = o.ChaosCastleMonsterKills;
    f.experience = exp;
    f.winner = static_cast<uint8_t>(winner);
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void CChaosCastle::GD_Req_Save_KillPoint(int castle, int index, int points)
{
    const OBJECT_DATA& o = gObj[index];
    KillPointSave f{};
    f.h.set(0xF9, 0x01, sizeof(f));
    std::memcpy(f.name, o.Name, sizeof(f.name));
    f.killPoints = points;
    f.index = index;
    f.castle = castle;
    wsKestrinLink.SendPacket(&f, sizeof(f));
    gLog.LogAdd("[CChaosCastle][GD_Req_Save_KillPoint][%s][%s][%s] Save Requested To DB, KillPoint:%d Castle Index:%d",
                o.AccountID, o.Name, HomeName(o), points, castle);
}

void CChaosCastle::GDReqSetUBFReward_CCBattle(int index, int rewardType)
{
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    RewardRegistration f{};
    f.h.set(0xF9, 0x02, sizeof(f));
    std::memcpy(f.name, o.Name, 10);
    f.rewardType = static_cast<uint8_t>(rewardType);
    wsKestrinLink.SendPacket(&f, sizeof(f));
    gLog.LogAdd("[UBF][Chaos Castle][GDReqSetUBFReward_CCBattle]ACC:%s , NAME :%s,Real NAME :%s, RewardType:%d",
                o.AccountID, o.Name, HomeName(o), rewardType);
}
