// The pets bought with the pet command: the checks in their order, the prices and the removal.
#include "tests/world/objects/world_objects_fixture.h"
#include "world/monsters/make_monster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int kUser = 6;

MAKE_MONSTER_DATA Pet(int index, int level, int money, const char* name)
{
    MAKE_MONSTER_DATA pet;
    pet.Index = index;
    pet.Level = level;
    pet.Money = money;
    std::snprintf(pet.Name, sizeof(pet.Name), "%s", name);
    return pet;
}
} // namespace

class MakeMonsterTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        saved_ = gMakeMonsterList;
        OBJECT_DATA& u = User(kUser, "Hero", 0, 100, 100);
        u.Level = 95;
        u.Money = 10000;
    }
    void TearDown() override
    {
        gMakeMonsterList = saved_;
        WorldObjectsTest::TearDown();
    }
    std::vector<std::string> Notices() { return NoticesTo(kUser); }
    OBJECT_DATA& Hero() { return gObj[kUser]; }

    std::vector<MAKE_MONSTER_DATA> saved_;
};

TEST_F(MakeMonsterTest, TheFirstFailingCheckTellsTheShortfall)
{
    const struct
    {
        const char* name;
        MAKE_MONSTER_DATA pet;
        std::string notice;
    } cases[] = {
        {"five levels short", Pet(1, 100, 0, "P"), "Your Level is small to use this bot! Need more 5"},
        // Short of zen and of coins: the zen is told, the coin check is never made.
        {"zen before coins", [] { auto p = Pet(1, 1, 10500, "P"); p.QuellC = 9; return p; }(),
         "You need more Zen to use this bot! Need more 500"},
        {"goblin points", [] { auto p = Pet(1, 1, 0, "P"); p.GPoints = 3; return p; }(),
         "You need more GPoints to use this bot! Need more 3"},
    };
    for (const auto& c : cases)
    {
        ClearSent();
        EXPECT_FALSE(MakeMonsterCheck(kUser, c.pet)) << c.name;
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice}) << c.name;
    }
    EXPECT_EQ(Hero().Money, 10000);
}

TEST_F(MakeMonsterTest, ABoughtPetIsPaidForAndAnnounced)
{
    auto pet = Pet(3, 90, 4000, "Pup");
    pet.Ruud = 7;
    Hero().lpUserData->Ruud = 10;
    gMakeMonsterList = {pet};
    MakeMonsterSummonPet(kUser, 3);
    EXPECT_EQ(Hero().Money, 6000);
    EXPECT_EQ(Hero().lpUserData->Ruud, 3);
    EXPECT_EQ(FramesTo(kUser, 0xC1, 0xF3).front(), (std::vector<uint8_t>{0xC1, 0x05, 0xF3, 0x20, 0x00}));
    const auto notices = FramesTo(kUser, 0xC1, 0x0D);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notices[0].data() + 13)), "Pet 'Pup' created");
    EXPECT_EQ(notices[0][3], 1);
    EXPECT_EQ(std::vector<uint8_t>(notices[0].begin() + 8, notices[0].begin() + 13),
              (std::vector<uint8_t>{0xFF, 0xC8, 0x50, 0xFF, 20}));
}

TEST_F(MakeMonsterTest, OneCommandBuysOnePetAndTheRemovalBuysNone)
{
    gMakeMonsterList = {Pet(3, 1, 5000, "Dear"), Pet(3, 1, 1000, "Cheap"), Pet(-1, 1, 100, "Hidden")};
    MakeMonsterSummonPet(kUser, 3);
    EXPECT_EQ(Hero().Money, 5000) << "charged once";
    MakeMonsterSummonPet(kUser, -1);
    EXPECT_EQ(Hero().Money, 5000) << "the entry numbered -1 is not sold by the removal";
    EXPECT_EQ(Notices().back(), "Pet has been removed");
    // A pet the user cannot afford is passed over for the next of the same number.
    Hero().Money = 2000;
    MakeMonsterSummonPet(kUser, 3);
    EXPECT_EQ(Hero().Money, 1000);
    EXPECT_EQ(Notices().back(), "Pet 'Cheap' created");
}

TEST_F(MakeMonsterTest, AFreePetCostsNothingAndIsStillAnnounced)
{
    gMakeMonsterList = {Pet(8, 0, 0, "Free")};
    MakeMonsterSummonPet(kUser, 8);
    EXPECT_EQ(Hero().Money, 10000);
    EXPECT_EQ(Notices().back(), "Pet 'Free' created");
}
