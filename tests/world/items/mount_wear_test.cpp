// Mount wear on hits, the broken mount on the flying map, the pickaxe repair's refusals and the map rules of
// summoning items.
#include "item_extras_fixture.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/items/mount_wear.h"
#include "world/items/pickaxe_repair.h"
#include "world/items/summon_items.h"

#include <gtest/gtest.h>

using namespace itemtest;

namespace
{
constexpr int kMountAt = 20;

class MountWearTest : public ItemExtrasFixture
{
protected:
    void SetUp() override
    {
        ItemExtrasFixture::SetUp();
        savedElf_ = gConfigArdo.FenrirElfMaxDurSmall;
        savedOther_ = gConfigArdo.FenrirDefaultMaxDurSmall;
        gConfigArdo.FenrirElfMaxDurSmall = 160;
        gConfigArdo.FenrirDefaultMaxDurSmall = 200;
    }
    void TearDown() override
    {
        gConfigArdo.FenrirElfMaxDurSmall = savedElf_;
        gConfigArdo.FenrirDefaultMaxDurSmall = savedOther_;
        ItemExtrasFixture::TearDown();
    }

    CItem& Ride(int code, float durability = 255.0f, int position = kMountAt)
    {
        Put(Make(code, 0, 0, durability), position);
        User().RidePetSlot = static_cast<uint8_t>(position);
        User().RidePetBuffCode = static_cast<int16_t>(code);
        return User().pInventory[position];
    }

    void Hit(int damage, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            gObjInvenPetDurabilityDown(&User(), damage, 0);
    }

    int32_t savedElf_ = 0, savedOther_ = 0;
};

TEST_F(MountWearTest, AHitOfAThousandWearsAUniriaByTen)
{
    CItem& uniria = Ride(kUniria);
    Hit(1000);
    EXPECT_EQ(uniria.m_Durability, 245.0f);
    EXPECT_EQ(Sent(0x2A), (std::vector<std::vector<uint8_t>>{{0xC1, 0x06, 0x2A, kMountAt, 245, 0}}));

    User().MasterEffects.MountWearDivisor = 2;
    Hit(1000);
    EXPECT_EQ(uniria.m_Durability, 240.0f);
}

TEST_F(MountWearTest, AnElfsFenrirLosesAPointOncePastItsThreshold)
{
    User().Class = 2;
    CItem& fenrir = Ride(kFenrir);
    Hit(0, 160); // one count a hit: at 160 it has not passed yet
    EXPECT_EQ(fenrir.m_Durability, 255.0f);
    EXPECT_TRUE(Sent(0x2A).empty());
    Hit(0);
    EXPECT_EQ(fenrir.m_Durability, 254.0f);
    EXPECT_EQ(fenrir.m_WearCounter, 0);
}

// A gold Fenrir (excellent bit 4) wears to the blue Fenrir's defence key while the black Fenrir's attack key is
// exactly 1; the gold keys of the pet settings take no part in the wear.
TEST_F(MountWearTest, AGoldFenrirWearsToTheBlueDefenceKeyWhileTheBlackAttackKeyIsOne)
{
    const PetSettings saved = gConfigread;
    struct Case
    {
        const char* name;
        uint8_t excellent;
        int16_t blackAttack, goldAttack;
        int hits; // the hits after which the first point goes
    };
    const Case cases[] = {
        {"a gold Fenrir, the black key 1", 0x04, 1, 33, 11},
        {"a gold Fenrir, the black key 33", 0x04, 33, 1, 201},
        {"another Fenrir, the black key 1", 0x01, 1, 1, 201},
    };
    for (const Case& c : cases)
    {
        gConfigread.BlackFenrirAttackRise = c.blackAttack;
        gConfigread.GoldFenrirAttackRise = c.goldAttack;
        gConfigread.BlueFenrirDefRise = 10;
        gConfigread.GoldFenrirDurabilityRate = 50;
        gObjInventoryDeleteItem(kUser, kMountAt); // the last case's mount
        CItem& fenrir = Ride(kFenrir);
        fenrir.m_Excellent = c.excellent;
        Hit(0, c.hits - 1); // one count a hit
        EXPECT_EQ(fenrir.m_Durability, 255.0f) << c.name;
        Hit(0);
        EXPECT_EQ(fenrir.m_Durability, 254.0f) << c.name;
    }
    static_cast<PetSettings&>(gConfigread) = saved;
}

TEST_F(MountWearTest, ATimeLimitedOrUnriddenMountDoesNotWear)
{
    CItem& uniria = Ride(kUniria);
    uniria.m_Period = 1;
    Hit(1000);
    EXPECT_EQ(uniria.m_Durability, 255.0f);
    uniria.m_Period = 0;
    User().RidePetBuffCode = -1;
    Hit(1000);
    EXPECT_EQ(uniria.m_Durability, 255.0f);
}

TEST_F(MountWearTest, ABrokenFenrirOnTheFlyingMapGivesWayToASpare)
{
    User().MapNumber = 10;
    User().Class = 2;
    CItem& fenrir = Ride(kFenrir, 1.0f);
    Put(Make(kDinorant), 30);
    fenrir.m_WearCounter = 160;
    Hit(0);
    EXPECT_FALSE(User().pInventory[kMountAt].IsItem());
    EXPECT_TRUE(User().pInventory[30].IsItem());
    EXPECT_TRUE(Told(gLanguage.GetText(82)));
    EXPECT_EQ(User().MapNumber, 10);
}

TEST_F(MountWearTest, ABrokenFenrirWithWingsAndNoSpareStaysWhereItIs)
{
    User().MapNumber = 10;
    User().Class = 2;
    User().pInventory[7] = Make(kUpgradeWings);
    CItem& fenrir = Ride(kFenrir, 1.0f);
    fenrir.m_WearCounter = 160;
    Hit(0);
    EXPECT_TRUE(User().pInventory[kMountAt].IsItem());
    EXPECT_EQ(fenrir.m_Durability, 0.0f);
    EXPECT_TRUE(Sent(0x28).empty());
}

TEST_F(MountWearTest, ABrokenMountElsewhereIsTakenOffAndRemoved)
{
    Ride(kUniria, 5.0f);
    Hit(1000);
    EXPECT_FALSE(User().pInventory[kMountAt].IsItem());
    EXPECT_EQ(Sent(0x28), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0x28, kMountAt, 0}}));
}

