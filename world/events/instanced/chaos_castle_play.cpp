// Inside a chaos castle: entry, the battle start with its monsters and reward items, the play step with the
// collapsing floor and the knock-back, and the death hooks.
#include "world/events/instanced/chaos_castle.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/economy/personal_store.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/social/guild_class.h"
#include "world/objects/map.h"
#include "world/wire/client/party.h"
#include "world/data/moments.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/experience.h"
#include "world/data/value_ranges.h"
#include "world/quests/quest_exp_prog_mng.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kArmourTicket = ItemCode(13, 29);
constexpr int kTicketWithUses = ItemCode(13, 121);
constexpr int kRewardJewel = ItemCode(14, 13);
constexpr int kRewardJewelSecond = ItemCode(14, 14);
constexpr int kBattlefieldBox = ItemCode(14, 261);

constexpr int kRidingPets[] = {ItemCode(13, 2), ItemCode(13, 3), ItemCode(13, 37)};
constexpr int kPetPosition = 8;

bool BarredRing(int code)
{
    const int index = code - ItemCode(13, 0);
    return code >= ItemCode(13, 0) && code < ItemCode(14, 0) &&
           (index == 10 || (index >= 39 && index <= 42) || index == 68 || (index >= 76 && index <= 78) ||
            index == 122 || (index >= 163 && index <= 166));
}

bool EntryRefusedFromMap(int map)
{
    return map == 9 || (map >= 11 && map <= 23) || map == 32 || (map >= 45 && map <= 50) || map == 52 ||
           map == 53 || (map >= 69 && map <= 72) || (map >= 82 && map <= 90) || map == 97;
}

int PartyOrOwnPk(const OBJECT_DATA& o)
{
    return gParty.IsParty(o.PartyNumber) ? gParty.GetPartyPkLevel(o.PartyNumber) : o.PkLevel;
}

void SendEntryResult(int index, int result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xAF, 0x01, static_cast<uint8_t>(result)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void Notice(int index, int number, std::initializer_list<std::string_view> values = {})
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%.255s", chaos_arena::Text(number, values).c_str());
}

bool ValidCastle(int castle)
{
    return castle >= 0 && castle < CHAOS_CASTLE_COUNT;
}

bool HoldsSlot(const OBJECT_DATA& o)
{
    return o.ChaosCastleIndex < CHAOS_CASTLE_COUNT && o.ChaosCastleSlot < CHAOS_ARENA_USERS;
}
}

int CChaosCastle::AddUser(int castle, int index)
{
    if (!ValidCastle(castle) || !gObjIsUserIndex(index))
        return -1;
    ChaosCastleData& c = castles_[castle];
    for (int slot = 0; slot < CHAOS_ARENA_USERS; ++slot)
    {
        ChaosCastleUserSlot& s = c.Users[slot];
        if (s.Index == index)
            return slot;
        if (s.Index != -1)
            continue;
        s = ChaosCastleUserSlot{index, 0, 0};
        c.CurUsers = std::min(c.CurUsers + 1, CHAOS_ARENA_USERS);
        return slot;
    }
    return -1;
}

void CChaosCastle::RemoveUser(int castle, int index)
{
    if (!ValidCastle(castle) || !gObjIsUserIndex(index))
        return;
    ChaosCastleData& c = castles_[castle];
    for (ChaosCastleUserSlot& s : c.Users)
        if (s.Index == index)
        {
            s = ChaosCastleUserSlot{};
            c.CurUsers = std::max(c.CurUsers - 1, 0);
            return;
        }
}

