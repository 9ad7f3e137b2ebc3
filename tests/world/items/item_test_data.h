#pragma once
// A small item list for the item tests, loaded into the global attribute table.
#include "support/temp_dir.h"
#include "tests/world/store_reset.h"
#include "world/data/items/item_attribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace itemtest
{
// Category,index of the fixture's items.
constexpr int kSword = ItemCode(0, 4);          // 20-30 damage, level 40
constexpr int kTwoHandSword = ItemCode(0, 5);   // 2 x 4, two-handed
constexpr int kSwordNoOption = ItemCode(0, 6);  // Option 0: excellent bits dropped
constexpr int kMace = ItemCode(2, 1);           // 1 x 3, slot 0
constexpr int kBow = ItemCode(4, 1);            // kind B 8, slot 1
constexpr int kBolt = ItemCode(4, 7);
constexpr int kCrossbow = ItemCode(4, 8);       // kind B 9, two-handed, slot 0
constexpr int kArrow = ItemCode(4, 15);
constexpr int kStaff = ItemCode(5, 2);          // magic power 34
constexpr int kBook = ItemCode(5, 21);          // slot 1: curse power
constexpr int kShield = ItemCode(6, 1);
constexpr int kHelm = ItemCode(7, 1);
constexpr int kArmour = ItemCode(8, 1);         // 2 x 3
constexpr int kWizardArmour = ItemCode(8, 0);   // wizard only
constexpr int kMagicGladiatorArmour = ItemCode(8, 3); // class permission 2 for class 3
constexpr int kWingsOfTheGale = ItemCode(12, 3);
constexpr int kCape267 = ItemCode(12, 267);
constexpr int kCape283 = ItemCode(12, 283);
constexpr int kSeed112 = ItemCode(12, 112);
constexpr int kPentagram = ItemCode(12, 200);
constexpr int kHornDrake = ItemCode(13, 3);
constexpr int kRaven = ItemCode(13, 5);
constexpr int kRingOfChange = ItemCode(13, 10);
constexpr int kRing = ItemCode(13, 8);          // slot 10, ice resistance 1
constexpr int kRingSlot11 = ItemCode(13, 9);    // slot 11
constexpr int kFounderToken = ItemCode(13, 19);
constexpr int kUniqueRing = ItemCode(13, 20);
constexpr int kTransformRing = ItemCode(13, 39);
constexpr int kPotion = ItemCode(14, 1);        // overlap 3
constexpr int kJewel = ItemCode(14, 13);
constexpr int kCompanion = ItemCode(14, 300);   // kind A 12, kind B 0
constexpr int kEventStack = ItemCode(13, 221);  // kind A 11, overlap 10
constexpr int kEventToken = ItemCode(14, 215);  // kind A 11, overlap 10: a full stack becomes a new item
constexpr int kEventBanner = ItemCode(13, 210); // kind A 11, 2 x 2
constexpr int kSocketSword = ItemCode(0, 26);   // type 2
constexpr int kArmour8 = ItemCode(8, 20);       // type 8, kind A 0
constexpr int kEarring = ItemCode(16, 5);
constexpr int kLevelReqArmour = ItemCode(8, 30); // requires level 380
constexpr int kPentagramElement = ItemCode(12, 201); // slot 236

inline const char* kItemListXml = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="0">
    <Item Index="4" Slot="0" SkillIndex="21" Width="1" Height="4" Serial="1" Option="1" Drop="1" Name="Test Sword"
      DropLevel="40" DamageMin="20" DamageMax="30" AttackSpeed="30" Durability="30" ReqLevel="20" ReqStrength="100"
      ReqDexterity="30" SetAttrib="2" DarkWizard="0" DarkKnight="1" FairyElf="0" MagicGladiator="1" KindA="1"/>
    <Item Index="5" Slot="0" Width="2" Height="4" Serial="1" Option="1" Drop="1" Name="Two Hander" DropLevel="30"
      DamageMin="30" DamageMax="40" Durability="50" MagicDurability="220" TwoHand="3" ReqStrength="50" DarkKnight="1"/>
    <Item Index="6" Slot="0" Width="1" Height="3" Serial="1" Option="0" Drop="1" Name="Plain Sword" DropLevel="10"
      DamageMin="5" DamageMax="9" Durability="20" DarkKnight="1"/>
    <Item Index="26" Slot="0" Width="1" Height="4" Serial="1" Option="1" Drop="1" Name="Socket Sword" DropLevel="60"
      DamageMin="40" DamageMax="50" Durability="40" ReqStrength="80" DarkKnight="1" Type="2"/>
  </Section>
  <Section Index="2">
    <Item Index="1" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Mace" DropLevel="20"
      DamageMin="16" DamageMax="26" Durability="30" DarkKnight="1" DarkLord="1"/>
  </Section>
  <Section Index="4">
    <Item Index="1" Slot="1" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Bow" DropLevel="20"
      DamageMin="12" DamageMax="18" Durability="28" TwoHand="1" FairyElf="1" KindB="8"/>
    <Item Index="7" Slot="0" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Bolt" Durability="255"
      FairyElf="1" KindB="75"/>
    <Item Index="8" Slot="0" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Crossbow" DropLevel="10"
      DamageMin="8" DamageMax="14" Durability="24" TwoHand="1" FairyElf="1" KindB="9"/>
    <Item Index="15" Slot="1" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Arrow" Durability="255"
      FairyElf="1" KindB="75"/>
  </Section>
  <Section Index="5">
    <Item Index="2" Slot="0" Width="2" Height="4" Serial="1" Option="1" Drop="1" Name="Rod" DropLevel="40"
      DamageMin="8" DamageMax="14" Durability="34" MagicPower="34" ReqEnergy="100" DarkWizard="1" TwoHand="1"/>
    <Item Index="21" Slot="1" Width="1" Height="2" Serial="1" Option="1" Drop="1" Name="Book" DropLevel="14"
      Durability="22" MagicPower="16" ReqEnergy="60" Summoner="1"/>
  </Section>
  <Section Index="6">
    <Item Index="1" Slot="1" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Shield" DropLevel="10"
      Defense="4" SuccessfulBlocking="7" Durability="20" ReqStrength="80" DarkKnight="1" FairyElf="1"/>
  </Section>
  <Section Index="7">
    <Item Index="1" Slot="2" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Helm" DropLevel="12"
      Defense="5" Durability="26" ReqStrength="80" DarkKnight="1"/>
  </Section>
  <Section Index="8">
    <Item Index="0" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Robe" DropLevel="2"
      Defense="1" Durability="24" DarkWizard="1"/>
    <Item Index="1" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Armour" DropLevel="40"
      Defense="20" Durability="30" ReqStrength="80" ReqVitality="10" DarkKnight="1" SetAttrib="1"/>
    <Item Index="3" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Gladiator Armour"
      DropLevel="60" Defense="20" Durability="30" MagicGladiator="2"/>
    <Item Index="20" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Type8 Armour"
      DropLevel="60" Defense="30" Durability="40" DarkKnight="1" Type="8"/>
    <Item Index="30" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="High Armour"
      DropLevel="100" Defense="60" Durability="60" ReqLevel="380" DarkKnight="1"/>
  </Section>
  <Section Index="12">
    <Item Index="3" Slot="7" Width="5" Height="3" Serial="1" Option="1" Drop="1" Name="Wings" DropLevel="150"
      Defense="15" Durability="200" ReqLevel="215" FairyElf="1"/>
    <Item Index="112" Slot="-1" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Seed" Durability="1"/>
    <Item Index="200" Slot="236" Width="2" Height="2" Serial="1" Option="0" Drop="0" Name="Pentagram" DropLevel="80"
      Durability="60" ReqLevel="120" ReqEnergy="130" DarkWizard="1" DarkKnight="1"/>
    <Item Index="201" Slot="236" Width="2" Height="2" Serial="1" Option="0" Drop="0" Name="Pentagram B"
      Durability="60" DarkKnight="1"/>
    <Item Index="267" Slot="7" Width="4" Height="2" Serial="1" Option="1" Drop="0" Name="Cape 267"
      DropLevel="200" Defense="20" Durability="200" ReqLevel="400" DarkLord="1"/>
    <Item Index="283" Slot="7" Width="4" Height="2" Serial="1" Option="1" Drop="0" Name="Cape 283"
      DropLevel="200" Defense="20" Durability="200" ReqLevel="400" RageFighter="1"/>
  </Section>
  <Section Index="13">
    <Item Index="3" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Drake Horn" ReqLevel="110"
      Durability="255" DarkKnight="1"/>
    <Item Index="5" Slot="1" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Raven" Durability="255"
      DarkLord="1"/>
    <Item Index="8" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Frost Ring" ReqLevel="20"
      Durability="50" IceRes="1" DarkKnight="1" FairyElf="1"/>
    <Item Index="9" Slot="11" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Odd Ring" ReqLevel="17"
      Durability="50" PoisonRes="1" DarkKnight="1"/>
    <Item Index="10" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Ring of Change"
      Durability="100" DarkKnight="1"/>
    <Item Index="19" Slot="-1" Width="1" Height="1" Serial="1" Option="1" Drop="0" Name="Token" Durability="1"/>
    <Item Index="20" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="0" Name="Unique Ring"
      Durability="30" DarkKnight="1"/>
    <Item Index="39" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="0" Name="Transform Ring"
      Durability="30" DarkKnight="1"/>
    <Item Index="210" Width="2" Height="2" Serial="1" Option="0" Drop="0" Name="Event Banner" Durability="1"
      KindA="11"/>
    <Item Index="221" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Event Stack" Durability="1"
      KindA="11" Overlap="10"/>
  </Section>
  <Section Index="14">
    <Item Index="1" Width="1" Height="1" Serial="0" Option="0" Drop="1" Name="Potion" Money="10" DropLevel="10"
      Overlap="3" DarkKnight="1"/>
    <Item Index="13" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Jewel" DropLevel="25" KindA="5"/>
    <Item Index="300" Width="1" Height="1" Serial="1" Option="1" Drop="0" Name="Companion" KindA="12" KindB="0"/>
    <Item Index="215" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Event Token" Durability="1"
      KindA="11" Overlap="10"/>
  </Section>
  <Section Index="16">
    <Item Index="5" Slot="-1" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Earring" DropLevel="7"
      Defense="5" Durability="40" ReqLevel="20" WaterRes="3" DarkKnight="1"/>
  </Section>
</ItemList>
)";

// Writes the fixture list into a fresh folder and loads it.
inline void LoadFixtureItems(const TempDir& dir)
{
    OpenItemScript(dir.Write("Items/ItemList.xml", kItemListXml));
}

// A suite whose tests share one folder with the fixture item list loaded.
class FixtureItemsSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        LoadFixtureItems(*dir_);
    }
    static void TearDownTestSuite()
    {
        ClearItemTable();
        dir_.reset();
    }

    static inline std::unique_ptr<TempDir> dir_;
};
}
