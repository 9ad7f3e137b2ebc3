// The custom combinations of "Custom\\CustomMix.xml": the loader (material positions, the last NeedItem, the
// table cut at 300, a missing file) and the combination on a table of boxes: counts, level ranges, durability,
// add-option and category conditions, the kept options, the zen and the roll, which comes only after the
// materials were found right.
#include "tests/world/crafting/mix_fixture.h"

#include "platform/crt_random.h"

#include <functional>
#include <optional>
#include <string>

namespace
{
constexpr int kSword = ItemCode(0, 3);
constexpr int kChaos = ItemCode(12, 15);
constexpr int kEmblem = ItemCode(14, 29);
constexpr int kArmour = ItemCode(8, 0);
constexpr int kResult = ItemCode(0, 19);

// Materials 0-3; recipe 160 names four of them, 161 wants three emblems of durability 3, 162 an excellent
// armour with add-option 2 or more, 163 keeps everything of the main material, 164 leaves Material4-6 out.
const char* const kFile = R"(<CustomMix>
  <Combination>
    <Result HeadCode="160" Cat="0" Index="19">
      <NeedItem Lvl="0" Rate="0"/>
      <Second Lvl="5" KeepOpt="1" Rate="100" Material1="0" Material2="1" Material3="2" Material4="3"
              Material5="3" Material6="3" Cnt1="1" Cnt2="1" Cnt3="0" Cnt4="0" Cnt5="0" Cnt6="0" CostMixZen="100000"/>
    </Result>
    <Result HeadCode="161" Cat="14" Index="22">
      <NeedItem Rate="100" Material1="2" Material2="1" Material3="0" Material4="3" Material5="3" Material6="3"
                Cnt1="1" Cnt2="1"/>
    </Result>
    <Result HeadCode="162" Cat="8" Index="10">
      <NeedItem Rate="100" KeepOpt="24" Material1="3" Material2="1" Material3="0" Material4="2" Material5="2"
                Material6="2" Cnt1="1" Cnt2="1"/>
    </Result>
    <Result HeadCode="163" Cat="0" Index="19">
      <NeedItem Rate="100" KeepOpt="2" Material1="0" Material2="1" Material3="2" Material4="3" Material5="3"
                Material6="3" Cnt1="2" Cnt2="1"/>
    </Result>
    <Result HeadCode="164" Cat="0" Index="19">
      <NeedItem Rate="100" Material1="0" Material2="1" Cnt1="1" Cnt2="1"/>
    </Result>
    <Result HeadCode="165" Cat="0" Index="19">
      <NeedItem Rate="0" Material1="1" Material2="0" Material3="2" Material4="3" Material5="3" Material6="3"
                Cnt1="1"/>
    </Result>
  </Combination>
  <Material>
    <Item ID="10" Cat="0" Index="3" MinLvl="9" MaxLvl="15"/>
    <Other ID="11" Cat="12" Index="15" MinLvl="0" MaxLvl="0"/>
    <Item ID="12" Cat="14" Index="29" MinLvl="0" MaxLvl="0" Dur="3"/>
    <Item ID="13" Cat="8" Index="0" MinLvl="0" MaxLvl="15" Option="2" ItemCategory="1"/>
  </Material>
</CustomMix>)";

using Piece = BoxPiece;

class MixCustomTest : public MixFixture
{
public:
    void SetUp() override
    {
        MixFixture::SetUp();
        g_MixSystem.LoadCustomMix(dir_.Write("CustomMix.xml", kFile));
    }
    void TearDown() override
    {
        g_MixSystem.ClearCustomMix();
        MixFixture::TearDown();
    }
    // The combination with the C runtime generator seeded so that its first draw modulo 100 is the roll.
    void MixWithRoll(uint8_t number, int roll)
    {
        for (uint32_t seed = 1;; ++seed)
        {
            platform::srand(seed);
            if (platform::rand() % 100 == roll)
            {
                platform::srand(seed);
                break;
            }
        }
        sent_.clear();
        requests_.clear();
        Mix(number);
    }
};

