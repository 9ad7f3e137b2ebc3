// The later combination families on the sample items, each on a table of box contents: the angel weapons,
// shields, books and sets, the blood-angel pieces, conversion orders, dragon balls and the blue egg on the
// newer-recipe frame; the archangel weapon steps and the jewel, feather and wing recipes. Each success is the
// exact result request; each refusal leaves the box, the zen and the lock as they were.
#include "tests/world/crafting/mix_fixture.h"

#include "platform/crt_random.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/random.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>

namespace
{
constexpr int C(int category, int index)
{
    return ItemCode(category, index);
}

constexpr int kChaos = C(12, 15);
constexpr int kBlessBundle = C(12, 30);
constexpr int kSoulBundle = C(12, 31);
constexpr int kCreation = C(14, 22);
constexpr int kGuardian = C(14, 31);
constexpr int kLife = C(14, 16);
constexpr int kSeal = C(14, 405);
constexpr int kDusk = C(14, 386); // the DARKANGEL token
constexpr int kDawn = C(14, 406); // the HOLYANGEL token

using Piece = BoxPiece;

// What the recipe must ask for.
struct Wanted
{
    int code;
    int level = 0;
    int skill = 0;
    int luck = 0;
    int option = 0;
    int excellent = 0;
    std::array<uint8_t, 5> sockets = {255, 255, 255, 255, 255};
};

struct Case
{
    const char* name;
    uint8_t number;
    std::vector<Piece> box;
    int64_t charge;                // taken from 50,000,000 on a success
    std::optional<Wanted> result;  // none: refused with the code
    uint8_t code = 0;
};

std::vector<Piece> Angel(int token, std::vector<Piece> more)
{
    std::vector<Piece> box = {{token}, {kChaos}, {kBlessBundle, 2}, {kSoulBundle, 2}, {kCreation}};
    box.insert(box.end(), more.begin(), more.end());
    return box;
}

class MixFamiliesTest : public MixFixture
{
public:
    void SetUp() override
    {
        MixFixture::SetUp();
        g_CastleSiegeSync.TaxRateChaos = 0;
        gConfigArdo.HammerArchangelMixSuccessRate = 100;
        gConfigArdo.HammerArchangelMixMoney = 10000000;
        gConfigArdo.AbsoluteArchangelMixSuccessRate = 100;
        gConfigArdo.AbsoluteArchangelMixMoney = 20000000;
        gConfigArdo.AbsoluteArchangelClearItems = 0;
    }
    void TearDown() override
    {
        g_CastleSiegeSync.TaxRateChaos = 0;
        MixFixture::TearDown();
    }
    // The shared sequence seeded so that its next draw modulo 100 is below the rate (or not).
    static void SeedRoll(int rate, bool success)
    {
        for (uint32_t seed = 1;; ++seed)
        {
            LargeRandomSeed(seed);
            if ((static_cast<int>(LargeRandomNext() % 100) < rate) == success)
            {
                LargeRandomSeed(seed);
                return;
            }
        }
    }
    void Run(const Case& c)
    {
        g_MixSystem.ClearChaosBox(kUser);
        sent_.clear();
        requests_.clear();
        User().Money = 50000000;
        User().ChaosLock = 0;
        Fill(c.box);
        const int items = BoxItems();
        Mix(c.number);
        EXPECT_EQ(User().ChaosLock, 0) << c.name;
        if (!c.result)
        {
            EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(c.code)}) << c.name;
            EXPECT_EQ(BoxItems(), items) << c.name;
            EXPECT_EQ(User().Money, 50000000) << c.name;
            EXPECT_TRUE(requests_.empty()) << c.name;
            return;
        }
        EXPECT_TRUE(Answers().empty()) << c.name << ": the result comes with the storage answer";
        EXPECT_EQ(User().Money, 50000000 - c.charge) << c.name;
        ASSERT_EQ(requests_.size(), 1u) << c.name;
        const ItemSerialRequest& r = requests_[0];
        const Wanted& w = *c.result;
        EXPECT_EQ(r.destination, ITEM_CREATE_CHAOS_BOX) << c.name;
        EXPECT_EQ(r.item.itemCode, w.code) << c.name;
        EXPECT_EQ(r.item.level, w.level) << c.name;
        EXPECT_EQ(r.item.skill, w.skill) << c.name;
        EXPECT_EQ(r.item.luck, w.luck) << c.name;
        EXPECT_EQ(r.item.option, w.option) << c.name;
        EXPECT_EQ(r.item.excellent, w.excellent) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(r.item.sockets, r.item.sockets + 5),
                  std::vector<uint8_t>(w.sockets.begin(), w.sockets.end()))
            << c.name;
    }
};

