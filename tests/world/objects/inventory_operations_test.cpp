// Inventory and item operations: the zen cap, counts and deletions by code, stacking a picked-up item, pet
// experience, the timed potions, the serial check of item actions and the lost chaos box log.
#include "inventory_fixture.h"

#include "world/base/common_server_cfg.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map_item.h"
#include "world/wire/links/save_logs.h"

#include <gtest/gtest.h>

namespace
{
class InventoryOperationsTest : public PlayerInventoryTest
{
protected:
    OBJECT_DATA& Player() { return PlayerInventoryTest::Player("keeper"); }
    static CItem& Put(OBJECT_DATA& u, int position, int code, int level = 0, float durability = 1)
    {
        return PlayerInventoryTest::Put(u, position, code, durability, level);
    }
};
} // namespace

TEST_F(InventoryOperationsTest, ZenIsCappedAtTwoBillion)
{
    OBJECT_DATA& u = Player();
    u.Money = 1999999000;
    EXPECT_EQ(gObjCheckMoneyCapacity(kFirstUser, 1000), 1);
    ClearSent();
    EXPECT_EQ(gObjCheckMoneyCapacity(kFirstUser, 1001), 0);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x0D).size(), 1u) << "the user is told";
    EXPECT_EQ(u.Money, 1999999000);
    EXPECT_EQ(gObjCheckMoneyCapacity(kTotal, 1), 0);
}

TEST_F(InventoryOperationsTest, CountsAndSearchesWalkPositionsUpTo203)
{
    OBJECT_DATA& u = Player();
    Put(u, 0, 1030, 3);
    Put(u, 50, 1030, 4);
    Put(u, 204, 1030, 3); // the personal shop is never counted
    Put(u, 100, 7173);
    Put(u, 60, 7185);
    EXPECT_EQ(gObjCountItemsByTypeLevel(kFirstUser, 2, 6, -1), 2);
    EXPECT_EQ(gObjCountItemsByTypeLevel(kFirstUser, 2, 6, 4), 1);
    EXPECT_EQ(gObjCountItemsByCode(kFirstUser, 1030), 2);
    EXPECT_EQ(gObjCountItemsByCode(kFirstUser, -1), 0);
    EXPECT_EQ(gObjFindManaPotionSlot(kFirstUser), 100);
    EXPECT_EQ(gUserFindDevilSquareKeyEyes(kFirstUser), 0);
    Put(u, 61, 7186);
    EXPECT_EQ(gUserFindDevilSquareKeyEyes(kFirstUser), 1);
}

TEST_F(InventoryOperationsTest, EventChipsAreDeletedTenAtATimeInPositionOrder)
{
    for (const int chips : {7, 12})
    {
        OBJECT_DATA& u = Player();
        for (int i = 0; i < chips; ++i)
            Put(u, 12 + i, 7189);
        EXPECT_EQ(gObjCheckRenaCount(kFirstUser), chips >= 10 ? 1 : 0);
        ClearSent();
        EXPECT_EQ(gObjDeleteRenas(kFirstUser), chips >= 10 ? 1 : 0) << chips;
        EXPECT_EQ(gObjCountItemsByCode(kFirstUser, 7189), chips >= 10 ? chips - 10 : 0) << chips;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x28).size(), static_cast<size_t>(std::min(chips, 10)));
        if (chips == 12)
        {
            EXPECT_EQ(u.pInventory[22].m_Code, 7189) << "the first ten go";
        }
    }
    EXPECT_TRUE(Logged("[EventChip] [keeper][keeper] Delete Rena (12)"));
}

TEST_F(InventoryOperationsTest, DeletingByTypeTakesAtLeastOne)
{
    OBJECT_DATA& u = Player();
    Put(u, 20, 1030);
    Put(u, 21, 1030);
    Put(u, 22, 1030);
    gObjDeleteItemsByType(kFirstUser, 2, 6, 0);
    EXPECT_EQ(gObjCountItemsByCode(kFirstUser, 1030), 2);
    gObjDeleteItemsByType(kFirstUser, 2, 6, 5);
    EXPECT_EQ(gObjCountItemsByCode(kFirstUser, 1030), 0);
    EXPECT_TRUE(Logged("[DeleteItem] [keeper][keeper] Delete (2,6)(22)"));
}

TEST_F(InventoryOperationsTest, APickedUpStackFillsTheStacksAndLeavesTheRestOnTheGround)
{
    OBJECT_DATA& u = Player();
    Put(u, 12, 7180, 0, 45);
    Put(u, 13, 7180, 0, 40);
    Put(u, 14, 7180, 1, 10); // another level is no stack of it
    CMapItem ground;
    ground.m_Code = 7180;
    ground.m_Durability = 30;
    ClearSent();
    EXPECT_EQ(gObjStackPickedItem(&ground, 0, 0, kFirstUser, 50, 7180), -1);
    EXPECT_FLOAT_EQ(u.pInventory[12].m_Durability, 50);
    EXPECT_FLOAT_EQ(u.pInventory[13].m_Durability, 50);
    EXPECT_FLOAT_EQ(ground.m_Durability, 15) << "what no stack could take stays on the ground";
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x2A),
              (std::vector<std::vector<uint8_t>>{{0xC1, 0x06, 0x2A, 12, 50, 0}, {0xC1, 0x06, 0x2A, 13, 50, 0}}));
    EXPECT_EQ(gObjFindStackSlot(kFirstUser, 50, 7180), -1);
    EXPECT_EQ(gObjFindStackSlot(kFirstUser, 60, 7180), 12);
}

