// How players regain life, mana, BP and shield: the figures of each step for a table of characters.
#include "world_objects_fixture.h"

#include "tests/world/store_reset.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/objects/regeneration.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kPlate380 = ItemCode(8, 10);
constexpr int kArmourPosition = 3;

class RegenerationTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        ASSERT_TRUE(TerrainFile().Fill(0, 0, 20, 20, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0));
    }
    void TearDown() override
    {
        gItemSystemFor380.LoadScript(dir_.Write("no380.xml", "<Item380Option/>"));
        ClearItemTable();
        gConfigArdo.ShieldSystemOn = 0;
        gConfigArdo.ShieldAutoRefillOn = 0;
        gConfigArdo.ShieldAutoRefilOnSafeZone = 0;
        // The safe square stays with these tests.
        LoadOpenTerrain(MapC[0], 0);
        WorldObjectsTest::TearDown();
    }
    OBJECT_DATA& Player(int x = 100, int y = 100)
    {
        OBJECT_DATA& u = User(kFirstUser, "alice", 0, x, y);
        u.MaxLife = 1000;
        u.Life = 100;
        u.MaxMana = 1000;
        u.Mana = 1000;
        u.MaxBP = 100;
        u.BP = 100;
        return u;
    }
    // A worn 380 plate whose two options are these (type, value) pairs, and the summing of the worn items that
    // the character recalculation runs; type 0 wears no plate.
    void Wear380(OBJECT_DATA& u, int type1, int value1, int type2 = 0, int value2 = 0)
    {
        OpenItemScript(dir_.Write("ItemList.xml", R"(<ItemList><Section Index="8">
            <Item Index="10" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Plate 380"
              Defense="10" Durability="30" DarkKnight="1" KindA="3" Type="3"/></Section></ItemList>)"));
        gItemSystemFor380.LoadScript(dir_.Write(
            "Item380Option.xml", "<Item380Option><ItemOption><Item Cat=\"8\" Index=\"10\" Option1=\"" +
                                     std::to_string(type1) + "\" Value1=\"" + std::to_string(value1) +
                                     "\" Option2=\"" + std::to_string(type2) + "\" Value2=\"" +
                                     std::to_string(value2) + "\"/></ItemOption></Item380Option>"));
        CItem& plate = u.pInventory[kArmourPosition];
        plate.Clear();
        if (type1 != 0)
        {
            plate.Build(kPlate380, 0, 0, 0, 0, 0, ITEM_380_BIT, nullptr, 255, 0);
            plate.m_Valid = 1; // the recalculation's requirement check: a knight may wear it
        }
        gItemSystemFor380.ApplyItem380Options(&u);
    }
    void Wear(OBJECT_DATA& u, int position, int code, int option)
    {
        CItem& item = u.pInventory[position];
        item.m_Code = static_cast<int16_t>(code);
        item.m_OptionLevel = static_cast<uint8_t>(option);
        item.m_Durability = 10;
    }
};
} // namespace

TEST_F(RegenerationTest, ManaAndBPEveryThirdPass)
{
    struct Case
    {
        const char* name;
        uint16_t cls;
        int x;
        float manaPercent;
        int16_t manaBonus;
        uint16_t manaBonus2;
        float bpPercent;
        int16_t bpBonus;
        int32_t maxBP;
        double mana;
        int32_t bp;
    };
    const Case cases[] = {
        {"plain wizard outside town", 0, 100, 0, 0, 0, 0, 0, 100, 37, 5},
        {"knight in a safe zone", 1, 10, 0, 0, 0, 0, 0, 200, 37, 15},
        {"mana bonuses", 0, 100, 1.3f, 5, 2, 0, 0, 100, 37 + 13 + 5 + 2, 5},
        {"BP bonuses", 0, 100, 0, 0, 0, 0.1f, 3, 100, 37, 18},
        {"at least 1 BP", 0, 100, 0, 0, 0, 0, -50, 100, 37, 1},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = Player(c.x, c.x);
        u.Class = c.cls;
        u.Mana = 0;
        u.BP = 0;
        u.MaxBP = c.maxBP;
        u.ManaRegenPercentBonus = c.manaPercent;
        u.ManaRegenBonus = c.manaBonus;
        u.ManaRegenBonus2 = c.manaBonus2;
        u.BPRegenPercentBonus = c.bpPercent;
        u.lpUserData->BPRegenBonus = c.bpBonus;
        gObjManaBPRegen(&u);
        gObjManaBPRegen(&u);
        EXPECT_EQ(u.Mana, 0) << c.name;
        gObjManaBPRegen(&u);
        EXPECT_NEAR(u.Mana, c.mana, 1e-3) << c.name;
        EXPECT_EQ(u.BP, c.bp) << c.name;
        EXPECT_EQ(u.ManaRegenCount, 0) << c.name;
    }
}