TEST_F(MixFamiliesTest, TheAngelWeaponShieldBookAndSetRecipesOnATableOfBoxes)
{
    // The set pieces draw their luck from the C runtime generator.
    constexpr uint32_t kLuckSeed = 3;
    platform::srand(kLuckSeed);
    const int setLuck = platform::rand() % 100 < 50 ? 1 : 0;
    const std::array<uint8_t, 5> twoSockets = {1, 2, 255, 255, 255};
    const Case cases[] = {
        {"DARKANGEL weapon: free and sure", 80, Angel(kDusk, {{C(0, 42), 0, 0, 1, 1, 0x03, twoSockets}}), 0,
         Wanted{C(0, 54), 0, 1, 1, 0, 0x03, twoSockets}},
        {"HOLYANGEL weapon: the weapon's skill, luck, excellent byte and sockets", 93,
         Angel(kDawn, {{C(0, 54), 9, 3, 1, 1, 0x21, twoSockets}}), 10000000,
         Wanted{C(0, 57), 0, 1, 1, 0, 0x21, twoSockets}},
        {"two HOLYANGEL tokens", 93, Angel(kDawn, {{kDawn}, {C(0, 54)}}), 0, std::nullopt, 0},
        {"a bless bundle of level 1 is no material", 93,
         {{kDawn}, {kChaos}, {kBlessBundle, 1}, {kSoulBundle, 2}, {kCreation}, {C(0, 54)}}, 0, std::nullopt, 0},
        {"a weapon of another tier", 93, Angel(kDawn, {{C(0, 42)}}), 0, std::nullopt, 0},
        {"an unlisted +11 +4 item beside the weapon makes two", 93,
         Angel(kDawn, {{C(0, 54)}, {C(0, 3), 11, 4}}), 0, std::nullopt, 0},
        {"an unlisted +11 +4 item alone names no result", 93, Angel(kDawn, {{C(0, 3), 11, 4}}), 0, std::nullopt, 0},
        {"a non-excellent bone blade base is no main item", 94,
         {{C(14, 408)}, {kSeal}, {kBlessBundle, 2}, {kSoulBundle, 2}, {kCreation}, {C(0, 22)}}, 0, std::nullopt,
         0},
        {"shield: everything kept, the add-option too", 108,
         Angel(kDusk, {{C(6, 44), 13, 2, 1, 0, 0x02, twoSockets}}), 10000000,
         Wanted{C(6, 45), 0, 0, 1, 2, 0x02, twoSockets}},
        {"book: everything kept but the add-option", 116,
         Angel(kDusk, {{C(5, 57), 13, 2, 1, 0, 0x02, twoSockets}}), 10000000,
         Wanted{C(5, 58), 0, 0, 1, 0, 0x02, twoSockets}},
        {"shield with a bless bundle of level 0", 108,
         {{kDusk}, {kChaos}, {kBlessBundle, 0}, {kSoulBundle, 2}, {kCreation}, {C(6, 44)}}, 0, std::nullopt, 0},
        {"set upgrade: luck, excellent byte and sockets, no skill", 100,
         Angel(C(14, 341), {{C(8, 100), 7, 3, 1, 1, 0x05, twoSockets}}), 10000000,
         Wanted{C(8, 140), 0, 0, 1, 0, 0x05, twoSockets}},
        {"a non-excellent listed piece is upgraded as well", 100, Angel(C(14, 341), {{C(8, 100)}}), 10000000,
         Wanted{C(8, 140)}},
        {"set upgrade with an unlisted level-9 item", 100, Angel(C(14, 341), {{C(8, 100)}, {C(0, 3), 9}}), 0,
         std::nullopt, 0},
        {"DARKANGEL set takes bundles of any level", 81,
         {{C(14, 341)}, {kChaos}, {kBlessBundle, 0}, {kSoulBundle, 0}, {kCreation}, {C(8, 98)}}, 0,
         Wanted{C(8, 138), 0, 0, setLuck}},
        {"conversion order: level, luck and add-option kept", 83,
         {{C(14, 394)}, {kChaos}, {kBlessBundle, 0}, {kSoulBundle, 0}, {C(9, 159), 9, 2, 1}}, 0,
         Wanted{C(9, 140), 9, 0, 1, 2}},
        {"conversion order with a second token", 83,
         {{C(14, 394)}, {C(14, 394)}, {kChaos}, {kBlessBundle, 0}, {kSoulBundle, 0}, {C(9, 159)}}, 0,
         std::nullopt, 0},
        {"blue egg with an extra chaos jewel", 124,
         {{C(13, 211)}, {kBlessBundle, 2}, {kSoulBundle, 2}, {kSeal}, {kLife}, {kChaos}}, 0, std::nullopt, 0},
        {"seven dragon balls without the sigil", 123,
         {{C(14, 421)}, {C(14, 422)}, {C(14, 423)}, {C(14, 424)}, {C(14, 425)}, {C(14, 426)}, {C(14, 427)}}, 0,
         std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        platform::srand(kLuckSeed);
        SeedRoll(45, true); // below the lowest rate of the table
        Run(c);
    }
}

TEST_F(MixFamiliesTest, TheHolyAngelSetRefusesBundlesBelowLevelTwo)
{
    Run({"HOLYANGEL set with a bless bundle of level 0", 82,
         {{C(14, 389)}, {kChaos}, {kBlessBundle, 0}, {kSoulBundle, 2}, {kCreation}, {C(8, 138)}}, 0, std::nullopt,
         0});
}

TEST_F(MixFamiliesTest, TheCastleTaxOnTopOfTheZenRefusesWithCodeTwoAndChargesNothing)
{
    g_CastleSiegeSync.TaxRateChaos = 3;
    g_MixSystem.ClearChaosBox(kUser);
    Fill(Angel(kDawn, {{C(0, 54)}}));
    User().Money = 10200000; // the 10,000,000 but not the 300,000 of tax
    Mix(93);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(2)});
    EXPECT_EQ(User().Money, 10200000);
    EXPECT_EQ(BoxItems(), 6);
    EXPECT_EQ(User().ChaosLock, 0);
}

