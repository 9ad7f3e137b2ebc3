#pragma once
// The monster drop manager and the map zen drops.
// TODO(build): the loaders below are empty until the drops and item bags are built.
#include <string>

class CItemDrop
{
public:
    virtual ~CItemDrop() = default;

    // "\\Monsters\\DropManager.xml"
    void LoadDropManager(const std::string& path);
    // "\\Maps\\ZenDrop.xml"
    void LoadZenDrop(const std::string& path);
};

extern CItemDrop ItemDrop;

// The zen a monster of that level drops on that map, by the map's row of the map zen table; 0 when the
// table is off or has no row for the map.
int GetMapZenDropAmount(int map, int monsterLevel);
