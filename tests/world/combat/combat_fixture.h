#pragma once
// A user record and its per-user record with its inventory over a small item list, the sample class table and the
// sample figure script, and the calculation settings at their documented defaults.
#include "support/temp_dir.h"
#include "tests/world/objects/terrain_fixture.h"
#include "tests/world/store_reset.h"
#include "tests/world/world_state_restore.h"
#include "world/combat/calc_character.h"
#include "world/data/combat/default_class_info.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace combattest
{
constexpr int kSword = ItemCode(0, 4);        // 20-30, speed 20, strength 80 needed
constexpr int kOtherSword = ItemCode(0, 6);   // 10-20, speed 10
constexpr int kMasterySword = ItemCode(0, 8); // kind A 14, base level 100
constexpr int kCrossbow = ItemCode(4, 8);     // weapon kind 8, 8-14, speed 10
constexpr int kStaff = ItemCode(5, 2);        // 10-16, speed 20, energy 92 needed
constexpr int kBook = ItemCode(5, 21);        // curse power 16
constexpr int kShield = ItemCode(6, 1);       // blocking 7
constexpr int kHelm = ItemCode(7, 1);
constexpr int kArmour = ItemCode(8, 1);
constexpr int kPants = ItemCode(9, 1);
constexpr int kGloves = ItemCode(10, 1);      // speed 5
constexpr int kBoots = ItemCode(11, 1);
constexpr int kOtherHelm = ItemCode(7, 2);
constexpr int kStormArmour = ItemCode(8, 15); // index 15: a gladiator armour index; defence 10 each
constexpr int kStormPants = ItemCode(9, 15);
constexpr int kStormGloves = ItemCode(10, 15);
constexpr int kStormBoots = ItemCode(11, 15);
constexpr int kWings = ItemCode(12, 3);       // 6147
constexpr int kAngel = ItemCode(13, 0);       // 6656
constexpr int kPendant = ItemCode(13, 13);    // 6669, a physical pendant
constexpr int kWizardRing = ItemCode(13, 20); // 6676
constexpr int kBrownPandaRing = ItemCode(13, 77); // 6733
constexpr int kPinkPandaRing = ItemCode(13, 78);  // 6734
constexpr int kPandaPet = ItemCode(13, 80);   // 6736
constexpr int kHornMount = ItemCode(13, 37);  // 6693
constexpr int kLethalRing = ItemCode(13, 107); // 6763
constexpr int kCriticalRing = ItemCode(13, 128); // 6784
constexpr int kAccessoryRing = ItemCode(13, 171); // 6827
constexpr int kSmallWings = ItemCode(12, 0);  // 6144: wings of neither wing table
constexpr int kGreatWings = ItemCode(12, 280); // 6424

inline const char* kItemListXml = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="0">
    <Item Index="4" Slot="0" Width="1" Height="4" Serial="1" Option="1" Drop="1" Name="Sword" DropLevel="40"
      DamageMin="20" DamageMax="30" AttackSpeed="20" Durability="30" ReqStrength="50" DarkKnight="1"
      MagicGladiator="1" DarkLord="1" RageFighter="1" GrowLancer="1" KindA="1"/>
    <Item Index="6" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Short Sword" DropLevel="10"
      DamageMin="10" DamageMax="20" AttackSpeed="10" Durability="20" DarkKnight="1" MagicGladiator="1"/>
    <Item Index="8" Slot="0" Width="1" Height="4" Serial="1" Option="1" Drop="1" Name="Mastery Sword" DropLevel="100"
      DamageMin="30" DamageMax="40" Durability="40" DarkKnight="1" KindA="14"/>
  </Section>
  <Section Index="4">
    <Item Index="8" Slot="0" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Crossbow" DropLevel="10"
      DamageMin="8" DamageMax="14" AttackSpeed="10" Durability="24" TwoHand="1" FairyElf="1" KindB="9"/>
  </Section>
  <Section Index="5">
    <Item Index="2" Slot="0" Width="2" Height="4" Serial="1" Option="1" Drop="1" Name="Staff" DropLevel="30"
      DamageMin="10" DamageMax="16" AttackSpeed="20" Durability="40" MagicPower="30" ReqEnergy="60"
      DarkWizard="1" TwoHand="1"/>
    <Item Index="21" Slot="1" Width="1" Height="2" Serial="1" Option="1" Drop="1" Name="Book" DropLevel="14"
      Durability="22" MagicPower="16" Summoner="1"/>
  </Section>
  <Section Index="6">
    <Item Index="1" Slot="1" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Shield" DropLevel="10"
      Defense="4" SuccessfulBlocking="7" Durability="20" DarkKnight="1"/>
  </Section>
  <Section Index="7">
    <Item Index="1" Slot="2" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Helm" DropLevel="20"
      Defense="10" Durability="30" DarkKnight="1"/>
    <Item Index="2" Slot="2" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Other Helm" DropLevel="20"
      Defense="10" Durability="30" DarkKnight="1"/>
  </Section>
  <Section Index="8">
    <Item Index="15" Slot="3" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Storm Armour"
      DropLevel="20" Defense="10" Durability="30" MagicGladiator="1"/>
    <Item Index="1" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Armour" DropLevel="20"
      Defense="20" Durability="30" DarkKnight="1"/>
  </Section>
  <Section Index="9">
    <Item Index="15" Slot="4" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Storm Pants"
      DropLevel="20" Defense="10" Durability="30" MagicGladiator="1"/>
    <Item Index="1" Slot="4" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Pants" DropLevel="20"
      Defense="15" Durability="30" DarkKnight="1"/>
  </Section>
  <Section Index="10">
    <Item Index="15" Slot="5" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Storm Gloves"
      DropLevel="20" Defense="10" Durability="30" MagicGladiator="1"/>
    <Item Index="1" Slot="5" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Gloves" DropLevel="20"
      Defense="8" AttackSpeed="5" Durability="30" DarkKnight="1"/>
  </Section>
  <Section Index="11">
    <Item Index="15" Slot="6" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Storm Boots"
      DropLevel="20" Defense="10" Durability="30" MagicGladiator="1"/>
    <Item Index="1" Slot="6" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Boots" DropLevel="20"
      Defense="8" Durability="30" DarkKnight="1"/>
  </Section>
  <Section Index="12">
    <Item Index="3" Slot="7" Width="5" Height="3" Serial="1" Option="1" Drop="1" Name="Wings" DropLevel="150"
      Defense="15" Durability="200" FairyElf="1" DarkKnight="1"/>
    <Item Index="0" Slot="7" Width="3" Height="2" Serial="1" Option="1" Drop="1" Name="Small Wings"
      DropLevel="100" Defense="10" Durability="200" DarkWizard="1"/>
    <Item Index="280" Slot="7" Width="4" Height="3" Serial="1" Option="1" Drop="0" Name="Great Wings"
      DropLevel="200" Defense="30" Durability="200" DarkKnight="1"/>
  </Section>
  <Section Index="13">
    <Item Index="0" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Angel" Durability="255"/>
    <Item Index="13" Slot="9" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Pendant" Durability="50"/>
    <Item Index="20" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Wizard Ring"
      Durability="50" IceRes="1"/>
    <Item Index="77" Slot="10" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Brown Panda Ring"
      Durability="255"/>
    <Item Index="78" Slot="10" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Pink Panda Ring"
      Durability="255"/>
    <Item Index="80" Slot="8" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Panda" Durability="255"/>
    <Item Index="37" Slot="8" Width="2" Height="2" Serial="1" Option="0" Drop="0" Name="Horn Mount"
      Durability="255"/>
    <Item Index="107" Slot="10" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Lethal Ring"
      Durability="255" PoisonRes="2"/>
    <Item Index="128" Slot="10" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Critical Ring"
      Durability="255"/>
    <Item Index="171" Slot="10" Width="1" Height="1" Serial="1" Option="1" Drop="0" Name="Accessory Ring"
      Durability="255"/>
  </Section>
</ItemList>
)";

