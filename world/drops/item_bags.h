#pragma once
// The reward item bag managers of \\ItemBagManager.
// TODO(build): the loaders below are empty until the drops and item bags are built.
#include <string>

class CommonItemBagManager
{
public:
    virtual ~CommonItemBagManager() = default;

    // "ItemBagManager\\CommonItemBag.xml"
    void LoadBags();
};

extern CommonItemBagManager g_CommonItemBagManager;

class EventItemsBagManager
{
public:
    virtual ~EventItemsBagManager() = default;

    // "ItemBagManager\\EventItemBag.xml"
    void LoadBags();
};

extern EventItemsBagManager g_EventItemsBagManager;

class MonsterItemBagManager
{
public:
    virtual ~MonsterItemBagManager() = default;

    // "ItemBagManager\\MonsterItemBag.xml"
    void LoadBags();
    // true when at least one monster bag belongs to the monster's class, whatever the bags gave
    bool DropForMonster(int monsterIndex, int map);
};

extern MonsterItemBagManager g_MonsterItemBagManager;

class CItemBagRenewall
{
public:
    virtual ~CItemBagRenewall() = default;

    // "ItemBagManager\\ItemBagRenewall.xml"
    void LoadBags(const std::string& path);
};

extern CItemBagRenewall g_ItemBagRenewall;