void CChaosCastle::CGChaosCastleEntryRecv(const uint8_t* frame, int size, int index)
{
    if (size < 6)
    {
        gLog.LogAdd("[Chaos Castle] entry request of %d bytes refused (6 expected)", size);
        return;
    }
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("return %s %d", "protocol", __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.EventMapPoints > 0)
        o.EventMapPoints = 0;
    if (o.Type != OBJ_USER || o.Connected <= PLAYER_LOGGED)
        return;
    if (EntryRefusedFromMap(o.MapNumber))
        return Notice(index, 118);
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
        return;
    if (o.m_IfState.use != 0 && o.m_IfState.type != 12)
        return;
    if (o.lpUserData != nullptr && o.lpUserData->PartyMatchingRegistered != 0)
    {
        const uint8_t leave[8] = {0xC1, 0x08, 0xEF, 0x09, 0xFF, 0xFF, 0xFF, 0xFF};
        ClientPacketSend(index, leave, sizeof(leave));
    }
    const bool inParty = gParty.IsParty(o.PartyNumber);
    if (!gConfigread.DisablePenalty && PartyOrOwnPk(o) > 5)
        return Notice(index, 119);
    if (o.DuelPartner >= 0)
        return Notice(index, 120);
    if (o.lpUserData != nullptr && o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->WarState != 0)
        return Notice(index, 121);
    if (o.pInventory == nullptr)
        return;
    const int pet = o.pInventory[kPetPosition].m_Code;
    if (std::find(std::begin(kRidingPets), std::end(kRidingPets), pet) != std::end(kRidingPets))
        return Notice(index, 122);
    if ((inParty && PartyOrOwnPk(o) >= 5) || (!inParty && o.PkLevel >= 4))
        return SendEntryResult(index, 8);
    const int castle = GetCastleIndexByUserLevel(index, o.Class);
    if (castle < 0)
        return SendEntryResult(index, 1);
    const int position = frame[5];
    if (position >= INVENTORY_SIZE)
        return SendEntryResult(index, 1);
    CItem& ticket = o.pInventory[position];
    const bool armour = ticket.m_Code == kArmourTicket;
    if (!armour && !(ticket.m_Code == kTicketWithUses && ticket.m_Durability > 0))
        return SendEntryResult(index, 1);
    if (BarredRing(o.pInventory[10].m_Code) || BarredRing(o.pInventory[11].m_Code))
        return Notice(index, 123);
    ChaosCastleData& c = castles_[castle];
    if (c.EntryOpen == 0)
        return SendEntryResult(index, 2);
    if (o.EnterCount.Loaded == 0)
    {
        g_EventMapPointIntegration.Get_EventMapEnterCount(index);
        return SendEntryResult(index, 10);
    }
    if (g_EventMapPointIntegration.LimitApplies(EVENT_MAP_CHAOS_CASTLE) &&
        o.EnterCount.ChaosCastle >= g_EventMapPointIntegration.ChaosCastle.Limit)
    {
        gLog.LogAdd("[ChaosCastle] [%s][%s]  EnterLimit Over [%d][%d], Count:[%d]", o.AccountID, o.Name, o.Class,
                    o.Level, o.EnterCount.ChaosCastle);
        return SendEntryResult(index, 11);
    }
    const int fee = kChaosCastleTable[castle].fee;
    if (o.Money < fee)
        return SendEntryResult(index, 7);
    const int slot = AddUser(castle, index);
    if (slot < 0)
        return SendEntryResult(index, 5);
    if (o.Money < fee)
    {
        RemoveUser(castle, index);
        return SendEntryResult(index, 5);
    }
    o.Money -= fee;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    const long long serial = static_cast<long long>(ticket.m_Serial);
    if (armour || ticket.m_Durability <= 1.0f)
    {
        gObjInventoryDeleteItem(index, position);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
    }
    else
    {
        ticket.m_Durability -= 1.0f;
        GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(ticket.m_Durability));
    }
    SendEntryResult(index, 0);
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.m_IfState.type = 0;
    o.ChaosCastleIndex = static_cast<uint8_t>(castle);
    o.ChaosCastleSlot = static_cast<uint8_t>(slot);
    if (o.PersonalShopOpen != 0)
        CPersonalStore::CloseShop(index);
    if (inParty)
        gMomentPartyLeaveAsked.Raise(nullptr, 0, index, false);
    if ((o.Class == 0 || o.Class == 2) && gObjIndexInRange(o.SummonIndex))
    {
        const uint8_t summon[5] = {0xC1, 0x05, 0xF3, 0x20, 0x00};
        ClientPacketSend(index, summon, sizeof(summon));
        gObjRemoveSummonedMonster(index);
    }
    Notice(index, 124, {std::to_string(castle + 1)});
    gObjMoveGate(index, kChaosCastleTable[castle].entryGate);
    gLog.LogAdd("[Chaos Castle] (%d) (Account:%s, Name:%s) Entered Chaos Castle (Guard Mail Set Serial:%lld)",
                castle + 1, o.AccountID, o.Name, serial);
}

