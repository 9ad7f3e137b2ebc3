// The custom jewels and the wing jewels used on an inventory item: refusals keep the jewel, a use that goes ahead
// spends it whether it succeeds or not, and the client is told in the order the rules give.
#include "item_extras_fixture.h"
#include "world/base/language_system.h"
#include "world/items/custom_jewels.h"
#include "world/objects/world_texts.h"

#include <gtest/gtest.h>

#include <string>

using namespace itemtest;

namespace
{
constexpr int kJewelAt = 12;
constexpr int kTargetAt = 20;

const char* kExcellentRules = R"(<JewelOfExellent>
  <Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100" SupportMaxExcOpt="0"/>
  <Jewel Enable="1" ItemCat="8" ItemIndex="1" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="8" ItemIndex="62" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="0" ItemIndex="26" SuccesRate="100"/>
</JewelOfExellent>)";
const char* kLuckRules = R"(<JewelOfLuck>
  <Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="8" ItemIndex="1" SuccesRate="100" SupportSetItem="0"/>
</JewelOfLuck>)";
const char* kDisabledFirstLuckRules = R"(<JewelOfLuck>
  <Jewel Enable="0" ItemCat="0" ItemIndex="2" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100"/>
</JewelOfLuck>)";
const char* kLevelRules = R"(<JewelOfLevel>
  <Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="12" ItemIndex="200" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="14" ItemIndex="301" SuccesRate="100"/>
  <Jewel Enable="1" ItemCat="7" ItemIndex="20" SuccesRate="100"/>
</JewelOfLevel>)";
const char* kLevelNeverRules = R"(<JewelOfLevel>
  <Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="0"/>
</JewelOfLevel>)";
const char* kSocketRules = R"(<JewelOfSocket>
  <Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100" MaxSocketSlot="3"/>
  <Jewel Enable="1" ItemCat="12" ItemIndex="144" SuccesRate="100" MaxSocketSlot="3"/>
</JewelOfSocket>)";

class CustomJewelTest : public ItemExtrasFixture
{
protected:
    void SetUp() override
    {
        ItemExtrasFixture::SetUp();
        Rules(kExcellentRules, kLuckRules, kLevelRules, kSocketRules);
    }

    void Rules(const char* excellent, const char* luck, const char* level, const char* socket)
    {
        TempDir dir;
        g_NewJewels.LoadJewelOfExcellent(dir.Write("Jewel_Of_Excellent.xml", excellent));
        g_NewJewels.LoadJewelOfLuck(dir.Write("Jewel_Of_Luck.xml", luck));
        g_NewJewels.LoadJewelOfLevel(dir.Write("Jewel_Of_Level.xml", level));
        g_NewJewels.LoadJewelOfSocket(dir.Write("Jewel_Of_Socket.xml", socket));
    }

    CItem& Target() { return User().pInventory[kTargetAt]; }
    bool JewelStays() const { return gObj[kUser].pInventory[kJewelAt].IsItem(); }

    // The jewel at its place, the target at its place, the jewel used; what the handler answered.
    bool Use(int jewel, const CItem& target)
    {
        Put(Make(jewel), kJewelAt);
        Put(target, kTargetAt);
        sent_.clear();
        g_NewJewels.UseJewel(kUser, kJewelAt, kTargetAt);
        return !JewelStays();
    }

    bool RefilledRefused() const
    {
        const auto refills = Sent(0x26);
        return refills.size() == 1 && refills[0][3] == 0xFD;
    }
};

CItem With(CItem item, void (*change)(CItem&))
{
    change(item);
    return item;
}

struct Refusal
{
    const char* name;
    int jewel;
    CItem target;
    int text; // 0: no notice
};

TEST_F(CustomJewelTest, RefusalsKeepTheJewelAndTellTheirText)
{
    const Refusal cases[] = {
        {"luck on a lucky item", kLuckJewel, With(Make(kBlade), [](CItem& i) { i.m_LuckFlag = 1; }), 924},
        {"excellent on lucky armour", kExcellentJewel, Make(kLuckyArmour), 734},
        {"level on an errtel", kLevelJewel, Make(kErrtel), 936},
        {"socket on a pentagram", kSocketJewel, Make(kPentagramItem), 955},
        {"excellent on a socket item", kExcellentJewel, Make(kSocketBlade), 737},
        {"level on a companion charm", kLevelJewel, Make(kCompanionCharm), 0},
        {"socket with no rule for the item", kSocketJewel, Make(kHelm20), 962},
        {"excellent on a set item", kExcellentJewel, With(Make(kSetArmour), [](CItem& i) { i.m_SetOption = 1; }), 900},
        {"level on a time-limited item", kLevelJewel, With(Make(kBlade), [](CItem& i) { i.m_Period = 1; }), 940},
        {"level on a level-15 item", kLevelJewel, Make(kBlade, 15), 941},
        {"luck on a set item whose rule refuses sets", kLuckJewel,
         With(Make(kSetArmour), [](CItem& i) { i.m_SetOption = 1; }), 909},
    };
    for (const Refusal& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_FALSE(Use(c.jewel, c.target));
        EXPECT_TRUE(RefilledRefused());
        EXPECT_TRUE(Sent(0x28).empty());
        if (c.text != 0)
        {
            EXPECT_TRUE(Told(gLanguage.GetText(c.text)));
        }
        else
        {
            EXPECT_TRUE(Sent(0x0D).empty());
        }
        TearDown();
    }
}

