// Excellent, accessory and special-ring options, the weapon-bound master values and expired items.
#include "combat_fixture.h"
#include "support/temp_dir.h"
#include "world/combat/item_option_bonuses.h"
#include "world/items/excellent_options.h"
#include "world/data/items/formula_data.h"

#include <gtest/gtest.h>

namespace
{
using namespace combattest;
using ItemOptions = CombatFixture;

// The damage figures a run has reached before the option steps.
void SetFigures(OBJECT_DATA& u)
{
    u.DamageRightMin = 100;
    u.DamageRightMax = 200;
    u.DamageLeftMin = 50;
    u.DamageLeftMax = 60;
    u.MagicDamageMin = 30;
    u.MagicDamageMax = 40;
}

TEST_F(ItemOptions, ExcellentWeaponOptions)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    Equip(0, Make(kSword, 0, 0x3F));
    inventory_[0].m_Valid = 1;
    SetFigures(User());
    User().AttackSpeed = 10;
    gObjCalcExcellentOptions(&User());
    EXPECT_EQ(107, User().DamageRightMin); // + 100 / 20, then + 2 %
    EXPECT_EQ(209, User().DamageRightMax);
    EXPECT_EQ(50, User().DamageLeftMin);
    EXPECT_EQ(30, User().MagicDamageMin);
    EXPECT_EQ(10, User().ExcellentDamageRate);
    EXPECT_EQ(17, User().AttackSpeed);
    EXPECT_EQ(7, User().MagicSpeed);
    EXPECT_EQ(8, User().LifeOnKill);
    EXPECT_EQ(8, User().ManaOnKill);
}

TEST_F(ItemOptions, ExcellentPendantRaisesBothHands)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    User().mLevel = 40;
    Equip(9, Make(kPendant, 0, 0x10));
    inventory_[9].m_Valid = 1;
    SetFigures(User());
    gObjCalcExcellentOptions(&User());
    EXPECT_EQ(107, User().DamageRightMin); // (100 + 40) / 20
    EXPECT_EQ(57, User().DamageLeftMin);
    EXPECT_EQ(67, User().DamageLeftMax);
}

TEST_F(ItemOptions, ExcellentMagicItemRaisesTheMagicFigures)
{
    SetCharacter(0, 100, 100, 100, 100, 100);
    Equip(0, Make(kStaff, 0, 0x18));
    inventory_[0].m_Valid = 1;
    SetFigures(User());
    gObjCalcExcellentOptions(&User());
    EXPECT_EQ(35 + 35 * 2 / 100, User().MagicDamageMin);
    EXPECT_EQ(45 + 45 * 2 / 100, User().MagicDamageMax);
    EXPECT_EQ(100, User().DamageRightMin);
}

TEST_F(ItemOptions, InvalidOrWornOutItemsGiveNoExcellentOption)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    Equip(0, Make(kSword, 0, 0x3F));
    inventory_[0].m_Valid = 0;
    SetFigures(User());
    gObjCalcExcellentOptions(&User());
    EXPECT_EQ(100, User().DamageRightMin);
    inventory_[0].m_Valid = 1;
    inventory_[0].m_Durability = 0.0f;
    gObjCalcExcellentOptions(&User());
    EXPECT_EQ(0, User().LifeOnKill);
}