void CChaosCastle::CGChaosCastlePositionRecv(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || GetCastleIndexByMap(o.MapNumber) < 0)
        return;
    if (chaos_arena::MoveObjectTo(index, o.MapNumber, o.X, o.Y) != 0)
        o.ChaosCastlePushTick = GetTickCount();
}

int CChaosCastle::GetMoveDistance(int castle, int spot) const
{
    if (!ValidCastle(castle) || spot < 0 || spot >= SpotCount[castle])
        return 0;
    return Spots[castle][spot].Distance;
}

float CChaosCastle::GetExperienceFactor(int index) const
{
    if (!gObjIndexInRange(index) || !ValidCastle(gObj[index].ChaosCastleIndex))
        return 1.0f;
    return castles_[gObj[index].ChaosCastleIndex].ExpMultiplier;
}

void CChaosCastle::StartBattle(int castle)
{
    ChaosCastleData& c = castles_[castle];
    c.RemainMs = Duration * 60000;
    chaos_arena::NoticeToArenaUsers(c, 0, chaos_arena::Text(127, {std::to_string(castle + 1)}));
    if (g_EventMapPointIntegration.Enable != 0)
        for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        {
            OBJECT_DATA& o = gObj[i];
            if (!chaos_arena::IsPlayingOn(o, c.Map))
                continue;
            g_EventMapPointIntegration.CountEntry(i, EVENT_MAP_CHAOS_CASTLE);
            gLog.LogAdd("[ChaosCastle][EnterCountLimit] Acc:%s, Name:%s, Class:%d, Zone:%d, cnt:%d", o.AccountID,
                        o.Name, o.Class, castle + 1, o.EnterCount.ChaosCastle);
        }
    chaos_arena::ClearSafeZone(c.Map);
    chaos_arena::SendSafeZoneAttr(c.Map, false, false);
    c.BattleStarted = 1;
    c.UsersAtStart = c.CurUsers = GetCurPlayUser(castle);
    SetMonsters(castle);
    SetMonsterRewardItems(castle);
    SendCastleState(castle, 5);
    gLog.LogAdd("[Chaos Castle] (%d) Chaos Castle Quest Start (UserCount:%d)", castle + 1, c.UsersAtStart);
}

void CChaosCastle::SetMonsters(int castle)
{
    ChaosCastleData& c = castles_[castle];
    // A spot on another castle's map, or on no castle map, is skipped.
    const int room = CHAOS_ARENA_MONSTERS - GetCurPlayUser(castle);
    chaos_arena::PlaceMonsters(c, Spots[castle].data(), SpotCount[castle], room,
                               [castle](int map) { return GetCastleIndexByMap(map) == castle; }, {});
    chaos_arena::ForEachListedMonster(c,
                                      [castle](OBJECT_DATA& m) { m.ChaosCastleIndex = static_cast<uint8_t>(castle); });
}

void CChaosCastle::SetMonsterRewardItems(int castle)
{
    std::vector<int> items;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        items.assign(kChaosCastleTable[castle].battlefieldBoxes, kBattlefieldBox);
    else
    {
        items.assign(kChaosCastleTable[castle].gracesRewarded, kRewardJewel);
        items.insert(items.end(), kChaosCastleTable[castle].spiritsRewarded, kRewardJewelSecond);
    }
    chaos_arena::GiveRewardItems(castles_[castle], items, {});
}

void CChaosCastle::DropMonsterRewardItem(int castle, int monsterIndex, int killerIndex)
{
    if (!ValidCastle(castle) || !gObjIsUserIndex(killerIndex))
        return;
    ChaosCastleData& c = castles_[castle];
    int code = -1;
    {
        std::lock_guard<std::mutex> guard(c.Lock);
        const auto it = c.RewardItems.find(monsterIndex);
        if (it == c.RewardItems.end())
            return;
        code = it->second;
    }
    const OBJECT_DATA& k = gObj[killerIndex];
    ItemCreate(killerIndex, k.MapNumber, static_cast<uint8_t>(k.X), static_cast<uint8_t>(k.Y), code, 0, 0, 0, 0, 0,
               static_cast<int16_t>(killerIndex), 0, 0, 0, nullptr, 0);
    gLog.LogAdd("[Chaos Castle] (%d) Monster Dropped ChaosCastle Item To [%s][%s] (Item:%s)", castle + 1,
                k.AccountID, k.Name, ItemAttribute[code].Name);
}