TEST_F(RegenerationTest, ManaAndBPStopAtFull)
{
    OBJECT_DATA& u = Player();
    u.Mana = 999;
    u.BP = 99;
    for (int i = 0; i < 3; ++i)
        gObjManaBPRegen(&u);
    EXPECT_EQ(u.Mana, 1000);
    EXPECT_EQ(u.BP, 100);
}

TEST_F(RegenerationTest, LifeByRestingItemsAndBonuses)
{
    struct Case
    {
        const char* name;
        uint8_t rest;
        int ringCode;
        int ringOption;
        int pendantOption;
        uint8_t lifeRate;
        int passes;
        double life;
    };
    const Case cases[] = {
        {"resting without items: 3 % every fifth pass", 1, -1, 0, 0, 0, 5, 130},
        {"resting, first ring with option 5: 8 %", 1, 6700, 5, 0, 0, 5, 180},
        {"resting, the plain ring does not count", 1, 6680, 5, 0, 0, 5, 130},
        {"resting, not yet the fifth pass", 1, 6700, 5, 0, 0, 4, 100},
        {"standing without anything: nothing", 0, -1, 0, 0, 0, 14, 100},
        {"standing, ring 5 and pendant 4: 9 % every seventh pass", 0, 6700, 5, 4, 0, 7, 190},
        {"standing, the life rate alone", 0, -1, 0, 0, 2, 7, 120},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = Player();
        u.Rest = c.rest;
        u.LifeRegenRate = c.lifeRate;
        if (c.ringCode >= 0)
            Wear(u, 10, c.ringCode, c.ringOption);
        if (c.pendantOption != 0)
            Wear(u, 9, 6700, c.pendantOption);
        for (int i = 0; i < c.passes; ++i)
            gObjLifeRegen(&u);
        EXPECT_NEAR(u.Life, c.life, 1e-9) << c.name;
    }
}

TEST_F(RegenerationTest, RestingAlsoRestoresThreePercentMana)
{
    OBJECT_DATA& u = Player();
    u.Rest = 1;
    u.MaxMana = 200;
    u.Mana = 0;
    for (int i = 0; i < 5; ++i)
        gObjLifeRegen(&u);
    EXPECT_NEAR(u.Mana, 6, 1e-9);
}

TEST_F(RegenerationTest, PotionDrips)
{
    OBJECT_DATA& u = Player();
    u.LifePotionKind = 4;
    u.LifePotionTotal = 400;
    u.LifePotionLeft = 400;
    u.MaxShield = 1000;
    u.ShieldPotionTotal = 100;
    u.ShieldPotionLeft = 100;
    u.ShieldPotionSteps = 3;
    const double lives[] = {200, 300, 400, 500, 500};
    const int shields[] = {33, 66, 99, 99, 99};
    for (int i = 0; i < 5; ++i)
    {
        gObjLifeRegen(&u);
        EXPECT_NEAR(u.Life, lives[i], 1e-9) << i;
        EXPECT_EQ(u.Shield, shields[i]) << i;
    }
    EXPECT_EQ(u.LifePotionLeft, 0);
    EXPECT_EQ(u.ShieldPotionLeft, 0);

    // A drip above full stops at full and ends the potion.
    u.Life = 990;
    u.LifePotionKind = 2;
    u.LifePotionTotal = 100;
    u.LifePotionLeft = 100;
    gObjLifeRegen(&u);
    EXPECT_EQ(u.Life, 1000);
    EXPECT_EQ(u.LifePotionLeft, 0);
}