TEST_F(MixFamiliesTest, AFailedShieldRollKeepsOnlyTheShieldAtLevelZeroAndAFailedWeaponRollEmptiesTheBox)
{
    Fill(Angel(kDusk, {{C(6, 44), 13, 2}}));
    SeedRoll(80, false);
    Mix(108);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
    ASSERT_EQ(BoxItems(), 1);
    const auto kept = std::find_if(User().pChaosBox, User().pChaosBox + CHAOS_BOX_SIZE,
                                   [](const CItem& item) { return item.IsItem(); });
    EXPECT_EQ(kept->m_Code, C(6, 44));
    EXPECT_EQ(kept->m_Level, 0);
    EXPECT_EQ(User().Money, 50000000 - 10000000) << "a failed roll is charged";
    EXPECT_TRUE(Logged("[CREATION DARKANGEL SHIELD][Mixer][Mixer] CBMix Failure - (ChaosSuccessRate: 80, "
                       "ChaosMoney: 10000000)"));
    EXPECT_EQ(User().ChaosLock, 0);
}

TEST_F(MixFamiliesTest, TheBloodAngelPieceTakesItsLevelAndFreshDrawsFromTheToken)
{
    // (13,388) is the second token of its row: a helm of index 101.
    constexpr uint32_t kSeed = 77;
    platform::srand(kSeed);
    const int a = platform::rand() % 100;
    const int b = platform::rand() % 3;
    const int c = platform::rand() % 100;
    const uint8_t option = (b == 0 && a < 4) ? 3 : (b == 1 && a < 8) ? 2 : (b == 2 && a < 12) ? 1 : 0;
    platform::srand(kSeed);
    Run({"+11 piece", 79, {{C(14, 399)}, {C(13, 388)}}, 0,
         Wanted{C(7, 101), 11, 0, c < 4 ? 1 : 0, option}});
    EXPECT_TRUE(Logged("[BLOODANGEL +11 MIX] [Mixer][Mixer] CBMix Success. ItemType(" + std::to_string(C(7, 101))));
    Run({"a code between the token rows", 78, {{C(13, 407)}, {C(14, 428)}}, 0, std::nullopt, 0});
}