TEST_F(MixCustomTest, TheLoaderReadsByPositionTakesTheLastNeedItemAndLeavesTheRestCleared)
{
    const auto& m = g_MixSystem.CustomMaterials();
    EXPECT_EQ(m[1].Cat, 12) << "an element of another name after the first Item is read as well";
    EXPECT_EQ(m[1].ID, 11);
    EXPECT_EQ(m[2].Dur, 3);
    EXPECT_EQ(m[4].Cat, -1);
    const auto& r = g_MixSystem.CustomRecipes();
    EXPECT_EQ(r[0].HeadCode, 160);
    EXPECT_EQ(r[0].Lvl, 5) << "the last element after NeedItem gives the values";
    EXPECT_EQ(r[0].CostMixZen, 100000);
    EXPECT_EQ(r[4].Material[3], 0) << "a missing attribute reads 0";
    EXPECT_EQ(r[6].HeadCode, -1);
    EXPECT_TRUE(Logged("[CustomMix] Load Succesfull"));
    EXPECT_TRUE(g_MixSystem.IsCustomMixItem(kEmblem));
    EXPECT_FALSE(g_MixSystem.IsCustomMixItem(ItemCode(14, 13)));

    g_MixSystem.LoadCustomMix(dir_.Write("Broken.xml", "<CustomMix><Material>"));
    EXPECT_TRUE(Logged("[CustomMix] File "));
    EXPECT_EQ(g_MixSystem.CustomRecipes()[0].HeadCode, -1) << "a bad file leaves no custom combination";
}

TEST_F(MixCustomTest, ARecipeNamingAMaterialOutsideTheTableIsLeftOut)
{
    g_MixSystem.LoadCustomMix(dir_.Write("Wrong.xml", R"(<CustomMix><Material><Item Cat="0" Index="3"/></Material>
      <Combination><Result HeadCode="170" Cat="0" Index="19"><NeedItem Rate="100" Material2="300"/></Result>
      </Combination></CustomMix>)"));
    EXPECT_EQ(g_MixSystem.CustomRecipes()[0].HeadCode, -1);
    EXPECT_TRUE(Logged("[CustomMix] Recipe 170 names material 300 outside the table"));
}

TEST_F(MixCustomTest, TheCombinationOnATableOfBoxes)
{
    struct Case
    {
        const char* name;
        uint8_t number;
        std::vector<Piece> box;
        int roll;
        std::optional<uint8_t> code; // none: a result is asked for
        int64_t charged;
        int boxAfter;
    };
    const Piece blade{kSword, 9};
    const Case cases[] = {
        {"blade and chaos jewel", 160, {blade, {kChaos}}, 50, std::nullopt, 100000, 2},
        {"a blade below the level range fits nothing", 160, {{kSword, 8}, {kChaos}}, 50, 7, 0, 2},
        {"an unrelated item refuses before the roll and costs nothing", 160, {blade, {kChaos}, {ItemCode(0, 0)}}, 99,
         7, 0, 3},
        {"a stack of three emblems", 161, {{.code = kEmblem, .durability = 3}, {kChaos}}, 50, std::nullopt, 0, 2},
        {"a stack of two", 161, {{.code = kEmblem, .durability = 2}, {kChaos}}, 50, 7, 0, 2},
        {"a stack of four", 161, {{.code = kEmblem, .durability = 4}, {kChaos}}, 50, 7, 0, 2},
        {"an excellent armour with add-option 2", 162, {{.code = kArmour, .level = 7, .option = 2, .excellent = 0x01}, {kChaos}}, 50, std::nullopt, 0,
         2},
        {"an excellent armour with add-option 1", 162, {{.code = kArmour, .level = 7, .option = 1, .excellent = 0x01}, {kChaos}}, 50, 7, 0, 2},
        {"a plain armour", 162, {{.code = kArmour, .level = 7, .option = 2}, {kChaos}}, 50, 7, 0, 2},
        {"Material4-6 left out point at the first material and count it", 164, {blade, {kChaos}}, 50, 7, 0, 2},
        {"a failed roll with the right materials empties the box", 165, {{kChaos}}, 99, 0, 0, 0},
        {"rate 0 succeeds on a roll of 0", 165, {{kChaos}}, 0, std::nullopt, 0, 1},
    };
    for (const Case& c : cases)
    {
        Fill(c.box);
        User().Money = 1000000;
        MixWithRoll(c.number, c.roll);
        EXPECT_EQ(User().ChaosLock, 0) << c.name;
        EXPECT_EQ(User().Money, 1000000 - c.charged) << c.name;
        EXPECT_EQ(BoxItems(), c.boxAfter) << c.name;
        if (c.code)
        {
            EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(*c.code)}) << c.name;
            EXPECT_TRUE(requests_.empty()) << c.name;
        }
        else
        {
            EXPECT_TRUE(Answers().empty()) << c.name;
            EXPECT_EQ(requests_.size(), 1u) << c.name;
        }
    }
}