TEST_F(ItemOptions, ExtendedExcellentOptionsEvaluateTheirFormula)
{
    TempDir dir;
    LoadExcellentOptions(dir.Write("ExcellentOptions.xml", R"(<ExcellentOptions><Common>
  <Option ID="0" ItemKindA_1="14" ItemKindA_2="16" ItemKindA_3="-1" Number="6" Operator="100" Value="1"/>
  <Option ID="1" ItemKindA_1="3" ItemKindA_2="14" ItemKindA_3="-1" Number="7" Operator="0" Value="1"/>
</Common></ExcellentOptions>)"));
    gFormulaData.LoadData(dir.Write("FormulaData.xml", R"(<FormulaData><ExcellentOption>
  <Formula ID="0" Data="1"/>
  <Formula ID="1" Data="%d / 2 + %d / 10"/>
</ExcellentOption></FormulaData>)"));
    SetCharacter(1, 100, 100, 100, 100, 100);
    CItem sword = Make(kMasterySword);
    sword.m_Socket[0] = 6; // option 6
    sword.m_Socket[1] = 7; // option 7: its row is no formula row
    Equip(0, sword);
    inventory_[0].m_Valid = 1;
    SetFigures(User());
    gObjCalcExcellentOptions(&User());
    LoadExcellentOptions(dir.File("none.xml"));
    gFormulaData.LoadData(dir.File("none.xml"));
    EXPECT_EQ(160, User().DamageRightMin); // + 100 / 2 + 100 / 10
    EXPECT_EQ(120, User().DamageLeftMax);
    EXPECT_EQ(100, User().MagicDamageMax);
    EXPECT_EQ(0, User().CurseDamageMin);
}

TEST_F(ItemOptions, SpecialRingsAndAccessoryCounters)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    Equip(10, Make(kCriticalRing));
    Equip(11, Make(kCriticalRing));
    gObjApplyJewelryItemBonuses(&User());
    EXPECT_EQ(20, User().CriticalDamageRate);

    CItem expired = Make(kCriticalRing);
    expired.m_Period = 0x03;
    Equip(11, expired);
    User().CriticalDamageRate = 0;
    gObjApplyJewelryItemBonuses(&User());
    EXPECT_EQ(10, User().CriticalDamageRate);

    Equip(10, Make(kAccessoryRing, 2));
    inventory_[10].m_Valid = 1;
    gObjCalcAccessoryBonuses(&User());
    EXPECT_EQ(3, User().AccessoryBonus171); // level + 1
    inventory_[10].m_Valid = 0;
    User().AccessoryBonus171 = 0;
    gObjCalcAccessoryBonuses(&User());
    EXPECT_EQ(0, User().AccessoryBonus171);
}

TEST_F(ItemOptions, WeaponBoundMasterValuesHoldOnlyWithTheirWeapon)
{
    SetCharacter(0, 100, 100, 100, 100, 100);
    Equip(0, Make(kStaff)); // weapon kind 5
    SetFigures(User());
    User().MasterEffects.WeaponValues[0] = 2.0f;  // kind 0: cleared
    User().MasterEffects.WeaponValues[2] = 3.5f;  // kind 5: magic
    User().MasterEffects.WeaponValues[12] = 1.0f; // kind 5: kept
    User().MasterEffects.WeaponValues[5] = 4.0f;  // kind 6: no shield, no defence
    User().Defense = 50;
    gObjApplyMasterWeaponPassives(&User());
    EXPECT_FLOAT_EQ(0.0f, User().MasterEffects.WeaponValues[0]);
    EXPECT_FLOAT_EQ(1.0f, User().MasterEffects.WeaponValues[12]);
    EXPECT_EQ(33, User().MagicDamageMin);
    EXPECT_EQ(43, User().MagicDamageMax);
    EXPECT_EQ(50, User().Defense);

    Equip(1, Make(kShield));
    gObjApplyMasterWeaponPassives(&User());
    EXPECT_EQ(54, User().Defense);
}

TEST_F(ItemOptions, WingMasterValueByClass)
{
    SetCharacter(5, 100, 100, 100, 100, 100);
    Equip(7, Make(kWings));
    inventory_[7].m_Valid = 1;
    SetFigures(User());
    User().MasterEffects.Wing = 5.0f;
    gObjApplyMasterWeaponPassives(&User());
    EXPECT_EQ(35, User().MagicDamageMin);
    EXPECT_EQ(5, User().CurseDamageMax);

    SetCharacter(1, 100, 100, 100, 100, 100);
    inventory_[7].Clear();
    gObjApplyMasterWeaponPassives(&User());
    EXPECT_FLOAT_EQ(0.0f, User().MasterEffects.Wing);
}

TEST_F(ItemOptions, ExpiredItemsBagFirstThenEquipment)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    for (int pos : {3, 20, 236})
    {
        CItem item = Make(kHelm);
        item.m_Period = 0x03;
        Equip(pos, item);
    }
    CItem limited = Make(kHelm);
    limited.m_Period = 0x01; // time-limited, not expired
    Equip(30, limited);
    EXPECT_EQ((std::vector<int>{20, 236, 3}), gObjFindExpiredPeriodItems(&User()));
}
}