TEST_F(MixFamiliesTest, TheCompletedDragonBallsDrawFromTheirListAtTheLevelOfTheDraw)
{
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        g_MixSystem.ClearChaosBox(kUser);
        requests_.clear();
        User().Money = 50000000;
        std::vector<Piece> box;
        for (int index = 421; index <= 427; ++index)
            box.push_back({C(14, index)});
        box.push_back({kSeal});
        Fill(box);
        LargeRandomSeed(seed);
        if (static_cast<int>(LargeRandomNext() % 100) >= 60)
            continue; // a failed roll
        LargeRandomSeed(seed);
        Mix(123);
        ASSERT_EQ(requests_.size(), 1u) << seed;
        const int code = requests_[0].item.itemCode;
        EXPECT_TRUE(code == C(14, 428) || (code >= C(16, 167) && code <= C(16, 194))) << code;
        EXPECT_EQ(requests_[0].item.level, code == C(14, 428) ? 0 : 1) << code;
        seen.insert(code);
    }
    EXPECT_GT(seen.size(), 5u) << "the draw spreads over the list";
}

TEST_F(MixFamiliesTest, TheArchangelStepsAndTheJewelFeatherAndWingRecipesOnATableOfBoxes)
{
    const std::array<uint8_t, 5> archangelSockets = {6, 7, 255, 255, 255};
    const auto shards = [](float a, float b, float c, std::vector<Piece> more) {
        std::vector<Piece> box = {{.code = C(14, 342), .durability = a},
                                  {.code = C(14, 342), .durability = b},
                                  {.code = C(14, 342), .durability = c},
                                  {kSoulBundle},
                                  {kChaos},
                                  {kCreation},
                                  {kGuardian}};
        box.insert(box.end(), more.begin(), more.end());
        return box;
    };
    const Case cases[] = {
        {"hammer from shards of 3, 3 and 4", 87, shards(3, 3, 4, {{kBlessBundle}}), 10000000, Wanted{C(14, 343)}},
        {"shards of 3, 3 and 3", 87, shards(3, 3, 3, {{kBlessBundle}}), 0, std::nullopt, 7},
        {"a +7 weapon counts as the bless bundle", 87, shards(3, 3, 4, {{C(0, 3), 7}}), 10000000,
         Wanted{C(14, 343)}},
        {"upgrade of a +15 weapon", 88,
         {{C(0, 19), 15, 0, 1, 1}, {kBlessBundle}, {kSoulBundle}, {C(12, 136)}, {kChaos}}, 20000000,
         Wanted{C(0, 51), 0, 1, 1, 0, 39, archangelSockets}},
        {"a hammer alone names no weapon", 88, {{C(14, 343)}}, 0, std::nullopt, 7},
        {"jewel capsule with an extra chaos jewel", 89, {{C(14, 400)}, {C(14, 401)}, {C(14, 402)}, {kChaos}},
         13000000, Wanted{C(14, 403)}},
        {"jewel capsule short of a spark", 89, {{C(14, 400)}, {C(14, 401)}}, 0, std::nullopt, 7},
        {"feather from a +15 wing without add-option", 92,
         {{C(12, 36), 15}, {kSeal}, {kBlessBundle, 2}, {kSoulBundle, 2}}, 0, std::nullopt, 7},
    };
    for (const Case& c : cases)
    {
        platform::srand(5);
        SeedRoll(65, true);
        Run(c);
    }
}

TEST_F(MixFamiliesTest, TheFeatherAndTheSuperiorJewelDrawTheirResultAfterTheRoll)
{
    platform::srand(11);
    const int pick = platform::rand() % 3;
    platform::srand(11);
    SeedRoll(65, true);
    Run({"superior jewel", 91, {{kSoulBundle, 5}, {kBlessBundle, 1}, {kSeal}}, 2000000,
         Wanted{C(14, 400 + pick)}});
    EXPECT_TRUE(Logged("[Creation Jewel Superior Mix][Success][Mixer][Mixer] - (ChaosSuccessRate: 65, ChaosMoney: "
                       "2000000)"));
    SeedRoll(60, true);
    Run({"feather", 92, {{C(12, 36), 15, 1}, {kSeal}, {kBlessBundle, 2}, {kSoulBundle, 2}}, 12000000,
         Wanted{C(14, 507)}});
}
} // namespace
