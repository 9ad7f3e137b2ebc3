// Inside the survival arena: the schedule window, entry (at once on an elimination day, with the storage
// service's permission on the later days), the battle with its reward boxes, the end of a game, the points
// and the reward registration.
#include "world/events/instanced/chaos_castle_final.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/economy/personal_store.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/social/guild_class.h"
#include "world/wire/client/party.h"
#include "world/data/moments.h"
#include "world/objects/monster_hit_damage.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kEntryGate = 443;
constexpr int kLeaveGate = 333;
constexpr int kBoxes[3] = {ItemCode(14, 254), ItemCode(14, 256), ItemCode(14, 257)};
constexpr int kBoxesPerGame = 6;
constexpr int kRidingPets[] = {ItemCode(13, 2), ItemCode(13, 3), ItemCode(13, 37)};
constexpr int kPetPosition = 8;
constexpr uint32_t kPermissionWindowMs = 60000;

bool BarredRing(int code)
{
    const int index = code - ItemCode(13, 0);
    if (code < ItemCode(13, 0) || code >= ItemCode(14, 0))
        return false;
    return index == 10 || (index >= 39 && index <= 41) || index == 68 || (index >= 76 && index <= 78) ||
           index == 122 || index == 163 || index == 164 || index == 166 || index == 169 || index == 170 ||
           index == 268;
}

int PartyOrOwnPk(const OBJECT_DATA& o)
{
    return gParty.IsParty(o.PartyNumber) ? gParty.GetPartyPkLevel(o.PartyNumber) : o.PkLevel;
}

void Notice(int index, int number)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%.255s", chaos_arena::Text(number).c_str());
}

bool WindowOpen(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->BattleCoreWindow != 0;
}

const char* HomeName(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->BattleCoreName : "";
}

#pragma pack(push, 1)
struct GameResult // C1 18 AF 09
{
    PBMSG_HEAD2 h;
    int32_t dayType;
    int32_t result;
    int32_t points;
    int32_t monsterKills;
    int32_t userKills;
};
static_assert(sizeof(GameResult) == 24);

struct ResultSave // C1 30 F9 A1
{
    PBMSG_HEAD2 h;
    char name[10];
    uint8_t zero14[2];
    int32_t points;
    int32_t characterClass;
    int32_t level;
    uint8_t zero28[4];
    int64_t experience;
    uint8_t dayType;
    uint8_t zero41[7];
};
static_assert(sizeof(ResultSave) == 48);

struct PermissionRequest // C1 14 F9 A2
{
    PBMSG_HEAD2 h;
    char name[10];
    uint8_t zero14;
    uint8_t dayType;
    int32_t index;
};
static_assert(sizeof(PermissionRequest) == 20);

struct WinnerRegistration // C1 11 F9 B0
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t dayType;
    uint8_t rewardType;
};
static_assert(sizeof(WinnerRegistration) == 17);
#pragma pack(pop)

// The drop rectangles of map 97 (x1, y1, x2, y2), chosen by the item's x.
struct DropArea
{
    int x1, y1, x2, y2, centreX, centreY;
};
constexpr DropArea kDropAreas[5] = {{29, 82, 31, 102, 30, 84}, {36, 82, 38, 101, 37, 82},
                                    {32, 82, 35, 83, 33, 82},  {32, 88, 35, 95, 34, 91},
                                    {32, 100, 35, 101, 34, 100}};
}

void PickChaosCastleFinalDropCell(int& x, int& y)
{
    const DropArea* area = &kDropAreas[0];
    if (x == 37)
        area = &kDropAreas[1];
    else if (x == 33)
        area = &kDropAreas[2];
    else if (x == 34)
        area = &kDropAreas[4];
    // The centre first; else a random non-void cell of the rectangle, 20 tries.
    int cx = area->centreX;
    int cy = area->centreY;
    for (int attempt = 0; attempt < 20 && (MapC[CCF_MAP].GetCellAttribute(cx, cy) & MAP_ATTR_VOID) != 0; ++attempt)
    {
        cx = area->x1 + platform::rand() % (area->x2 - area->x1 + 1);
        cy = area->y1 + platform::rand() % (area->y2 - area->y1 + 1);
    }
    x = cx;
    y = cy;
}