TEST_F(MixCustomTest, KeptOptionsComeFromTheLastMainMaterialAndTheRecipeBits)
{
    // KeepOpt 1: excellent byte, luck and set byte of the blade; no sockets; no luck draw.
    Fill({{.code = kSword, .level = 10, .luck = 1, .set = 0x05}, {kChaos}});
    MixWithRoll(160, 10);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].item.setOption, 0x05) << "the set blade's set byte";
    EXPECT_EQ(requests_[0].item.luck, 1);
    Fill({{.code = kSword, .level = 10, .luck = 1, .excellent = 0x12}, {kChaos}});
    MixWithRoll(160, 10);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].item.itemCode, kResult);
    EXPECT_EQ(requests_[0].item.level, 5);
    EXPECT_EQ(requests_[0].item.excellent, 0x12);
    EXPECT_EQ(requests_[0].item.luck, 1);
    EXPECT_EQ(requests_[0].item.skill, 1);
    EXPECT_EQ(requests_[0].item.socketCount, 0);
    EXPECT_EQ(requests_[0].item.lootIndex, kUser);
    EXPECT_TRUE(Logged("[CUSTOM MIX COMBINATION] Mastery Item CBMix Start [Mixer][Mixer] MixType:[160] "
                       "SuccessRate:[100]"));

    // KeepOpt 2 with two blades: the later one's sockets; its excellent byte stays behind.
    const std::array<uint8_t, 5> first = {1, 255, 255, 255, 255};
    const std::array<uint8_t, 5> later = {2, 3, 255, 255, 255};
    Fill({{.code = kSword, .level = 9, .excellent = 0x01, .sockets = first},
          {.code = kSword, .level = 11, .excellent = 0x02, .sockets = later},
          {kChaos}});
    MixWithRoll(163, 10);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].item.excellent, 0);
    EXPECT_EQ(std::vector<uint8_t>(requests_[0].item.sockets, requests_[0].item.sockets + 5),
              std::vector<uint8_t>(later.begin(), later.end()));
}

TEST_F(MixCustomTest, NoRecipeForTheNumberEndsWithoutAnAnswerAndShortZenAnswersTwo)
{
    Fill({{kSword, 9}, {kChaos}});
    MixWithRoll(200, 0);
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(User().ChaosLock, 0);
    EXPECT_EQ(BoxItems(), 2);
    EXPECT_TRUE(Logged("[CUSTOM MIX COMBINATION] ACC:Mixer, NAME :Mixer, wrong type :-1 "));

    User().Money = 99999;
    MixWithRoll(160, 0);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(2)});
    EXPECT_EQ(User().Money, 99999);
    EXPECT_EQ(BoxItems(), 2);
    EXPECT_TRUE(Logged("CBMix Not Enough Money [99999] need zen [100000]"));
}
} // namespace
