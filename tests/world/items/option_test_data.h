#pragma once
// A small item list for the price, option, set, socket, 380 and time-limited item tests, with the data
// files of those tables written beside it. Every suite loads it in its own set-up.
#include "support/temp_dir.h"
#include "tests/world/store_reset.h"
#include "world/base/config_read.h"
#include "world/items/excellent_options.h"
#include "world/data/items/formula_data.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"

#include <string>

namespace optiontest
{
constexpr int kBlade = ItemCode(0, 1);          // level 10, one-handed
constexpr int kTwoHandBlade = ItemCode(0, 2);   // level 10, two-handed
constexpr int kCrimsonBlade = ItemCode(0, 20);  // type 3 (380 item)
constexpr int kSocketBlade = ItemCode(0, 26);   // type 2
constexpr int kBolt = ItemCode(4, 7);
constexpr int kShield = ItemCode(6, 1);
constexpr int kArmour = ItemCode(8, 1);         // level 20, set attribute 1, a set item
constexpr int kCrimsonPlate = ItemCode(8, 10);  // type 3
constexpr int kSocketPlate = ItemCode(8, 45);   // type 2
constexpr int kRing = ItemCode(13, 8);
constexpr int kWings = ItemCode(12, 3);         // level 60
constexpr int kOrb = ItemCode(12, 7);           // fixed Money 8000
constexpr int kCape = ItemCode(12, 262);        // wing grade 15
constexpr int kGuardianWings = ItemCode(12, 138);
constexpr int kRaven = ItemCode(13, 5);
constexpr int kDarkHorse = ItemCode(13, 4);
constexpr int kStatue = ItemCode(13, 16);
constexpr int kPotion = ItemCode(14, 1);        // value 10
constexpr int kLargePotion = ItemCode(14, 3);
constexpr int kJewel = ItemCode(14, 13);
constexpr int kGem = ItemCode(14, 21);
constexpr int kGuardianJewel = ItemCode(14, 31);
constexpr int kHarmonyJewel = ItemCode(14, 42);
constexpr int kChaosCharm = ItemCode(14, 53);
constexpr int kFirecracker = ItemCode(14, 63);  // type 5

inline const char* kItemListXml = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="0">
    <Item Index="1" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Blade" DropLevel="10"
      DamageMin="10" DamageMax="16" AttackSpeed="30" Durability="20" DarkKnight="1" KindA="1"/>
    <Item Index="2" Slot="0" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Two Hand Blade"
      DropLevel="10" DamageMin="12" DamageMax="20" Durability="20" TwoHand="1" DarkKnight="1" KindA="1"/>
    <Item Index="20" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Crimson Blade"
      DropLevel="10" DamageMin="10" DamageMax="16" Durability="20" DarkKnight="1" KindA="1" Type="3"/>
    <Item Index="26" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Socket Blade"
      DropLevel="10" DamageMin="10" DamageMax="16" Durability="40" DarkKnight="1" KindA="1" Type="2"/>
  </Section>
  <Section Index="4">
    <Item Index="7" Slot="0" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Bolt" Durability="255"
      FairyElf="1" KindA="1" KindB="75"/>
  </Section>
  <Section Index="6">
    <Item Index="1" Slot="1" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Shield" DropLevel="10"
      Defense="4" SuccessfulBlocking="7" Durability="20" DarkKnight="1" KindA="2"/>
  </Section>
  <Section Index="8">
    <Item Index="1" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Armour" DropLevel="20"
      Defense="10" Durability="30" DarkKnight="1" SetAttrib="1" KindA="3"/>
    <Item Index="10" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Crimson Plate"
      DropLevel="20" Defense="10" Durability="30" DarkKnight="1" KindA="3" Type="3"/>
    <Item Index="45" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Socket Plate"
      DropLevel="20" Defense="10" Durability="30" DarkKnight="1" KindA="3" Type="2"/>
  </Section>
  <Section Index="12">
    <Item Index="3" Slot="7" Width="5" Height="3" Serial="1" Option="1" Drop="1" Name="Wings" DropLevel="60"
      Defense="15" Durability="200" ReqLevel="180" FairyElf="1" KindA="4"/>
    <Item Index="7" Slot="-1" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Orb" DropLevel="20"
      Money="8000" DarkKnight="1"/>
    <Item Index="138" Slot="7" Width="4" Height="3" Serial="1" Option="0" Drop="0" Name="Guardian Wings"
      DropLevel="0" Durability="1" DarkKnight="1"/>
    <Item Index="262" Slot="7" Width="4" Height="2" Serial="1" Option="1" Drop="0" Name="Cape" DropLevel="60"
      Defense="20" Durability="200" DarkKnight="1" KindA="4"/>
  </Section>
  <Section Index="13">
    <Item Index="4" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Dark Horse" Durability="255"
      DarkLord="1" KindA="9"/>
    <Item Index="5" Slot="1" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Raven" Durability="255"
      DarkLord="1" KindA="9"/>
    <Item Index="8" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Ring" ReqLevel="20"
      Durability="50" IceRes="1" DarkKnight="1" KindA="8"/>
    <Item Index="16" Slot="-1" Width="1" Height="2" Serial="1" Option="0" Drop="0" Name="Statue" Durability="1"/>
  </Section>
  <Section Index="14">
    <Item Index="1" Width="1" Height="1" Serial="0" Option="0" Drop="1" Name="Potion" Money="10" Overlap="3"/>
    <Item Index="3" Width="1" Height="1" Serial="0" Option="0" Drop="1" Name="Large Potion" Money="10"/>
    <Item Index="13" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Jewel" KindA="5"/>
    <Item Index="21" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Gem"/>
    <Item Index="31" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Guardian Jewel" KindA="5"/>
    <Item Index="42" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Harmony Jewel" KindA="5"/>
    <Item Index="53" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Chaos Charm"/>
    <Item Index="63" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Firecracker" Type="5"/>
  </Section>
</ItemList>
)";