TEST_F(MountWearTest, TheDarkHorseCountsPastItsEnduranceAndLosesAPoint)
{
    CItem& horse = Ride(kDarkHorse);
    User().MasterEffects.DarkHorseEnduranceBonus = 100;
    horse.m_WearCounter = 1599;
    Hit(0); // 1600 is not past 1600
    EXPECT_EQ(horse.m_Durability, 255.0f);
    Hit(0);
    EXPECT_EQ(horse.m_Durability, 254.0f);
    EXPECT_EQ(Sent(0xA9).size(), 1u); // the pet's level and experience before the durability
}

class PickaxeRepairFixture : public ItemExtrasFixture
{
};

TEST_F(PickaxeRepairFixture, RefusesPositionsPast204AnEmptySourceAndAnotherTarget)
{
    Put(Make(kBlessBundle), 12);
    Put(Make(kPickaxe, 0, 0, 100.0f), 13);
    Put(Make(kBlade), 14);
    const struct
    {
        int source, target;
    } refused[] = {{205, 13}, {12, 205}, {16, 13}, {12, 14}};
    for (const auto& c : refused)
        EXPECT_EQ(gObjPickaxeBundleRepair(kUser, c.source, c.target), 0) << c.source << " " << c.target;
    EXPECT_EQ(User().pInventory[13].m_Durability, 100.0f);
}

class SummonItemTest : public ItemExtrasFixture
{
};

TEST_F(SummonItemTest, EventMapsAndUnknownClassesSummonNothing)
{
    for (int map : {9, 10, 29, 32, 64, 70, 85, 99})
    {
        User().MapNumber = static_cast<int16_t>(map);
        EXPECT_EQ(gObjSummonMonsterByItem(kUser, 647), 0) << map;
        EXPECT_EQ(gObjColossusSummonMonster(kUser, 653, 1, 0), 0) << map;
    }
    User().MapNumber = 0;
    User().X = 300; // outside the grid: a wall cell, no safe zone
    EXPECT_EQ(gObjColossusSummonMonster(kUser, 99999, 0, 0), 0); // no attribute record
}
} // namespace