TEST_F(RegenerationTest, NewcomerRestGrowsWithTheTimeBelowFull)
{
    struct Case
    {
        uint64_t elapsed;
        double life;
    };
    const Case cases[] = {{9999, 100}, {10000, 101}, {15000, 105}, {25000, 110}};
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = Player();
        u.RecuperationTick = Now();
        Advance(c.elapsed);
        gObjNewcomerRest(&u);
        EXPECT_NEAR(u.Life, c.life, 1e-9) << c.elapsed;
    }
    OBJECT_DATA& full = Player();
    full.Life = 1000;
    full.RecuperationTick = 0;
    gObjNewcomerRest(&full);
    EXPECT_EQ(full.RecuperationTick, Now());
}

TEST_F(RegenerationTest, ShieldAfterTenSecondsBelowFull)
{
    gConfigArdo.ShieldSystemOn = 1;
    gConfigArdo.ShieldAutoRefillOn = 1;
    struct Case
    {
        uint64_t elapsed;
        int raise; // the value of the worn plate's 380 option of type 8, 0 none
        float percent;
        int shield;
    };
    const Case cases[] = {
        {9999, 0, 0, 0},   {10000, 0, 0, 9},  {15000, 0, 0, 11},
        {25000, 0, 0, 13}, {25000, 0, 50, 19}, {25000, 50, 0, 19}, // v = 150 x 100 / 100 / 25 = 6
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = Player();
        u.MaxShield = 3000;
        u.Shield = 0;
        Wear380(u, c.raise != 0 ? 8 : 0, c.raise);
        u.ShieldRegenPercentBonus = c.percent;
        u.ShieldRegenTick = Now();
        Advance(c.elapsed);
        gObjShieldRegen(&u);
        EXPECT_EQ(u.Shield, c.shield) << c.elapsed << " " << c.raise << " " << c.percent;
    }
}

TEST_F(RegenerationTest, ShieldOnlyInSafeZonesWhenSoSet)
{
    gConfigArdo.ShieldSystemOn = 1;
    gConfigArdo.ShieldAutoRefillOn = 1;
    gConfigArdo.ShieldAutoRefilOnSafeZone = 1;
    OBJECT_DATA& u = Player();
    u.MaxShield = 3000;
    u.ShieldRegenTick = Now();
    Advance(30000);
    gObjShieldRegen(&u);
    EXPECT_EQ(u.Shield, 0);
    EXPECT_EQ(u.ShieldRegenTick, Now()) << "the wait restarts outside a safe zone";
    Place(u, 0, 10, 10);
    Advance(10000);
    gObjShieldRegen(&u);
    EXPECT_EQ(u.Shield, 9);
}

// A worn plate with the 380 option of type 7 lets the shield come back outside safe zones too; its value does
// not count, and another type does not do it.
TEST_F(RegenerationTest, A380OptionOfType7RefillsTheShieldOutsideSafeZones)
{
    gConfigArdo.ShieldSystemOn = 1;
    gConfigArdo.ShieldAutoRefillOn = 1;
    gConfigArdo.ShieldAutoRefilOnSafeZone = 1;
    struct Case
    {
        const char* name;
        int type, value;
        int shield;
    };
    const Case cases[] = {
        {"no plate", 0, 0, 0}, {"type 7 of value 1", 7, 1, 9}, {"type 7 of value 0", 7, 0, 9}, {"type 6", 6, 5, 0}};
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = Player();
        u.MaxShield = 3000;
        u.Shield = 0;
        Wear380(u, c.type, c.value);
        u.ShieldRegenTick = Now();
        Advance(10000);
        gObjShieldRegen(&u);
        EXPECT_EQ(u.Shield, c.shield) << c.name;
    }
}
