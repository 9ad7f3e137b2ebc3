#pragma once
// The item-monster spawner (Items\\ItemMonsterSpawner.xml).
// TODO(build): the loaders below are empty until the drops and item bags are built.

struct SPAWNER_ITEM;

class ItemMonsterSpawner
{
public:
    virtual ~ItemMonsterSpawner() = default;

    // the one spawner, created empty
    static ItemMonsterSpawner& GetInstance();
    // data folder + "Items\\ItemMonsterSpawner.xml"
    void LoadData();
    // true when the class is listed as spawned from an item
    bool IsSpawnedClass(int monsterClass) const;
    // true when such a monster belongs to another user and the attacker may not touch it
    bool IsAttackBlocked(int attacker, int target) const;
    // The first item of the code; none while the file is not loaded.
    const SPAWNER_ITEM* FindItem(int itemCode) const;
    // Raises the spot of the item around the user; false when no item matches or not one monster could be raised.
    bool CreateSpot(int userIndex, int itemCode);
};