TEST_F(InventoryOperationsTest, ADarkLordsPetsShareTheExperienceRavenFirst)
{
    OBJECT_DATA& u = Player();
    u.Class = 4;
    const float saved = gDarkSpiritAddExperience;
    gDarkSpiritAddExperience = 1;
    CItem& raven = Put(u, 30, 6661, 1, 255);
    raven.m_PetFlag = 1;
    raven.m_PetLevel = 1;
    u.DarkSpiritSlot = 30;
    CItem& horse = Put(u, 31, 6660, 1, 255);
    horse.m_PetFlag = 1;
    horse.m_PetLevel = 1;
    u.RidePetSlot = 31;
    gObjGivePetItemExperience(kFirstUser, 1000);
    EXPECT_EQ(raven.m_PetExp, 100);
    EXPECT_EQ(horse.m_PetExp, 100);
    u.RidePetSlot = 0;
    gObjGivePetItemExperience(kFirstUser, 1000);
    EXPECT_EQ(raven.m_PetExp, 300) << "alone the raven gets a fifth";
    gDarkSpiritAddExperience = -2;
    gObjGivePetItemExperience(kFirstUser, 1000);
    EXPECT_EQ(raven.m_PetExp, 300) << "a negative factor gives nothing";
    u.Class = 1;
    gDarkSpiritAddExperience = 1;
    gObjGivePetItemExperience(kFirstUser, 1000);
    EXPECT_EQ(raven.m_PetExp, 300) << "only dark lords";
    gDarkSpiritAddExperience = saved;
}

TEST_F(InventoryOperationsTest, TimedPotionsStartTheClientsTimer)
{
    OBJECT_DATA& u = Player();
    const struct
    {
        int type;
        std::vector<uint8_t> timer;
        int flag;
    } cases[] = {{1, {0xC3, 0x06, 0x29, 0, 180, 0}, 0},
                 {2, {0xC3, 0x06, 0x29, 1, 90, 0}, 1},
                 {77, {0xC3, 0x06, 0x29, 2, 60, 0}, 0},
                 {5, {0xC3, 0x06, 0x29, 0, 80, 0}, 0}};
    for (const auto& c : cases)
    {
        u.SpecialPotionFlag = 0;
        ClearSent();
        gObjSpecialPotionStart(&u, c.type);
        EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x29), std::vector<std::vector<uint8_t>>{c.timer}) << c.type;
        EXPECT_EQ(u.SpecialPotionFlag, c.flag) << c.type;
    }
    EXPECT_EQ(u.SpecialPotionSeconds, 90);
    ClearSent();
    gObjUseSiegePotion(kFirstUser, 0);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0x29).empty());
    gObjUseSiegePotion(kFirstUser, 1);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x29),
              (std::vector<std::vector<uint8_t>>{{0xC3, 0x06, 0x29, 2, 60, 0}}));
}

TEST_F(InventoryOperationsTest, SerialZeroItemsAreRefusedOnlyWhileTheCheckIsOn)
{
    const int32_t saved = gItemSerialCheck;
    CItem item;
    item.m_Code = 1030;
    item.m_Serial = 0;
    const struct
    {
        int check;
        int code;
        uint64_t serial;
        int blocked;
    } cases[] = {{1, 1030, 0, 1}, {1, 1030, 55, 0}, {0, 1030, 0, 0}, {1, 6159, 0, 0}, {1, 7199, 0, 0}};
    for (const auto& c : cases)
    {
        gItemSerialCheck = c.check;
        item.m_Code = static_cast<int16_t>(c.code);
        item.m_Serial = c.serial;
        EXPECT_EQ(IsSerialZeroItemBlocked(item), c.blocked) << c.check << " " << c.code << " " << c.serial;
    }
    item.Clear();
    gItemSerialCheck = 1;
    EXPECT_EQ(IsSerialZeroItemBlocked(item), 0) << "an empty position";
    gItemSerialCheck = saved;
}

TEST_F(InventoryOperationsTest, TheLostChaosBoxIsLoggedItemByItem)
{
    OBJECT_DATA& u = Player();
    for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
        u.pChaosBox[position].Clear();
    u.pChaosBox[3].m_Code = 1030;
    u.pChaosBox[3].m_Level = 5;
    u.pChaosBox[3].m_Serial = 77;
    u.pChaosBox[3].m_Durability = 12.7f;
    gObjLogChaosBoxItems(&u);
    EXPECT_EQ(LoggedCount("[ChaosBoxItemList][Lost ItemList] [keeper][keeper] [3,"), 1);
    EXPECT_TRUE(Logged(",5,0,0,0] Serial:[77][12] Ex:[0,0,0,0,0,0,0] Set:[0] 380:[0] HO:[0,0] E:[0]"));
}
