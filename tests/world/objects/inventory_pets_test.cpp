// Pets and buff items used from the bag, the questions combat asks about worn pets and wings, and the wear of
// guardian pets, transformation rings and the accessories that wear with time.
#include "inventory_fixture.h"
#include "terrain_fixture.h"

#include "world/objects/inventory_pets.h"
#include "world/objects/item_wear.h"
#include "world/objects/user_second_steps.h"
#include "world/data/user_data.h"
#include "tests/world/store_reset.h"

#include <gtest/gtest.h>

namespace
{
class InventoryPetsTest : public PlayerInventoryTest
{
protected:
    OBJECT_DATA& Player() { return PlayerInventoryTest::Player("tamer"); }
    static CItem& Put(OBJECT_DATA& u, int position, int code, float durability = 255, uint8_t inUse = 0)
    {
        CItem& item = PlayerInventoryTest::Put(u, position, code, durability);
        item.m_PetInUse = inUse;
        return item;
    }
};
} // namespace

TEST_F(InventoryPetsTest, TheSearchKeepsTheLastPetInUseAndTheFirstBuffItemOfAGroup)
{
    OBJECT_DATA& u = Player();
    Put(u, 20, 6658, 255, 1);
    Put(u, 40, 6693, 255, 1);
    Put(u, 50, 6659, 255, 0);
    Put(u, 30, 6661, 255, 1);
    Put(u, 60, 6786, 253);
    Put(u, 61, 6787, 254);
    Put(u, 62, 6789, 254);
    Put(u, 204, 6658, 255, 1); // the personal shop is no bag position
    EXPECT_EQ(gObjSearchInventoryPets(kFirstUser), 1);
    EXPECT_EQ(u.RidePetSlot, 40) << "the later ride pet in use wins";
    EXPECT_EQ(u.pInventory[40].m_PetActive, 1);
    EXPECT_EQ(u.DarkSpiritSlot, 30);
    EXPECT_EQ(u.lpUserData->BagBuffItemPos[1], 61) << "253 is not in use; the first of 254 stays";
    EXPECT_TRUE(Logged("[CRenewal][InvenPet][SearchRidePet][tamer][tamer] [Success] PetIndex:[6693], Pos:[40]"));
    EXPECT_TRUE(Logged("[DarkSpirit][InvenPet][SearchDarkSpirit][tamer][tamer] [Success] PetIndex:[6661], Pos:[30]"));

    EXPECT_EQ(gObjCheckInventoryPet(kFirstUser, 50), 1);
    EXPECT_EQ(u.RidePetSlot, 40) << "a pet not in use is not taken";
    EXPECT_EQ(gObjCheckInventoryPet(kFirstUser, 70), 0) << "an empty position";
    Monster(1, 5, 0, 10, 10);
    EXPECT_EQ(gObjSearchInventoryPets(1), 0) << "not a player";
}

TEST_F(InventoryPetsTest, AMissingBuffRecordIsReportedButTheOtherItemsAreStillChecked)
{
    OBJECT_DATA& u = Player();
    Put(u, 20, 6658, 255, 0);
    u.RidePetSlot = 20;
    Put(u, 30, 6661, 255, 1);
    u.DarkSpiritSlot = 30;
    EXPECT_EQ(gObjInventoryPetBuffs(kFirstUser), 0);
    EXPECT_TRUE(Logged("[CRenewal][InvenPet][InvenPetBuff][tamer][tamer] PetIndex:[6658], Pos:[20] [Fail] lpBuffData is "
                       "Null"));
    EXPECT_TRUE(Logged("[DarkSpirit][InvenPet][InvenPetBuff][tamer][tamer] PetIndex:[6661], Pos:[30] [Fail] lpBuffData "
                       "is Null"))
        << "the dark spirit is still looked at";
    EXPECT_EQ(gObjInventoryPetBuffs(kTotal), 0);
}

TEST_F(InventoryPetsTest, CombatsQuestionsAboutLivePetsAndWings)
{
    OBJECT_DATA& u = Player();
    EXPECT_EQ(gObjHasDamageAbsorbPet(&u), 0);
    Put(u, PET_POSITION, 6656, 3);
    EXPECT_EQ(gObjHasDamageAbsorbPet(&u), 1);
    u.pInventory[PET_POSITION].m_Durability = 0;
    EXPECT_EQ(gObjHasDamageAbsorbPet(&u), 0);
    Put(u, PET_POSITION, 6721, 1);
    EXPECT_EQ(gObjHasLiveGuardianAngel(&u), 1);
    Put(u, WINGS_POSITION, 6144, 10);
    EXPECT_EQ(gObjHasLiveWings(&u), 1);
    Put(u, WINGS_POSITION, 7000, 10);
    EXPECT_EQ(gObjHasLiveWings(&u), 0) << "no wings";
    Put(u, 30, 6659, 10);
    u.RidePetSlot = 30;
    EXPECT_EQ(gObjHasLiveHelperPet(&u), 0) << "the ridden pet is no uniria";
    Put(u, 30, 6658, 10);
    EXPECT_EQ(gObjHasLiveHelperPet(&u), 1);
    u.pInventory[30].m_Durability = 0;
    EXPECT_EQ(gObjHasLiveHelperPet(&u), 0);
}

TEST_F(InventoryPetsTest, GuardianPetsLoseDurabilityByCodeInTheirOwnPrecision)
{
    const struct
    {
        int code;
        int damage;
        float slowdown;
        float loss;
    } cases[] = {
        {6657, 100, 0, 2.0f}, {6657, 100, 4, 0.5f}, {6736, 100, 0, 0.4f}, {6779, 25, 0, 0.1f},
        {6720, 100, 0, 0.2f}, {6721, 33, 0, 0.066f}, {6656, 100, 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player();
        u.GuardianPetWearValue = c.slowdown;
        Put(u, PET_POSITION, c.code, 100);
        ClearSent();
        gObjWearDownPet(&u, c.damage);
        EXPECT_FLOAT_EQ(u.pInventory[PET_POSITION].m_Durability, 100 - c.loss) << c.code;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x2A).size(), c.loss > 0 ? 1u : 0u) << c.code;
    }
}