int ChaosCastleFinal::Score(const OBJECT_DATA& o)
{
    return o.ChaosCastleMonsterKills + 2 * o.ChaosCastleUserKills;
}

int ChaosCastleFinal::FeeOf(int dayType) const
{
    return dayType >= 1 && dayType <= 3 ? EntryFee[dayType - 1] : 0;
}

bool ChaosCastleFinal::HoldsSlot(const OBJECT_DATA& o) const
{
    return o.SurvivalSlot >= 0 && o.SurvivalSlot < CHAOS_ARENA_USERS && arena_.Users[o.SurvivalSlot].Index == o.m_Index;
}

void ChaosCastleFinal::SendEntryAnswer(int index, int result, int minutes)
{
    const uint8_t frame[7] = {0xC1, 0x07, 0xAF, 0x05, static_cast<uint8_t>(result),
                              static_cast<uint8_t>(minutes >> 8), static_cast<uint8_t>(minutes)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void ChaosCastleFinal::CGBattleCoreInfoSend(int index)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || !gObjIsUserIndex(index) ||
        gObj[index].Connected != PLAYER_PLAYING)
        return;
    if (gObj[index].lpUserData != nullptr)
        gObj[index].lpUserData->BattleCoreWindow = 1;
    std::vector<uint8_t> frame = {0xC2, 0, 0, 0xAF, 0x03, 0, 0, 0};
    const int32_t rows = static_cast<int32_t>(m_vtCCFOpenTime.size());
    frame.insert(frame.end(), reinterpret_cast<const uint8_t*>(&rows), reinterpret_cast<const uint8_t*>(&rows) + 4);
    frame.insert(frame.end(), std::begin(TournamentDays), std::end(TournamentDays));
    frame.push_back(static_cast<uint8_t>(GetTournamentDayType()));
    frame.push_back(0);
    for (const ChaosCastleFinalStart& row : m_vtCCFOpenTime)
    {
        const int32_t values[5] = {row.Hour, row.Minute, row.Stage[0], row.Stage[1], row.Stage[2]};
        const auto* bytes = reinterpret_cast<const uint8_t*>(values);
        frame.insert(frame.end(), bytes, bytes + sizeof(values));
    }
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void ChaosCastleFinal::CGReqCCF_EnterCheck(int index)
{
    if (!gObjIsUserIndex(index) || gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected <= PLAYER_LOGGED)
        return;
    if (o.MapNumber != CCF_ENTRY_MAP)
    {
        Notice(index, 593);
        return SendEntryAnswer(index, 11);
    }
    if (!WindowOpen(o))
    {
        Notice(index, 593);
        return SendEntryAnswer(index, 6);
    }
    if (o.m_IfState.use != 0 && o.m_IfState.type != 12)
        return SendEntryAnswer(index, 12);
    if (o.SurvivalMoveMark != 0)
    {
        gLog.LogAdd("[Chaos Castle Survival] [ CGReqCCF_EnterCheck ] ACC:%s, NAME:%s m_byCCF_CanEnter :%d ",
                    o.AccountID, o.Name, o.SurvivalMoveMark);
        o.SurvivalMoveMark = 0;
        return SendEntryAnswer(index, 13);
    }
    if (!gConfigread.DisablePenalty && PartyOrOwnPk(o) >= 6)
    {
        Notice(index, 593);
        return SendEntryAnswer(index, 14);
    }
    const int notices[3] = {594, 595, 596};
    const bool refusals[3] = {
        o.DuelPartner >= 0,
        o.lpUserData != nullptr && o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->WarState != 0,
        o.pInventory != nullptr && std::find(std::begin(kRidingPets), std::end(kRidingPets),
                                             o.pInventory[kPetPosition].m_Code) != std::end(kRidingPets)};
    for (int i = 0; i < 3; ++i)
        if (refusals[i])
        {
            Notice(index, notices[i]);
            return SendEntryAnswer(index, 15 + i);
        }
    if (PartyOrOwnPk(o) >= 6)
        return SendEntryAnswer(index, 8);
    if (o.Level < MinLevel)
        return SendEntryAnswer(index, 1);
    if (o.pInventory != nullptr && (BarredRing(o.pInventory[10].m_Code) || BarredRing(o.pInventory[11].m_Code)))
    {
        Notice(index, 576);
        return SendEntryAnswer(index, 18);
    }
    if ((MapC[CCF_ENTRY_MAP].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) == 0)
        return SendEntryAnswer(index, 19);
    const int d = GetTournamentDayType();
    if (d == 0)
    {
        gLog.LogAdd("[Chaos Castle Survival][CGReqCCF_EnterCheck] No OpenDay , Index:%d,Name:%s", index, o.Name);
        return SendEntryAnswer(index, 10);
    }
    if (d == 3 && CheckFinalTime() == 1)
    {
        gLog.LogAdd("[Chaos Castle Survival][CGReqCCF_EnterCheck] Not Final Time, Index:%d,Name:%s", index, o.Name);
        return SendEntryAnswer(index, 2, GetMinutesToFinal());
    }
    if (arena_.EntryOpen == 0)
        return SendEntryAnswer(index, 2, GetMinutesToNextStart());
    for (const ChaosCastleUserSlot& slot : arena_.Users)
        if (slot.Index == index)
            return SendEntryAnswer(index, 9);
    if (arena_.CurUsers > CHAOS_ARENA_USERS)
    {
        arena_.CurUsers = CHAOS_ARENA_USERS;
        return SendEntryAnswer(index, 5);
    }
    const int fee = FeeOf(d);
    if (o.Money < fee)
    {
        gLog.LogAdd("[Chaos Castle Survival] %s don't have EnterCCF_Fee: %d , User Money: %d ", o.Name, fee, o.Money);
        return SendEntryAnswer(index, 7);
    }
    if (d == 1)
    {
        o.SurvivalMoveMark = 1;
        if (const int r = gObj_EnterChaosCastleFinal(index); r != 0)
            gLog.LogAdd("[Chaos Castle Survival][gObj_EnterChaosCastleFinal] ACC :%s , NAME :%s return :%d ",
                        o.AccountID, o.Name, r);
        return;
    }
    o.SurvivalMoveMark = 255;
    GD_Req_Get_Permission(index);
    o.SurvivalPermissionTick = GetTickCount();
}

int ChaosCastleFinal::gObj_EnterChaosCastleFinal(int index)
{
    if (!gObjIsUserIndex(index))
        return -4;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected <= PLAYER_LOGGED)
        return -5;
    const int fee = FeeOf(GetTournamentDayType());
    if (o.Money < fee)
    {
        SendEntryAnswer(index, 7);
        return -3;
    }
    // The fee is taken before the slot search; a registration that fails gives it back.
    o.Money -= fee;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    int error = -1;
    int taken = -1;
    for (int slot = 0; slot < CHAOS_ARENA_USERS; ++slot)
    {
        ChaosCastleUserSlot& s = arena_.Users[slot];
        if (s.Index == index)
        {
            error = -2;
            break;
        }
        if (s.Index != -1)
            continue;
        if (arena_.CurUsers > CHAOS_ARENA_USERS)
            break;
        s = ChaosCastleUserSlot{index, 0, 0};
        ++arena_.CurUsers;
        taken = slot;
        break;
    }
    if (taken < 0)
    {
        gLog.LogAdd("[Chaos Castle Survival] (ACC:%s,NAME:%s) EnterCCF return ERROR :%d ", o.AccountID, o.Name,
                    error);
        chaos_arena::AddMoney(index, fee);
        SendEntryAnswer(index, 20);
        return error;
    }
    SendEntryAnswer(index, 0);
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.m_IfState.type = 0;
    o.SurvivalSlot = taken;
    o.SurvivalMoveMark = 0;
    o.ChaosCastleUserKills = o.ChaosCastleMonsterKills = 0;
    if (o.PersonalShopOpen != 0)
        CPersonalStore::CloseShop(index);
    if (gParty.IsParty(o.PartyNumber))
        gMomentPartyLeaveAsked.Raise(nullptr, 0, index, false);
    if (o.Class == 2 && gObjIndexInRange(o.SummonIndex))
    {
        const uint8_t summon[5] = {0xC1, 0x05, 0xF3, 0x20, 0x00};
        ClientPacketSend(index, summon, sizeof(summon));
        gObjRemoveSummonedMonster(index);
    }
    Notice(index, 577);
    o.MapNumber = CCF_MAP;
    gObjMoveGate(index, kEntryGate);
    gLog.LogAdd("[Chaos Castle Survival] (ACC:%s,NAME:%s) Enter CCF_Tryout", o.AccountID, o.Name);
    return 0;
}