void CChaosCastle::PlayStep(int castle)
{
    ChaosCastleData& c = castles_[castle];
    chaos_arena::KillFallenUsers(c);
    CheckUserFall(castle);
    chaos_arena::PullInObjects(c, tables_, c.FallingApplied, false, false);
    {
        std::lock_guard<std::mutex> guard(c.Lock);
        CheckFallingStep(castle);
    }
    const int ended = CheckPlayEnded(castle);
    if (ended == 1 || ended == 2)
        EndGame(castle, false);
    else
        SendCastleState(castle, 6);
}

void CChaosCastle::CheckUserFall(int castle)
{
    chaos_arena::CheckUserFall(castles_[castle], [this, castle](OBJECT_DATA& o) {
        gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] User Dead In Chaos Castle : Fall from Castle (X:%d, Y:%d)",
                    castle + 1, o.AccountID, o.Name, o.X.Value(), o.Y.Value());
        RewardDeadUser(castle, o.m_Index);
    });
}

void CChaosCastle::CheckFallingStep(int castle)
{
    ChaosCastleData& c = castles_[castle];
    c.FallingWanted = chaos_arena::FallingStepFor(GetCurMonsterCount(castle) + GetCurPlayUser(castle));
    if (const int state = chaos_arena::StateOfStep(c.FallingWanted); state != 0)
        SendCastleState(castle, state);
    if (c.FallingWanted == c.FallingApplied)
        return;
    c.FallingApplied = c.FallingWanted;
    chaos_arena::SetFallingZone(c.Map, c.FallingApplied);
    chaos_arena::PullInObjects(c, tables_, c.FallingApplied, true, true);
}

int CChaosCastle::CheckPlayEnded(int castle)
{
    if (!ValidCastle(castle))
        return 0;
    const int users = GetCurPlayUser(castle);
    if (users <= 0)
        return 2;
    return users == 1 && GetCurMonsterCount(castle) == 0 ? 1 : 0;
}

void CChaosCastle::BlowObjects(int map, int x, int y)
{
    const int castle = GetCastleIndexByMap(map);
    if (!ValidCastle(castle))
        return;
    chaos_arena::BlowObjects(castles_[castle], x, y, [castle](const OBJECT_DATA& o) {
        gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] User Dead In Chaos Castle : Fall from Castle (X:%d, Y:%d)",
                    castle + 1, o.AccountID, o.Name, o.X.Value(), o.Y.Value());
    });
}

void CChaosCastle::DelMonsterFromList(int castle, int monsterIndex)
{
    if (!ValidCastle(castle))
        return;
    ChaosCastleData& c = castles_[castle];
    gLog.LogAdd("[Chaos Castle][Bug Tracer] MONSTER DEL (%d) Count(%d) : ENTER - Index(%d)", castle + 1,
                c.MonstersLeft.load(), monsterIndex);
    for (auto& entry : c.Monsters)
    {
        int expected = monsterIndex;
        if (entry.compare_exchange_strong(expected, -1))
            break;
    }
    chaos_arena::LowerMonstersLeft(c);
    gLog.LogAdd("[Chaos Castle][Bug Tracer] MONSTER DEL (%d) Count(%d) : OUT - Index(%d)", castle + 1,
                c.MonstersLeft.load(), monsterIndex);
}

int CChaosCastle::AddMonsterKill(int index)
{
    if (!gObjIsUserIndex(index))
        return 0;
    return ++gObj[index].ChaosCastleMonsterKills;
}

int CChaosCastle::AddUserKill(int index)
{
    if (!gObjIsUserIndex(index))
        return 0;
    return ++gObj[index].ChaosCastleUserKills;
}

void CChaosCastle::SetUserDead(int castle, int index)
{
    if (!ValidCastle(castle) || !gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    if (o.ChaosCastleIndex == castle && o.ChaosCastleSlot < CHAOS_ARENA_USERS &&
        castles_[castle].Users[o.ChaosCastleSlot].Index == index)
        castles_[castle].Users[o.ChaosCastleSlot].Dead = 1;
}

void CChaosCastle::OnRewardItemPickedUp(int index, int itemCode, int position)
{
    if (!gObjIsUserIndex(index) || !HoldsSlot(gObj[index]))
        return;
    if (itemCode != kBattlefieldBox && itemCode != ItemCode(14, 262))
        return;
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 0);
    GDReqSetUBFReward_CCBattle(index, 0);
}