TEST_F(InventoryPetsTest, ABrokenPetIsRemovedAndTimeLimitedPetsDoNotWear)
{
    OBJECT_DATA& u = Player();
    Put(u, PET_POSITION, 6720, 1.1f).m_Level = 2;
    ClearSent();
    gObjWearDownPet(&u, 100);
    EXPECT_FALSE(u.pInventory[PET_POSITION].IsItem());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x28), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0x28, 8, 1}}));
    EXPECT_TRUE(Logged("[tamer][tamer] "));
    EXPECT_TRUE(Logged("+2 Item is broken because durability is exhausted"));

    Put(u, PET_POSITION, 6720, 50).m_Period = 1;
    gObjWearDownPet(&u, 100);
    EXPECT_FLOAT_EQ(u.pInventory[PET_POSITION].m_Durability, 50);
}

TEST_F(InventoryPetsTest, ABrokenGuardianOnAnEventMapIsReplacedByTheSameFromTheBag)
{
    const ItemTableScope table;
    OBJECT_DATA& u = Player();
    u.MapNumber = 11;
    Put(u, PET_POSITION, 6720, 1.1f);
    CItem& spare = Put(u, 30, 6720, 50);
    spare.m_Serial = 4242;           // a serial-0 item may not move
    spare.m_ClassPermission[0] = 1;  // the tamer's class may wear it
    spare.m_Slot = PET_POSITION;     // and it is worn at the pet position
    ClearSent();
    gObjWearDownPet(&u, 100);
    EXPECT_EQ(u.pInventory[PET_POSITION].m_Code, 6720);
    EXPECT_FLOAT_EQ(u.pInventory[PET_POSITION].m_Durability, 50);
    EXPECT_FALSE(u.pInventory[30].IsItem());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x28),
              (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0x28, 8, 1}, {0xC1, 0x05, 0x28, 30, 0}}));
    // The client is told the spare went to the pet position, with the spare's own description.
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x24),
              (std::vector<std::vector<uint8_t>>{
                  {0xC3, 0x11, 0x24, 0, PET_POSITION, 0x40, 0, 50, 0, 0, 0xD0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(NoticesTo(kFirstUser).size(), 1u);
}

TEST_F(InventoryPetsTest, TransformationRingsWearByTheHundredthAndBreakAtZero)
{
    OBJECT_DATA& u = Player();
    u.SkinClass = 5;
    Put(u, 10, 6666, 1.01f);
    Put(u, 11, 6732, 3.0f).m_Period = 1; // this kind wears only with period byte 0
    ClearSent();
    gObjWearDownTransformRings(&u);
    EXPECT_FALSE(u.pInventory[10].IsItem());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x28), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0x28, 10, 0}}));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x2A), (std::vector<std::vector<uint8_t>>{{0xC1, 0x06, 0x2A, 10, 0, 0}}));
    EXPECT_TRUE(Logged("Item broken because durability exhausted"));
    EXPECT_FLOAT_EQ(u.pInventory[11].m_Durability, 3.0f);

    Put(u, 10, 6695, 5.5f);
    ClearSent();
    gObjWearDownTransformRings(&u);
    EXPECT_FLOAT_EQ(u.pInventory[10].m_Durability, 5.48f);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x2A).empty()) << "no message while the whole part stays";
    u.SkinClass = -1;
    gObjWearDownTransformRings(&u);
    EXPECT_FLOAT_EQ(u.pInventory[10].m_Durability, 5.48f) << "no look, no wear";
}

// Every tenth second the wings, then the rings (off the safe zone only), then the pendant (on every cell) take
// their step; each one reports its durability, in that order.
TEST_F(InventoryPetsTest, AccessoriesWearEveryTenthSecondWingsRingsThenPendantAndOnlyTheRingsRestInTown)
{
    const struct
    {
        bool safe;
        std::vector<std::vector<uint8_t>> told; // position, durability
    } cases[] = {{false, {{7, 200}, {10, 30}, {11, 40}, {9, 20}}}, {true, {{7, 200}, {9, 20}}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.safe ? "on a safe-zone cell" : "in the field");
        TerrainFile terrain;
        if (c.safe)
            terrain.Set(10, 10, MAP_ATTR_SAFE);
        ASSERT_TRUE(terrain.LoadInto(MapC[0], dir_, 0, c.safe ? "safe.att" : "open.att"));
        OBJECT_DATA& u = Player();
        u.WearSeconds = 0;
        Put(u, 7, 6144, 200);  // wings
        Put(u, 9, 6668, 20);   // a pendant
        Put(u, 10, 6664, 30);  // two rings
        Put(u, 11, 6665, 40);
        ClearSent();
        for (int second = 1; second < 10; ++second)
            gObjUserSecondSteps(&u);
        EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x2A).empty()) << "nine seconds without the accessory step";
        gObjUserSecondSteps(&u);
        std::vector<std::vector<uint8_t>> expected;
        for (const auto& told : c.told)
            expected.push_back({0xC1, 0x06, 0x2A, told[0], told[1], 0});
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x2A), expected);
        EXPECT_EQ(u.pInventory[10].m_WearCounter, c.safe ? 0 : 1) << "a ring's counter moves off the safe zone only";
        EXPECT_EQ(u.pInventory[9].m_WearCounter, 1);
    }
}