inline void LoadOptionItems(const TempDir& dir)
{
    OpenItemScript(dir.Write("Items/ItemList.xml", kItemListXml));
}

// Empty tables, so that one suite's data does not leak into the next.
inline void ResetItemTables(const TempDir& dir)
{
    gSetItemOption.LoadSetItemType(dir.Write("empty/ItemSetType.xml", "<SetItemType/>"));
    gSetItemOption.LoadSetItemOption(dir.Write("empty/ItemSetOption.xml", "<SetItemOption/>"));
    gItemSystemFor380.LoadScript(dir.Write("empty/Item380Option.xml", "<Item380Option/>"));
    gFormulaData.LoadData(dir.Write("empty/FormulaData.xml", "<FormulaData/>"));
    LoadExcellentOptions(dir.Write("empty/ExcellentOptions.xml", "<ExcellentOptions/>"));
    const std::string saved = gConfigread.DataFolder();
    gConfigread.SetDataFolder(dir.Path().string() + "/empty/");
    dir.Write("empty/Items/SocketSystem/SocketSystem.xml", "<SocketSystem/>");
    gItemSocketOptionSystem.LoadOptionScript(dir.Write("empty/SocketOption.xml", "<SocketSystem/>"));
    gConfigread.SetDataFolder(saved);
    ClearItemTable();
}

// Builds with full durability unless one is given (Build keeps the durability the caller set).
inline CItem MakeItem(int code, int level = 0, int option = 0, int excellent = 0, int setOption = 0,
                      int option380 = 0, const uint8_t* sockets = nullptr, float durability = -1.0f)
{
    CItem item;
    item.m_Level = static_cast<int16_t>(level);
    item.m_Durability = 0.0f;
    item.Build(code, 0, 0, option, excellent, setOption, option380, sockets, 255, 0);
    item.m_Durability = durability < 0 ? item.m_MaxDurability : durability;
    item.m_Level = static_cast<int16_t>(level);
    item.Build(code, 0, 0, option, excellent, setOption, option380, sockets, 255, 0);
    return item;
}
}
