#pragma once
// The item fixture with the jewels, refining stones, seeds and spheres of the bag crafting added to its item list.
#include "tests/world/items/item_extras_fixture.h"

#include <algorithm>
#include <string>

namespace crafttest
{
using namespace itemtest;

constexpr int kLife = ItemCode(14, 16);
constexpr int kCreation = ItemCode(14, 22);
constexpr int kGuardian = ItemCode(14, 31);
constexpr int kHarmonyJewel = ItemCode(14, 42);
constexpr int kLowerStone = ItemCode(14, 43);
constexpr int kHigherStone = ItemCode(14, 44);
constexpr int kRod = ItemCode(5, 0);
constexpr int kWingsOfZenith = ItemCode(12, 281);
constexpr int kFireSeed = ItemCode(12, 60);
constexpr int kFirstSphere = ItemCode(12, 70);
constexpr int kFireSphere = ItemCode(12, 100);

inline std::string CraftingItemList()
{
    std::string xml = kExtrasItemListXml;
    const auto add = [&xml](const std::string& section, const std::string& rows) {
        const std::string at = "<Section Index=\"" + section + "\">";
        xml.replace(xml.find(at), at.size(), at + rows);
    };
    add("0", R"(
    <Item Index="0" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Short Sword" DropLevel="3"
      DamageMin="6" DamageMax="11" Durability="20" DarkKnight="1" KindA="1"/>)");
    add("12", R"(
    <Item Index="60" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Fire Seed" Durability="1" KindA="6"/>
    <Item Index="70" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Sphere 1" Durability="1" KindA="5"/>
    <Item Index="100" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Fire Sphere" Durability="1"
      KindA="6"/>
    <Item Index="281" Slot="7" Width="4" Height="3" Serial="1" Option="1" Drop="0" Name="Zenith Wings"
      DropLevel="200" Defense="25" Durability="210" DarkKnight="1" KindA="4"/>)");
    add("14", R"(
    <Item Index="16" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Life" KindA="5"/>
    <Item Index="22" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Creation" KindA="5"/>
    <Item Index="31" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Guardian" KindA="5"/>
    <Item Index="42" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Harmony" KindA="5"/>
    <Item Index="43" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Lower Stone" KindA="5"/>
    <Item Index="44" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Higher Stone" KindA="5"/>)");
    xml.replace(xml.find("<Section Index=\"7\">"), 0, R"(<Section Index="5">
    <Item Index="0" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Rod" DropLevel="3"
      DamageMin="6" DamageMax="11" Durability="20" DarkWizard="1" KindA="1"/>
  </Section>
  )");
    return xml;
}

class CraftingFixture : public ItemExtrasFixture
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        OpenItemScript(dir_->Write("Items/ItemList.xml", CraftingItemList()));
    }

    // An empty bag and no frames, between the cases of one test.
    void Reset()
    {
        for (int position = 0; position < INVENTORY_SIZE; ++position)
            User().pInventory[position].Clear();
        std::fill(User().pInventoryMap, User().pInventoryMap + INVENTORY_GRID_BYTES - 1, GRID_FREE);
        sent_.clear();
    }

    // The user's refill that ends a refused use.
    bool RefusedUse() const
    {
        const auto refills = Sent(0x26);
        return refills.size() == 1 && refills[0][3] == 0xFD;
    }
};
} // namespace crafttest
