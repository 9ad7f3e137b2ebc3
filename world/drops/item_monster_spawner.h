#pragma once
// The item monster spawner (Items\\ItemMonsterSpawner.xml): some items, dropped from the inventory, are used up
// and raise a private hunting spot of monsters around the user for a number of minutes.
#include "world/objects/object_ref.h"

#include <cstdint>
#include <string>
#include <vector>

struct SPAWNER_ITEM
{
    int16_t ItemIndex = -1;
    int16_t ItemCat = -1;
    int16_t MonsterID = -1;
    int16_t Count = -1;
    int16_t Duration = -1; // minutes
    bool Private = false;  // only the owner may attack the spot's monsters
    bool Party = false;    // with Private: the owner's party too
    bool Guild = false;    // with Private: the owner's guild too

    int Code() const { return ItemCat * 512 + ItemIndex; }
};

struct SPAWN_SPOT
{
    std::string OwnerName; // empty: a free spot
    std::vector<ObjectRef> Monsters; // a monster the spot raised, while its slot still holds it
    int32_t ItemCode = -1;
    uint32_t ExpireTick = 0;
};

class ItemMonsterSpawner
{
public:
    // The one spawner, created empty on first use.
    static ItemMonsterSpawner& GetInstance();

    // Replaces the item list from data folder + "Items\\ItemMonsterSpawner.xml"; live spots stay.
    void LoadData();
    // The first item of the code; none while the file is not loaded.
    const SPAWNER_ITEM* FindItem(int itemCode) const;
    // Raises the spot of the item around the user; false when no item matches or not one monster could be raised.
    bool CreateSpot(int userIndex, int itemCode);
    // Ends the spots whose time is over (game timer 1004, every 100 ms).
    void ExpireSpots();
    bool IsSpotMonster(int index) const;
    // True when the attack on a spot monster must be refused (the attacker gets a notice).
    bool CheckPrivateAttack(int attacker, int target) const;

    const std::vector<SPAWN_SPOT>& Spots() const { return spots_; }
    const std::vector<SPAWNER_ITEM>& Items() const { return items_; }
    bool Loaded() const { return loaded_; }
    // Tests only: forgets every spot and item.
    void ResetForTest();

private:
    ItemMonsterSpawner() = default;

    // Up to Count monsters of the class on the owner's cell or the ones beside it, into the spot's list.
    void SpawnMonsters(const SPAWNER_ITEM& item, const OBJECT_DATA& owner, SPAWN_SPOT& spot);
    // The spot whose monsters hold the index, or null.
    const SPAWN_SPOT* SpotOf(int index) const;

    std::vector<SPAWN_SPOT> spots_;
    std::vector<SPAWNER_ITEM> items_;
    bool loaded_ = false;
};
