#pragma once
// The jewel upgrade rules (Items\\ItemUpgradeJewel.xml).
// TODO(build): the loaders below are empty until the item crafting are built.

class ItemUpgradeJewels
{
public:
    virtual ~ItemUpgradeJewels() = default;

    void Init();
};

extern ItemUpgradeJewels g_ItemUpgradeJewels;
