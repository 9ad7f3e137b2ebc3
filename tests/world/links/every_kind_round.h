#pragma once
// Players who save every kind the world server keeps for the storage services, round after round: each one's
// warehouse, inventory and play time, then his character with every feature's record and his gens records; after
// them every tenth pair trades zen and a sword (their joint save). A hundred user slots carry the players in turn:
// before his saves a slot takes the player's name and his state in that round, which the save routines build his
// saves from. The save-bound test and the save-queue benchmark share them. World lock.
#include "tests/world/links/feature_records.h"
#include "world/data/object_table.h"
#include "world/economy/play_time_event.h"
#include "world/objects/object_life_cycle.h"
#include "world/wire/links/character_save.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/warehouse_requests.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace every_kind
{
constexpr int kSlots = 100;
constexpr int kPairEvery = 10; // players 0 and 1, 10 and 11, ... trade
constexpr int kSwordAt = 12;   // the bag position of a pair's sword
constexpr int kPairZen = 50000;

inline int Index(int slot)
{
    return ObjectFirstUserIndex() + slot;
}
inline std::string Name(int player)
{
    return "p" + std::to_string(10000 + player);
}
inline bool Trades(int player)
{
    return player % kPairEvery < 2;
}
inline uint64_t SwordSerial(int player)
{
    return 0x50000 + static_cast<uint64_t>(player / kPairEvery);
}
// A pair's zen and sword after the trades of `trades` rounds: each moves 1,000 zen more from the first to the
// second, and the sword to the other one.
inline int PairZen(int player, int trades)
{
    return player % kPairEvery == 0 ? kPairZen - 1000 * trades : 1000 * trades;
}
inline bool HoldsTheSword(int player, int trades)
{
    return (player % kPairEvery == 0) == (trades % 2 == 0);
}

// The slots in the game (an object table of at least kSlots players, the features on); false when one is refused.
inline bool EnterSlots()
{
    for (int slot = 0; slot < kSlots; ++slot)
        if (gObjAdd(40 + Index(slot), "10.0.0.9", Index(slot)) != Index(slot))
            return false;
    return true;
}

// The slot takes the player as he is in the round, before the pairs' trades or after them.
inline OBJECT_DATA& Become(int player, int round, bool traded)
{
    OBJECT_DATA& o = gObj[Index(player % kSlots)];
    std::memset(o.AccountID, 0, sizeof(o.AccountID));
    std::memset(o.Name, 0, sizeof(o.Name));
    std::strcpy(o.AccountID, ("a" + std::to_string(10000 + player)).c_str());
    std::strcpy(o.Name, Name(player).c_str());
    o.Type = OBJ_USER;
    o.Connected = PLAYER_PLAYING;
    o.MapNumber = feature_records::kRecordedMap;
    feature_records::EverythingToSave(o, 0x100000 + 2 * static_cast<uint64_t>(player));
    o.WarehouseSave = 1;
    o.PlayTimeLoaded = 1;
    USER_DATA& u = *o.lpUserData;
    u.GensInfluence = 1 + player % 2;
    u.GensKillListLoaded = 1;
    // Something of each record changes every round.
    o.X = static_cast<int16_t>(120 + round);
    o.pInventory[40].m_PetLevel = round;
    o.QuestMonsterKill.Slot[0][1] = round;
    o.EnterCount.BloodCastle = static_cast<uint8_t>(round);
    o.WarehouseMoney = round;
    o.PlayTime = static_cast<uint32_t>(round * 600);
    u.ContributePoint = round;
    u.Hunting.Today[0].Second = round;
    o.Money = round * 1000 + player;
    o.pInventory[kSwordAt].Clear();
    if (Trades(player))
    {
        const int trades = traded ? round : round - 1;
        o.Money = PairZen(player, trades);
        if (HoldsTheSword(player, trades))
        {
            CItem& sword = o.pInventory[kSwordAt];
            sword.m_Code = 0;
            sword.m_Serial = SwordSerial(player);
            sword.m_Durability = 20;
        }
    }
    return o;
}

// A player's periodic saves: his warehouse, inventory and play time, then his character with every feature.
inline void SaveEveryKind(OBJECT_DATA& o)
{
    GDSetWarehouseList(o.m_Index);
    GDInventorySaveSend(&o);
    g_PlayTimeEvent.GDReqSavePlayTime(o.m_Index);
    GJSetCharacterInfo(&o, o.m_Index, 0);
}

// One round of the players: their periodic saves, then the pairs' trades.
inline void Round(int players, int round)
{
    for (int p = 0; p < players; ++p)
        SaveEveryKind(Become(p, round, false));
    for (int p = 0; p + 1 < players; p += kPairEvery)
    {
        OBJECT_DATA& a = Become(p, round, true);
        OBJECT_DATA& b = Become(p + 1, round, true);
        GJSetCharacterPairInfo(a, b);
    }
}
} // namespace every_kind
