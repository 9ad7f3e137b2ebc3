#pragma once
// The item-monster spawner (Items\\ItemMonsterSpawner.xml).
// TODO(build): the loaders below are empty until the drops and item bags are built.

class ItemMonsterSpawner
{
public:
    virtual ~ItemMonsterSpawner() = default;

    // the one spawner, created empty
    static ItemMonsterSpawner& GetInstance();
    // data folder + "Items\\ItemMonsterSpawner.xml"
    void LoadData();
    // whether the class belongs to the spawner (it respawns at its start cell)
    bool IsSpawnedClass(int monsterClass) const;
};