// An item at a level with its full durability, built like any other.
inline CItem Make(int code, int level = 0, int excellent = 0, int option = 0)
{
    CItem item;
    item.m_Level = static_cast<int16_t>(level);
    item.m_Durability = static_cast<float>(CalcItemDurability(code, level, 0, 0, nullptr));
    item.Build(code, 0, 0, option, excellent, 0, 0, nullptr, 255, 0);
    item.m_Durability = item.m_MaxDurability;
    return item;
}

inline std::string SampleData(const std::string& relative)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/Data/" + relative;
}

class CombatFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        settings_ = new SettingsStoresSnapshot();
        gConfigread.FirstUserIndex = 1; // the fixture's user 0 sends nothing
        dir_ = new TempDir();
        OpenItemScript(dir_->Write("ItemList.xml", kItemListXml));
        gDefaultClassInfo.LoadData(SampleData("Character/DefaultClassType.xml"));
        ASSERT_TRUE(gObjCalCharacter.LoadScriptFile(SampleData("Character/Skills/NormalCalcCharacter.lua")));
        gConfigread.SetDataFolder(dir_->Path().string() + "/");
        gConfigread.LoadPetSettings(); // no file: every key at its default
    }
    static void TearDownTestSuite()
    {
        settings_->Restore();
        delete settings_;
        settings_ = nullptr;
        ClearItemTable();
        RebuildStores(gDefaultClassInfo, gObjCalCharacter);
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override
    {
        gConfigArdo.UseDefaultCalc = 1;
        gConfigArdo.ShieldGageConstA = 12;
        gConfigArdo.ShieldGageConstB = 30;
        gConfigArdo.UseLvlANDMLonEquipItem = 0;
        gConfigArdo.WizardSkill.ManaShieldManaRate = 5;
        gConfigArdo.BonusExpKuberaMine = 0.0f;
        gConfigread.CheckValidItem = 1;
        gConfigread.NonPK = 0;
        ResetCommonServerKeys();
        // The user stands at 0,0 of map 0: no safe zone another test loaded there.
        ASSERT_TRUE(LoadOpenTerrain(MapC[0], 0));
        inventory_.fill(CItem());
        user_ = std::make_unique<OBJECT_DATA>();
        userData_ = std::make_unique<USER_DATA>();
        OBJECT_DATA& u = *user_;
        u.lpUserData = userData_.get();
        u.m_Index = 0;
        u.Type = OBJ_USER;
        u.Connected = PLAYER_PLAYING;
        u.MapNumber = 0;
        u.pInventory = inventory_.data();
        std::snprintf(u.AccountID, sizeof(u.AccountID), "account");
        std::snprintf(u.Name, sizeof(u.Name), "hero");
    }

    OBJECT_DATA& User() { return *user_; }
    USER_DATA& Data() { return *userData_; }

    void SetCharacter(int cls, int level, int str, int dex, int vit, int energy, int leadership = 0)
    {
        OBJECT_DATA& u = User();
        u.Class = static_cast<uint16_t>(cls);
        u.Level = static_cast<int16_t>(level);
        u.Strength = static_cast<uint16_t>(str);
        u.Dexterity = static_cast<uint16_t>(dex);
        u.Vitality = static_cast<uint16_t>(vit);
        u.Energy = static_cast<uint16_t>(energy);
        u.Leadership = static_cast<uint16_t>(leadership);
        u.MaxLife = 200;
        u.MaxMana = 100;
        u.Life = 200;
        u.Mana = 100;
    }

public:
    void Equip(int position, const CItem& item) { inventory_[static_cast<size_t>(position)] = item; }

    // One recalculation of the user; its figures stay on User() and Data().
    void Run() { gObjCalCharacter.Recalculate(User()); }

    static TempDir* dir_;
    static SettingsStoresSnapshot* settings_;
    std::array<CItem, INVENTORY_SIZE> inventory_;
    std::unique_ptr<OBJECT_DATA> user_;
    std::unique_ptr<USER_DATA> userData_;
};

inline TempDir* CombatFixture::dir_ = nullptr;
inline SettingsStoresSnapshot* CombatFixture::settings_ = nullptr;
}