TEST_F(CustomJewelTest, ADisabledFirstRowRefusesEvenListedItems)
{
    Rules(kExcellentRules, kDisabledFirstLuckRules, kLevelRules, kSocketRules);
    EXPECT_FALSE(Use(kLuckJewel, Make(kBlade)));
    EXPECT_TRUE(Told(gLanguage.GetText(908)));
}

TEST_F(CustomJewelTest, TheLevelJewelGivesLevelFifteenOrSpendsItselfOnFailure)
{
    EXPECT_TRUE(Use(kLevelJewel, Make(kBlade, 3)));
    EXPECT_EQ(Target().m_Level, 15);
    EXPECT_TRUE(Told(gLanguage.GetText(942)));
    // The target is sent, then the jewel's removal, then the refill that ends the use.
    const auto at = [&](auto match) {
        for (size_t i = 0; i < sent_.size(); ++i)
            if (match(sent_[i]))
                return static_cast<int>(i);
        return -1;
    };
    const int item = at([](const auto& f) { return f.size() == 17 && f[2] == 0xF3 && f[3] == 0x14; });
    const int removal = at([](const auto& f) { return f == std::vector<uint8_t>{0xC1, 0x05, 0x28, kJewelAt, 0x01}; });
    const int refill = at([](const auto& f) { return f[2] == 0x26 && f[3] == 0xFD; });
    ASSERT_GE(item, 0);
    EXPECT_EQ(sent_[static_cast<size_t>(item)][4], kTargetAt);
    EXPECT_LT(item, removal);
    EXPECT_LT(removal, refill);
    EXPECT_EQ(User().pInventoryMap[0], GRID_FREE); // position 12 is the first bag cell

    SetUp();
    Rules(kExcellentRules, kLuckRules, kLevelNeverRules, kSocketRules);
    EXPECT_TRUE(Use(kLevelJewel, Make(kBlade, 3)));
    EXPECT_EQ(Target().m_Level, 3);
    EXPECT_TRUE(Told(gLanguage.GetText(943)));
}

TEST_F(CustomJewelTest, ARuleMatchesExactlyItsOwnCode)
{
    EXPECT_TRUE(Use(kLevelJewel, Make(kHelm20)));
    EXPECT_EQ(Target().m_Code, 3604);
    EXPECT_EQ(Target().m_Level, 15);
}

TEST_F(CustomJewelTest, ExcellentJewelWithoutOptionsLeavesNoneAndKeepsTheSockets)
{
    CItem blade = Make(kBlade);
    blade.m_Excellent = 0x21;
    blade.m_Socket[0] = 7;
    EXPECT_TRUE(Use(kExcellentJewel, blade));
    EXPECT_EQ(Target().m_Excellent, 0);
    EXPECT_EQ(Target().m_Socket[0], 7);
}

TEST_F(CustomJewelTest, TheSocketJewelOpensTheFirstMissingSocketUpToItsLimit)
{
    struct Case
    {
        const char* rules;
        uint8_t before[5];
        bool used;
        uint8_t after[5];
    };
    const char* max3 = kSocketRules;
    const char* max2 = R"(<JewelOfSocket><Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100"
        MaxSocketSlot="2"/></JewelOfSocket>)";
    const char* max6 = R"(<JewelOfSocket><Jewel Enable="1" ItemCat="0" ItemIndex="1" SuccesRate="100"
        MaxSocketSlot="6"/></JewelOfSocket>)";
    const Case cases[] = {
        {max3, {254, 254, 255, 255, 255}, true, {254, 254, 254, 255, 255}},
        {max2, {254, 254, 255, 255, 255}, false, {254, 254, 255, 255, 255}},
        {max6, {254, 254, 254, 254, 254}, true, {254, 254, 254, 254, 254}},
        {max3, {255, 255, 255, 255, 255}, true, {254, 255, 255, 255, 255}}, // not a socket item: still opened
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rules);
        SetUp();
        Rules(kExcellentRules, kLuckRules, kLevelRules, c.rules);
        CItem blade = Make(kBlade);
        std::copy(std::begin(c.before), std::end(c.before), blade.m_Socket);
        EXPECT_EQ(Use(kSocketJewel, blade), c.used);
        EXPECT_TRUE(std::equal(std::begin(c.after), std::end(c.after), Target().m_Socket));
        if (!c.used)
        {
            EXPECT_TRUE(Told(FillFirstTextField(gLanguage.GetText(959), 'd', "2")));
        }
        TearDown();
    }
}