std::optional<float> ChaosCastleKillExpFactor(const OBJECT_DATA& player)
{
    if (!IsChaosCastleMap(player.MapNumber))
        return std::nullopt;
    return g_ChaosCastle.GetExperienceFactor(player.m_Index);
}

std::optional<EventSaysYes> ChaosCastleBattleRuns(int map)
{
    return YesWhen(IsChaosCastleMap(map) &&
                   g_ChaosCastle.GetCastleState(CChaosCastle::GetCastleIndexByMap(map)) == CC_STATE_PLAYING);
}

void ChaosCastleOnMonsterDies(Death& death)
{
    constexpr int kQuestAskChaosCastleMonsterKill = 65;
    OBJECT_DATA& v = death.victim;
    if (!IsChaosCastleMap(v.MapNumber))
        return;
    const int castle = g_ChaosCastle.GetCastleIndexByMap(v.MapNumber);
    if (platform::rand() % 100 < 50)
        g_ChaosCastle.BlowObjects(v.MapNumber, v.X, v.Y);
    g_ChaosCastle.DelMonsterFromList(castle, v.m_Index);
    const int top = gObjMonsterGetTopHitDamageUser(&v);
    if (!gObjIndexInRange(top))
        return;
    OBJECT_DATA& dealer = gObj[top];
    if (!IsChaosCastleMap(dealer.MapNumber) || !(dealer.Type == OBJ_USER && dealer.Connected == PLAYER_PLAYING))
        return;
    const int kills = g_ChaosCastle.AddMonsterKill(dealer.m_Index);
    if (gObjIsMasterLevel(dealer))
    {
        const int32_t points = g_EventMapPointIntegration.ChaosCastleMonsterKillPoint;
        dealer.EventMapPoints += points;
        gLog.LogAdd("[EventMap_INTGRTN][CC][MobKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d", dealer.AccountID,
                    dealer.Name, dealer.EventMapPoints, points);
    }
    g_QuestExpProgMng.UpdateEventMapAsk(kQuestAskChaosCastleMonsterKill, &dealer, castle, kills);
}

void ChaosCastleOnPlayerDies(Death& death)
{
    constexpr int kQuestAskChaosCastlePlayerKill = 64;
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    if (!IsChaosCastleMap(v.MapNumber))
        return;
    const int castle = g_ChaosCastle.GetCastleIndexByMap(v.MapNumber);
    g_ChaosCastle.SetUserDead(castle, v.m_Index);
    if (k.Type == OBJ_USER && IsChaosCastleMap(k.MapNumber))
    {
        const int kills = g_ChaosCastle.AddUserKill(k.m_Index);
        if (a.Type == OBJ_USER && gObjIsMasterLevel(a))
        {
            const int32_t points = g_EventMapPointIntegration.ChaosCastlePlayerKillPoint;
            a.EventMapPoints += points;
            gLog.LogAdd("[EventMap_INTGRTN][CC][PCKill] ACC:%s, Name:%s ,AllPoint:%d , AddPoint :%d ",
                        a.AccountID, a.Name, a.EventMapPoints, points);
        }
        g_QuestExpProgMng.UpdateEventMapAsk(kQuestAskChaosCastlePlayerKill, &a, castle, kills);
    }
    g_ChaosCastle.RewardDeadUser(castle, v.m_Index);
    gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] User Dead In Chaos Castle : Killed by [%s][%s]", castle + 1,
                v.AccountID, v.Name, k.AccountID, k.Name);
}

std::optional<int> ChaosCastleRoamDistance(OBJECT_DATA& obj)
{
    const int map = obj.MapNumber;
    if ((map < 18 || map > 23) && map != 53)
        return std::nullopt;
    const int level = map == 53 ? 6 : map - 18;
    if (obj.PosNum < 0 || obj.PosNum > 99)
        return 0;
    return g_ChaosCastle.GetMoveDistance(level, obj.PosNum);
}