void ChaosCastleFinal::GD_Req_Get_Permission(int index)
{
    const OBJECT_DATA& o = gObj[index];
    PermissionRequest f{};
    f.h.set(0xF9, 0xA2, sizeof(f));
    std::memcpy(f.name, o.Name, sizeof(f.name));
    f.dayType = static_cast<uint8_t>(GetTournamentDayType() - 1);
    f.index = index;
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void ChaosCastleFinal::DGAns_GetCCFPermission(int result, int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    OBJECT_DATA& o = gObj[index];
    int code = 6;
    if (result != 0)
        code = 3;
    else if (o.SurvivalMoveMark == 255 && WindowOpen(o))
        code = GetTickCount() - o.SurvivalPermissionTick < kPermissionWindowMs ? 0 : 4;
    if (code != 0)
    {
        SendEntryAnswer(index, 3);
        gLog.LogAdd("[Chaos Castle Survival][DGAns_GetCCFPermission] ACC:%s, NAME:%s byCCF_Enter_Result:%d ",
                    o.AccountID, o.Name, code);
        if (o.lpUserData != nullptr)
            o.lpUserData->BattleCoreWindow = 0;
        o.SurvivalMoveMark = 0;
        return;
    }
    if (const int r = gObj_EnterChaosCastleFinal(index); r != 0)
        gLog.LogAdd("[CGReqCCF_EnterCheck][CGReqEnterChaosCastleFinal] ACC :%s , NAME :%s return :%d ", o.AccountID,
                    o.Name, r);
}

void ChaosCastleFinal::CGReqCCF_Position(int index)
{
    if (!gObjIsUserIndex(index) || !chaos_arena::IsPlayingOn(gObj[index], CCF_MAP))
        return;
    OBJECT_DATA& o = gObj[index];
    if (chaos_arena::MoveObjectTo(index, CCF_MAP, o.X, o.Y) != 0)
        o.SurvivalPushTick = GetTickCount();
}

void ChaosCastleFinal::CGReq_CCF_Ranking(const uint8_t* frame, int size, int index)
{
    if (size < 5)
    {
        gLog.LogAdd("[Chaos Castle Survival] ranking request of %d bytes refused (5 expected)", size);
        return;
    }
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || !gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (!WindowOpen(o) || o.MapNumber != CCF_ENTRY_MAP)
        return;
    if (GetTournamentDayType() == 0)
    {
        const uint8_t status[7] = {0xC2, 0x00, 0x07, 0xAF, 0x07, 0x02, 0x00};
        ClientPacketSend(index, status, sizeof(status));
    }
    if (RankingLoaded != 0)
        return Send_RangkingInfo(frame[4], index);
    GD_Load_CCF_RankingList(GetTournamentDayType());
    const uint8_t loading[7] = {0xC2, 0x00, 0x07, 0xAF, 0x07, 0x03, 0x00};
    ClientPacketSend(index, loading, sizeof(loading));
    gLog.LogAdd("[Chaos Castle Survival][CGReq_CCF_Ranking] GD_Load_CCF_RankingList Send ");
}

void ChaosCastleFinal::CCF_Start_Fail_So_RollBack()
{
    const int fee = FeeOf(GetTournamentDayType());
    for (const ChaosCastleUserSlot& slot : arena_.Users)
    {
        if (!gObjIsUserIndex(slot.Index) || !chaos_arena::IsPlayingOn(gObj[slot.Index], CCF_MAP))
            continue;
        chaos_arena::AddMoney(slot.Index, fee);
        gObjMoveGate(slot.Index, kLeaveGate);
        gLog.LogAdd("[Chaos Castle Survival][CCF_Start_Fail_So_RollBack] INDEX: %d ", slot.Index);
        Notice(slot.Index, 592);
    }
}

void ChaosCastleFinal::StartBattle()
{
    arena_.RemainMs = Duration * 60000;
    chaos_arena::NoticeToArenaUsers(arena_, 0, chaos_arena::Text(591));
    chaos_arena::ClearSafeZone(CCF_MAP);
    chaos_arena::SendSafeZoneAttr(CCF_MAP, false, true);
    arena_.BattleStarted = 1;
    RenewSent = 0;
    arena_.UsersAtStart = arena_.CurUsers = std::max(GetCurPlayUser(), 0);
    SetMonsters();
    SetMonsterDropItems(GetTournamentDayType());
    chaos_arena::SendCastleState(arena_, 5);
    gLog.LogAdd("[Chaos Castle Survival] Started. (UserCount:%d)", arena_.UsersAtStart);
}

void ChaosCastleFinal::SetMonsters()
{
    chaos_arena::PlaceMonsters(arena_, Spots.data(), SpotCount, CHAOS_ARENA_MONSTERS - GetCurPlayUser(),
                               [](int map) { return map == CCF_MAP; },
                               [](int index) { gLog.LogAdd("gObjAddMonster return %d", index); });
}

void ChaosCastleFinal::SetMonsterDropItems(int dayType)
{
    if (dayType < 1 || dayType > 3)
        return;
    chaos_arena::GiveRewardItems(arena_, std::vector<int>(kBoxesPerGame, kBoxes[dayType - 1]), [](int index, int code) {
        gLog.LogAdd("[Chaos Castle Survival] Set Monster Drop Item (%d)(Item:%s)", index, ItemAttribute[code].Name);
    });
    gLog.LogAdd("[Chaos Castle Survival] Set Monster Drop Item Count (%d)",
                static_cast<int>(arena_.RewardItems.size()));
}

void ChaosCastleFinal::SearchCCFNDropMonsterItem(int monsterIndex, int killerIndex)
{
    if (arena_.State != CC_STATE_PLAYING || !gObjIndexInRange(monsterIndex) || !gObjIsUserIndex(killerIndex))
        return;
    std::lock_guard<std::mutex> guard(arena_.Lock);
    const auto it = arena_.RewardItems.find(monsterIndex);
    if (it == arena_.RewardItems.end())
        return;
    const int f = platform::rand() % 100;
    const int k = m_byBoxDropCnt + 1;
    gLog.LogAdd("[Chaos Castle Survival][SearchCCFNDropMonsterItem] BoxCount :%d, Random %d ", m_byBoxDropCnt, f);
    const bool inBand = k == 1 ? f < BoxRates[0] : (k <= kBoxesPerGame && BoxRates[k - 2] < f && f < BoxRates[k - 1]);
    if (!inBand)
        return;
    const OBJECT_DATA& killer = gObj[killerIndex];
    ItemCreate(killerIndex, killer.MapNumber, static_cast<uint8_t>(killer.X), static_cast<uint8_t>(killer.Y),
               it->second, 0, 0, 0, 0, 0, static_cast<int16_t>(killerIndex), 0, 0, 0, nullptr, 0);
    ++m_byBoxDropCnt;
    gLog.LogAdd("[Chaos Castle Survival] Monster Dropped ChaosCastleFinal Item To [%s][%s] (%d)(Item:%s)",
                killer.AccountID, killer.Name, m_byBoxDropCnt, ItemAttribute[it->second].Name);
}

void ChaosCastleFinal::PlayStep()
{
    chaos_arena::KillFallenUsers(arena_);
    CheckUserFall();
    chaos_arena::PullInObjects(arena_, tables_, arena_.FallingApplied, false, false);
    arena_.FallingWanted = chaos_arena::FallingStepFor(chaos_arena::LiveMonsters(arena_) + GetCurPlayUser());
    if (const int state = chaos_arena::StateOfStep(arena_.FallingWanted); state != 0)
        chaos_arena::SendCastleState(arena_, state);
    if (arena_.FallingWanted != arena_.FallingApplied)
    {
        arena_.FallingApplied = arena_.FallingWanted;
        chaos_arena::SetFallingZone(CCF_MAP, arena_.FallingApplied);
        chaos_arena::PullInObjects(arena_, tables_, arena_.FallingApplied, true, true);
    }
    const int users = GetCurPlayUser();
    if (users <= 0)
        return EndGame(false, "[CCS2]");
    if (users == 1 && chaos_arena::LiveMonsters(arena_) == 0)
        return EndGame(false, "[CCS1]");
    chaos_arena::SendCastleState(arena_, 6);
}

void ChaosCastleFinal::CheckUserFall()
{
    chaos_arena::CheckUserFall(arena_, [this](OBJECT_DATA& o) {
        gLog.LogAdd("[Chaos Castle Survival] [%s][%s] User Dead In Chaos Castle : Fall from Castle (X:%d, Y:%d)",
                    o.AccountID, o.Name, o.X.Value(), o.Y.Value());
        SendDeadUserResult(o.m_Index);
    });
}

int ChaosCastleFinal::SearchWinner()
{
    int best = -1;
    int alive = 0;
    for (const ChaosCastleUserSlot& slot : arena_.Users)
    {
        if (!gObjIsUserIndex(slot.Index) || slot.Dead != 0 || !chaos_arena::IsPlayingOn(gObj[slot.Index], CCF_MAP))
            continue;
        ++alive;
        const OBJECT_DATA& o = gObj[slot.Index];
        if (best < 0)
        {
            best = slot.Index;
            continue;
        }
        const OBJECT_DATA& b = gObj[best];
        const int total = o.Level + o.mLevel;
        const int bestTotal = b.Level + b.mLevel;
        if (Score(o) > Score(b) || (Score(o) == Score(b) && (total < bestTotal ||
                                                            (total == bestTotal && o.mlExperience < b.mlExperience))))
            best = slot.Index;
    }
    if (best >= 0 && Score(gObj[best]) == 0 && (alive != 1 || chaos_arena::LiveMonsters(arena_) != 0))
        return -1;
    return best;
}

void ChaosCastleFinal::EndGame(bool timeOut, const char* tag)
{
    const int left = arena_.MonstersLeft.load();
    if (timeOut)
        gLog.LogAdd("[Chaos Castle Survival] is Over : TIME-OUT (Left User:%d, Monster:%d)", GetCurPlayUser(), left);
    int winner = -1;
    if (chaos_arena::LiveMonsters(arena_) > 0)
    {
        if (!timeOut)
            gLog.LogAdd("[Chaos Castle Survival][CCS2] Has No Winner : Monster Left (%d)", left);
        else if (arena_.CurUsers != 1)
            gLog.LogAdd("[Chaos Castle Survival][CCS4]  Has No Winner : Monster Left (%d)", left);
        else
            chaos_arena::ForEachListedMonster(arena_, [](OBJECT_DATA& m) {
                if (m.Life > 0 && m.MapNumber == CCF_MAP)
                    gLog.LogAdd("[Chaos Castle Survival][Bug Tracker] Left Monster AttrInfo %d/%d", m.X.Value(),
                                m.Y.Value());
            });
    }
    else
    {
        winner = SearchWinner();
        if (winner < 0)
        {
            gLog.LogAdd("[Chaos Castle Survival]%s Has No Winner.", tag);
        }
        else
        {
            const OBJECT_DATA& w = gObj[winner];
            gLog.LogAdd("[Chaos Castle Survival]%s [%s][%s][%s][ServerCode: %d] is Winner. [CharInfoSave : Class=%d, "
                        "Level=%d, LvPoint=%d, Exp=%u, Str=%d, Dex=%d, Vit=%d, Energy=%d, LeaderShip=%d, Map=%d, "
                        "Pk=%d]",
                        tag, w.AccountID, w.Name, HomeName(w), gConfigread.ServerCode, w.Class, w.Level, w.LevelUpPoint,
                        w.Experience, w.Strength, w.Dexterity, w.Vitality, w.Energy, w.Leadership, w.MapNumber.Value(),
                        w.PkLevel);
            SendWinResult(winner);
            GDReqSetCCFWinerInformation(winner, GetTournamentDayType(), 1);
        }
    }
    SendAllLoserFailMessage(winner);
    SetState(CC_STATE_PLAYEND, timeOut);
}

void ChaosCastleFinal::SendResult(int index, int points, int message, int result, const char* log)
{
    OBJECT_DATA& o = gObj[index];
    if (!HoldsSlot(o))
        return;
    ChaosCastleUserSlot& slot = arena_.Users[o.SurvivalSlot];
    if (slot.ResultGiven != 0)
        return;
    slot.ResultGiven = 1;
    const int dayType = GetTournamentDayType();
    GD_Req_Save_CCF_Result(index, points, dayType);
    Notice(index, message);
    GameResult r{};
    r.h.set(0xAF, 0x09, sizeof(r));
    r.dayType = dayType;
    r.result = result;
    r.points = points;
    r.monsterKills = o.ChaosCastleMonsterKills;
    r.userKills = o.ChaosCastleUserKills;
    ClientPacketSend(index, &r, sizeof(r));
    if (log != nullptr)
        gLog.LogAdd(log, o.Name, HomeName(o), gConfigread.ServerCode, o.ChaosCastleMonsterKills, o.ChaosCastleUserKills,
                    points);
}

void ChaosCastleFinal::SendWinResult(int index)
{
    SendResult(index, Score(gObj[index]) + 3, 558, 1,
               "[Chaos Castle Survival][GAME-RESULT][WIN-CASE] NAME:[%s] UBFNAME:[%s] SERVERCODE:[%d],MOBKILL:[%d],"
               "USERKILL:[%d],POINT:[%d]");
}

void ChaosCastleFinal::SendAllLoserFailMessage(int winner)
{
    if (winner != -1 && !gObjIsUserIndex(winner))
    {
        gLog.LogAdd("[Chaos Castle Survival][SendAllLoserFailMessage] return ERROR iWinnerIndex : %d", winner);
        return;
    }
    for (const ChaosCastleUserSlot& slot : arena_.Users)
        if (gObjIsUserIndex(slot.Index) && slot.Index != winner && gObj[slot.Index].Connected == PLAYER_PLAYING)
            SendResult(slot.Index, Score(gObj[slot.Index]), 557, 2,
                       "[Chaos Castle Survival][GAME-RESULT][FAIL-CASE] NAME:[%s] UBFNAME:[%s] SERVERCODE:[%d],"
                       "MOBKILL:[%d],USERKILL:[%d],POINT:[%d]");
}

void ChaosCastleFinal::SendDeadUserResult(int index)
{
    if (!gObjIsUserIndex(index) || !HoldsSlot(gObj[index]))
        return;
    const OBJECT_DATA& o = gObj[index];
    const int points = Score(o);
    SendResult(index, points, 559, 2, nullptr);
    gLog.LogAdd("[Chaos Castle Survival][GAME-RESULT] NAME:[%s],MOBKILL:[%d],USERKILL:[%d],POINT[%d]", o.Name,
                o.ChaosCastleMonsterKills, o.ChaosCastleUserKills, points);
}

void ChaosCastleFinal::GD_Req_Save_CCF_Result(int index, int points, int dayType)
{
    if (!gObjIndexInRange(index))
        return gLog.LogAdd("[Chaos Castle Survival][GD_Req_Save_CCF_Result] CHECK_LIMIT index: %d", index);
    if (!gObjIsConnected(index))
        return gLog.LogAdd("[Chaos Castle Survival][GD_Req_Save_CCF_Result] gObjIsConnected is NOT index: %d", index);
    if (gObj[index].Type != OBJ_USER)
        return gLog.LogAdd("[Chaos Castle Survival][GD_Req_Save_CCF_Result] index is NOT USER: %d", index);
    if (points < 0)
        return gLog.LogAdd("[Chaos Castle Survival][GD_Req_Save_CCF_Result] index: %d, Under Zero Point: %d", index,
                           points);
    if (points > 200)
        return gLog.LogAdd("[Chaos Castle Survival][GD_Req_Save_CCF_Result] index: %d, Over 200 Point: %d", index,
                           points);
    const OBJECT_DATA& o = gObj[index];
    ResultSave f{};
    f.h.set(0xF9, 0xA1, sizeof(f));
    std::memcpy(f.name, o.Name, sizeof(f.name));
    f.points = points;
    f.characterClass = o.Class;
    f.level = o.Level;
    f.experience = o.Experience;
    f.dayType = static_cast<uint8_t>(dayType == 0 ? GetTournamentDayType() : dayType);
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void ChaosCastleFinal::BlowObjects(int map, int x, int y)
{
    if (map != CCF_MAP)
        return;
    chaos_arena::BlowObjects(arena_, x, y, [](const OBJECT_DATA& o) {
        gLog.LogAdd("[Chaos Castle Survival] [%s][%s] User Dead In Chaos Castle : Fall from Castle (X:%d, Y:%d)",
                    o.AccountID, o.Name, o.X.Value(), o.Y.Value());
    });
}

void ChaosCastleFinal::RemoveMonster(int monsterIndex)
{
    for (auto& entry : arena_.Monsters)
    {
        int expected = monsterIndex;
        if (entry.compare_exchange_strong(expected, -1))
            break;
    }
    chaos_arena::LowerMonstersLeft(arena_);
}

void ChaosCastleFinal::AddMonsterKill(int index)
{
    if (gObjIsUserIndex(index))
        ++gObj[index].ChaosCastleMonsterKills;
}

void ChaosCastleFinal::AddUserKill(int index)
{
    if (gObjIsUserIndex(index))
        ++gObj[index].ChaosCastleUserKills;
}

void ChaosCastleFinal::SetUserDead(int index)
{
    if (gObjIsUserIndex(index) && HoldsSlot(gObj[index]))
        arena_.Users[gObj[index].SurvivalSlot].Dead = 1;
}

void ChaosCastleFinal::OnRewardItemPickedUp(int index, int itemCode, int position)
{
    if (std::find(std::begin(kBoxes), std::end(kBoxes), itemCode) == std::end(kBoxes) || !gObjIsUserIndex(index))
        return;
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 0);
    GDReqSetCCFWinerInformation(index, GetTournamentDayType(), 0);
}

void ChaosCastleFinal::GDReqSetCCFWinerInformation(int index, int dayType, int rewardType)
{
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[UBF][ChaosCastleFinal][GDReqSetCCFWinerInformation]ACC:%s , NAME :%s,Real NAME :%s, CCFType:%d, "
                "RewardType:%d",
                o.AccountID, o.Name, HomeName(o), dayType, rewardType);
    WinnerRegistration f{};
    f.h.set(0xF9, 0xB0, sizeof(f));
    std::memcpy(f.name, o.Name, 10);
    f.dayType = static_cast<uint8_t>(dayType);
    f.rewardType = static_cast<uint8_t>(rewardType);
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void ChaosCastleFinalOnMonsterDies(Death& death)
{
    constexpr int kSurvivalMap = 97;
    OBJECT_DATA& v = death.victim;
    if (v.MapNumber != kSurvivalMap)
        return;
    if (platform::rand() % 100 < 50)
        g_ChaosCastleFinal.BlowObjects(v.MapNumber, v.X, v.Y);
    g_ChaosCastleFinal.RemoveMonster(v.m_Index);
    const int top = gObjMonsterGetTopHitDamageUser(&v);
    if (gObjIndexInRange(top) && gObj[top].MapNumber == kSurvivalMap && gObj[top].Type == OBJ_USER &&
        gObj[top].Connected == PLAYER_PLAYING)
        g_ChaosCastleFinal.AddMonsterKill(top);
}

std::optional<EventSaysYes> ChaosCastleFinalBattleRuns(int map)
{
    return YesWhen(map == 97 && g_ChaosCastleFinal.GetCurrentState() == 2);
}

std::optional<EventSaysYes> ChaosCastleFinalKeepsPositions(int map)
{
    return YesWhen(map == 97 && gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD &&
                   g_ChaosCastleFinal.GetCurrentState() == 2);
}

void ChaosCastleFinalOnPlayerDies(Death& death)
{
    constexpr int kSurvivalMap = 97;
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    if (v.MapNumber != kSurvivalMap)
        return;
    g_ChaosCastleFinal.SetUserDead(v.m_Index);
    if (k.MapNumber == kSurvivalMap && a.Type == OBJ_USER && a.Connected == PLAYER_PLAYING &&
        gObjIsUserNotClosing(a.m_Index))
        g_ChaosCastleFinal.AddUserKill(k.m_Index);
    g_ChaosCastleFinal.SendDeadUserResult(v.m_Index);
    gLog.LogAdd("[Chaos Castle Survival] [%s][%s] User Dead In Chaos Castle Survival : Killed by [%s][%s]",
                v.AccountID, v.Name, k.AccountID, k.Name);
    gLog.LogAdd("[Chaos Castle Survival] [gObjLifeCheck] NAME :%s, Index :%d ", v.Name, v.m_Index);
}