TEST_F(CustomJewelTest, LuckIsRefusedOnlyForSetBitsOfOne)
{
    CItem armour = Make(kSetArmour);
    armour.m_SetOption = 2;
    EXPECT_TRUE(Use(kLuckJewel, armour));
    EXPECT_EQ(Target().m_LuckFlag, 1);
}

TEST_F(CustomJewelTest, AnItemWithoutAStoredMaximumKeepsItsDurability)
{
    CItem blade = Make(kBlade, 3, 0, 11.0f);
    blade.m_MaxDurability = 0.0f;
    EXPECT_TRUE(Use(kLevelJewel, blade));
    EXPECT_EQ(Target().m_Durability, 11.0f);
}

TEST_F(CustomJewelTest, TheDurabilityScalesToTheNewMaximum)
{
    // Luck raises the maximum only after the durability step, so half of the old maximum stays half of it.
    CItem blade = Make(kBlade, 0, 0, 11.0f);
    const float maximum = blade.m_MaxDurability;
    EXPECT_TRUE(Use(kLuckJewel, blade));
    EXPECT_EQ(Target().m_Durability, static_cast<float>(static_cast<int>(maximum) * 11 / static_cast<int>(maximum)));
}

TEST_F(CustomJewelTest, PositionsOutsideTheBagOrEmptyAreRefusedSilently)
{
    Put(Make(kLevelJewel), kJewelAt);
    sent_.clear();
    g_NewJewels.UseJewelOfLevel(User(), kJewelAt, 204);
    g_NewJewels.UseJewelOfLevel(User(), kJewelAt, kTargetAt);
    EXPECT_TRUE(JewelStays());
    EXPECT_EQ(Sent(0x26).size(), 2u);
    EXPECT_TRUE(Sent(0x0D).empty());
}

// ---- wing jewels -------------------------------------------------------------------------------------------

struct WingCase
{
    const char* name;
    int jewel;
    int code;
    int level;
    bool success; // the roll
    bool used;
    int levelAfter; // -1: the wings are gone
    const char* notice;
};

using WingJewelTest = CustomJewelTest;

TEST_F(WingJewelTest, EachJewelWorksItsBandAndFailsItsOwnWay)
{
    const WingCase cases[] = {
        {"basic at 5", kWingJewel, kUpgradeWings, 5, true, true, 6, nullptr},
        {"basic at 6", kWingJewel, kUpgradeWings, 6, true, false, 6, nullptr},
        {"purple success at 6", kLesserPurpleJewel, kUpgradeWings, 6, true, true, 7, nullptr},
        {"purple failure at 6", kLesserPurpleJewel, kUpgradeWings, 6, false, true, 5, nullptr},
        {"purple at 9", kLesserPurpleJewel, kUpgradeWings, 9, true, false, 9, nullptr},
        {"purple on a blade", kLesserPurpleJewel, kBlade, 0, true, false, 0,
         "[Jewel of Purple (Lesser)] Cannot be used on this Item."},
        {"gem failure at 12", kGemOfUpgrade, kUpgradeWings, 12, false, true, 9, "[Gem of Upgrade][Fail] Make to +9."},
        {"gem failure at 14", kGemOfUpgrade, kUpgradeWings, 14, false, true, -1, "[Gem Of Upgrade][Fail] Wing delete."},
        {"gem success at 14", kGemOfUpgrade, kUpgradeWings, 14, true, true, 15,
         "[Gem Of Upgrade][Successfull] Upgrade Wing."},
        {"gem on other wings", kGemOfUpgrade, kOtherWings, 10, true, false, 10,
         "[Gem Of Upgrade] Cannot be used on this Item."},
        {"basic on other wings", kWingJewel, kOtherWings, 2, true, false, 2, nullptr},
    };
    for (const WingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        const int chance = c.jewel == kLesserPurpleJewel ? 65 : c.jewel == kGemOfUpgrade ? 60 : 100;
        SeedNextDraws({[&](int r) { return (r % 100 < chance) == c.success; }});
        CItem wings = Make(c.code, c.level, 0, 100.0f);
        EXPECT_EQ(Use(c.jewel, wings), c.used);
        if (c.levelAfter < 0)
        {
            EXPECT_FALSE(Target().IsItem());
            EXPECT_EQ(Sent(0x28).size(), 2u);
        }
        else
            EXPECT_EQ(Target().m_Level, c.levelAfter);
        if (c.notice != nullptr)
        {
            EXPECT_TRUE(Told(c.notice));
        }
        if (!c.used)
        {
            EXPECT_TRUE(RefilledRefused());
        }
        TearDown();
    }
}

TEST_F(WingJewelTest, AnUpgradedGemWingIsAtFullDurabilityOfItsNewLevel)
{
    SeedNextDraws({[](int r) { return r % 100 < 60; }});
    EXPECT_TRUE(Use(kGemOfUpgrade, Make(kUpgradeWings, 14, 0, 3.0f)));
    EXPECT_EQ(Target().m_Level, 15);
    EXPECT_EQ(Target().m_Durability, static_cast<float>(CalcItemDurability(kUpgradeWings, 15, 0, 0, nullptr)));
}
} // namespace
