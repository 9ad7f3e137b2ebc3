// Character resets and grand resets: which rows apply, the refusals in their order, and what a reset changes.
#include "world/economy/grand_reset.h"
#include "world/economy/reset_system.h"

#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kJewel = 14 * 512 + 13;

std::string ResetFile(const std::string& ranges, const std::string& rest = "", const std::string& root = "")
{
    const std::string type = root.find("ResetType") == std::string::npos ? "ResetType=\"1\" " : "";
    return "<ResetSystem Enable=\"1\" " + type + "MaximumReset=\"5\" MaximumResetVip=\"9\" " + root + ">" +
           "<ResetRangeList ClearLvlUpPoint=\"1\">" + ranges + "</ResetRangeList>" + rest + "</ResetSystem>";
}

std::string Range(int start, int minReset, int maxReset, int minLevel, int maxLevel, int point)
{
    return "<Range StartLevel=\"" + std::to_string(start) + "\" MinReset=\"" + std::to_string(minReset) +
           "\" MaxReset=\"" + std::to_string(maxReset) + "\" MinLevel=\"" + std::to_string(minLevel) +
           "\" MaxLevel=\"" + std::to_string(maxLevel) + "\" Point=\"" + std::to_string(point) + "\"/>";
}

const std::string kFreeCost = "<ResetCostMoney><Range MinReset=\"0\" MaxReset=\"100\" MoneyCost=\"0\"/></ResetCostMoney>";

class ResetTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        user_ = &Player("hero");
        user_->Level = 350;
        user_->Money = 1000;
        user_->LevelUpPoint = 77;
        user_->lpUserData->Resets = 0;
        user_->lpUserData->VipType = 0;
        user_->GrandResets = 0;
    }
    void TearDown() override
    {
        g_ResetSystem.LoadResetSystem(dir_.Write("none.xml", "<ResetSystem/>"));
        g_ResetSystem.BlockLevelUpPoint = -1;
        g_GrandReset.LoadGrandReset(dir_.Write("gnone.xml", "<GrandReset/>"));
        PlayerInventoryTest::TearDown();
    }
    void Load(const std::string& xml) { g_ResetSystem.LoadResetSystem(dir_.Write("ResetSystem.xml", xml)); }
    void LoadGrand(const std::string& xml) { g_GrandReset.LoadGrandReset(dir_.Write("GrandReset.xml", xml)); }
    void Resets(int n) { user_->lpUserData->Resets = n; }

    OBJECT_DATA* user_ = nullptr;
};

TEST_F(ResetTest, RangesCoverEveryCountUpToTheUsersOwn)
{
    struct Case
    {
        const char* name;
        std::string ranges;
        int resets;
        int level;
        int expectedLevelTest;
        int expectedStart;
        int expectedPoints;
    };
    const Case cases[] = {
        // A row from count 1 covers nothing for a user without resets: no reset, and no start level.
        {"count 0 before the first row", Range(10, 1, 5, 300, 400, 100), 0, 350, 0, 0, 0},
        {"one row counted twice", Range(10, 0, 100, 300, 400, 500), 1, 350, 1, 10, 1000},
        // Both rows cover the count: the later row's start level, both rows' points.
        {"two rows", Range(10, 0, 9, 300, 400, 100) + Range(30, 2, 20, 300, 400, 50), 3, 350, 1, 30, 400 + 100},
        // The level test uses any row that covers some count, even one below the user's own.
        {"an earlier row still counts", Range(10, 0, 0, 300, 400, 100) + Range(30, 5, 9, 390, 400, 50), 3, 350, 1,
         10, 100},
        {"level out of range", Range(10, 0, 9, 360, 400, 100), 0, 350, 0, 10, 100},
    };
    for (const Case& c : cases)
    {
        Load(ResetFile(c.ranges));
        Resets(c.resets);
        user_->Level = static_cast<int16_t>(c.level);
        EXPECT_EQ(g_ResetSystem.CheckResetLevel(*user_), c.expectedLevelTest) << c.name;
        EXPECT_EQ(g_ResetSystem.GetStartLevel(*user_), c.expectedStart) << c.name;
        EXPECT_EQ(g_ResetSystem.GetResetPoints(*user_), c.expectedPoints) << c.name;
    }
}

TEST_F(ResetTest, TheMasterLevelTestUsesTheExactCountAndBothLevels)
{
    Load(ResetFile(Range(10, 0, 0, 300, 400, 100) + Range(20, 3, 3, 380, 420, 100)));
    Resets(3);
    user_->Level = 350;
    user_->mLevel = 40;
    EXPECT_EQ(g_ResetSystem.CheckResetLevelWithMaster(*user_), 1);
    user_->mLevel = 0;
    // The first row covers count 0 only; the exact rule does not look at it.
    EXPECT_EQ(g_ResetSystem.CheckResetLevelWithMaster(*user_), 0);
    EXPECT_EQ(g_ResetSystem.CheckResetLevel(*user_), 1);
}

TEST_F(ResetTest, AVipUserIsJudgedByTheVipTableOnly)
{
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100)));
    user_->lpUserData->VipType = 2;
    EXPECT_EQ(g_ResetSystem.CheckResetLevel(*user_), 0);
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 740);
}

TEST_F(ResetTest, ZenCostRules)
{
    struct Case
    {
        const char* name;
        std::string costs;
        int zen;
        int expected;
        int zenAfter;
    };
    const Case cases[] = {
        {"free", "<Range MinReset=\"0\" MaxReset=\"9\" MoneyCost=\"0\"/>", 10, 1, 10},
        {"paid", "<Range MinReset=\"0\" MaxReset=\"9\" MoneyCost=\"400\"/>", 1000, 1, 600},
        {"too dear", "<Range MinReset=\"0\" MaxReset=\"9\" MoneyCost=\"4000\"/>", 1000, 0, 1000},
        {"capped at the zen limit", "<Range MinReset=\"0\" MaxReset=\"9\" MoneyCost=\"2100000000\"/>", 2000000000,
         1, 0},
        {"no row", "<Range MinReset=\"3\" MaxReset=\"9\" MoneyCost=\"1\"/>", 1000, 0, 1000},
    };
    for (const Case& c : cases)
    {
        Load(ResetFile(Range(10, 0, 9, 300, 400, 100), "<ResetCostMoney>" + c.costs + "</ResetCostMoney>"));
        user_->Money = c.zen;
        EXPECT_EQ(g_ResetSystem.CheckResetMoney(*user_, false), c.expected) << c.name;
        EXPECT_EQ(user_->Money, c.zen) << c.name;
        EXPECT_EQ(g_ResetSystem.CheckResetMoney(*user_, true), c.expected) << c.name;
        EXPECT_EQ(user_->Money, c.zenAfter) << c.name;
    }
}

TEST_F(ResetTest, TheSequenceRefusesInOrderAndChangesNothingOnARefusal)
{
    const std::string items = "<Requirement RequireItemForReset=\"1\"><Item MinReset=\"0\" MaxReset=\"9\" "
                              "ItemType=\"14\" ItemIndex=\"13\" ItemCount=\"2\"/></Requirement>";
    const std::string cost = "<ResetCostMoney><Range MinReset=\"0\" MaxReset=\"9\" MoneyCost=\"500\"/></ResetCostMoney>";
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100), items + cost));
    user_->Level = 200;
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 740);
    user_->Level = 350;
    Put(*user_, 12, kJewel);
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 741);
    Put(*user_, 13, kJewel);
    user_->Money = 100;
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 742);
    // Nothing was taken by the refusals.
    EXPECT_EQ(user_->pInventory[12].m_Code, kJewel);
    EXPECT_EQ(user_->pInventory[13].m_Code, kJewel);
    EXPECT_EQ(user_->lpUserData->Resets, 0);
    EXPECT_EQ(user_->Level, 350);

    user_->Money = 600;
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 0);
    EXPECT_FALSE(user_->pInventory[12].IsItem());
    EXPECT_FALSE(user_->pInventory[13].IsItem());
    EXPECT_EQ(user_->Money, 100);
    EXPECT_EQ(user_->lpUserData->Resets, 1);
    EXPECT_EQ(user_->Level, 10);
    // ClearLvlUpPoint, then the points of counts 0 and 1.
    EXPECT_EQ(user_->LevelUpPoint, 200);
}

TEST_F(ResetTest, WornEquipmentRefusesWhenTheSettingAsks)
{
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100), kFreeCost + "<Active ResetCheckItem=\"1\"/>"));
    Put(*user_, 2, 7 * 512 + 1);
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 743);
    user_->pInventory[2].Clear();
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 0);
}

TEST_F(ResetTest, TheCommandRefusesByMapSwitchAndLimit)
{
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100), kFreeCost));
    user_->MapNumber = 9;
    g_ResetSystem.ResetCommand(user_->m_Index);
    EXPECT_EQ(user_->lpUserData->Resets, 0);
    user_->MapNumber = 0;
    Resets(5); // MaximumReset
    g_ResetSystem.ResetCommand(user_->m_Index);
    EXPECT_EQ(user_->lpUserData->Resets, 5);
    Resets(4);
    g_ResetSystem.ResetCommand(user_->m_Index);
    EXPECT_EQ(user_->lpUserData->Resets, 5);
    EXPECT_TRUE(CResetFree::IsResetRefusedMap(30));
    EXPECT_FALSE(CResetFree::IsResetRefusedMap(10));
}

TEST_F(ResetTest, AStartLevelOfZeroStartsTheCharacterAtOne)
{
    Load(ResetFile("<Range MinReset=\"0\" MaxReset=\"9\" MinLevel=\"300\" MaxLevel=\"400\" Point=\"10\"/>", kFreeCost));
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 0);
    EXPECT_EQ(user_->Level, 1);
}

TEST_F(ResetTest, OverlappingCoinRowsEachPay)
{
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100),
                   kFreeCost + "<RewardCoin EnableRewardCoin=\"1\">"
                               "<Range MinReset=\"1\" MaxReset=\"9\" Ruud=\"10\" CoinMultiplicate=\"2\"/>"
                               "<Range MinReset=\"0\" MaxReset=\"1\" Ruud=\"5\" CoinMultiplicate=\"3\"/>"
                               "<Range MinReset=\"2\" MaxReset=\"9\" Ruud=\"100\" CoinMultiplicate=\"1\"/>"
                               "</RewardCoin>"));
    user_->lpUserData->Ruud = 0;
    EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 0);
    EXPECT_EQ(user_->lpUserData->Ruud, 20 + 15);
}

TEST_F(ResetTest, ResetTypeTwoAddsTheGrandResetBonusOnlyWhileItIsOn)
{
    const std::string grand = "<GrandResetList><Range MinGReset=\"1\" MaxGReset=\"5\" AddPoint=\"30\"/>"
                              "<Range MinGReset=\"2\" MaxGReset=\"5\" AddPoint=\"20\"/></GrandResetList>";
    for (const bool on : {false, true})
    {
        Load(ResetFile(Range(10, 0, 9, 300, 400, 100), kFreeCost, "ResetType=\"2\""));
        LoadGrand(std::string("<GrandReset Enable=\"") + (on ? "1" : "0") + "\">" + grand + "</GrandReset>");
        Resets(0);
        user_->Level = 350;
        user_->GrandResets = 2;
        EXPECT_EQ(g_ResetSystem.RunResetSequence(user_->m_Index), 0);
        // 100 for counts 0 and 1; with the grand reset on 2 x (30 + 20).
        EXPECT_EQ(user_->LevelUpPoint, on ? 200 + 100 : 200) << on;
    }
}

TEST_F(ResetTest, BlockLevelUpPointReadsZeroWhenAbsent)
{
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100)));
    EXPECT_EQ(g_ResetSystem.BlockLevelUpPoint, 0);
    Load(ResetFile(Range(10, 0, 9, 300, 400, 100), "", "BlockLevelUpPoint=\"-1\""));
    EXPECT_EQ(g_ResetSystem.BlockLevelUpPoint, -1);
}

// ---- grand reset ------------------------------------------------------------------------------------------------

std::string GrandFile(const std::string& ranges, const std::string& rest = "", int clearAll = 0)
{
    return "<GrandReset Enable=\"1\" MaximumGReset=\"3\"><Active ResetCheckItem=\"0\"/><GrandResetList "
           "ClearAllResets=\"" + std::to_string(clearAll) + "\">" + ranges + "</GrandResetList>" + rest +
           "</GrandReset>";
}

const std::string kGrandRange = "<Range ReqLevel=\"400\" MinReset=\"10\" MaxReset=\"50\" MinGReset=\"0\" "
                                "MaxGReset=\"5\" ReqMoney=\"300\" AddPoint=\"100\" AddMLPoint=\"7\"/>";

class GrandResetTest : public ResetTest
{
protected:
    void SetUp() override
    {
        ResetTest::SetUp();
        user_->Level = 400;
        Resets(15);
    }
};

TEST_F(GrandResetTest, AGrandResetTradesResetsForOneGrandReset)
{
    LoadGrand(GrandFile(kGrandRange));
    g_GrandReset.GrandResetCommand(user_->m_Index);
    EXPECT_EQ(user_->GrandResets, 1);
    EXPECT_EQ(user_->Level, 1);
    EXPECT_EQ(user_->lpUserData->Resets, 5); // 15 less MinReset 10
    EXPECT_EQ(user_->Money, 700);
    EXPECT_EQ(user_->LevelUpPoint, 100);
    EXPECT_EQ(user_->mlPoint, 0); // not a third class character
    EXPECT_TRUE(Logged("[hero][hero] VipType: 0 | Resets: 5  | GrandResets: 1 "));
}

TEST_F(GrandResetTest, ALaterRowDoesNotGrandResetTheCharacterAgain)
{
    // The second row fits the character as it stands after the first one: level 1, no resets.
    LoadGrand(GrandFile(kGrandRange + "<Range ReqLevel=\"0\" MinReset=\"0\" MaxReset=\"50\" MinGReset=\"0\" "
                                      "MaxGReset=\"5\" AddPoint=\"1\"/>",
                        "", 1));
    user_->ChangeUp = 2;
    g_GrandReset.GrandResetCommand(user_->m_Index);
    EXPECT_EQ(user_->GrandResets, 1);
    EXPECT_EQ(user_->lpUserData->Resets, 0);
    EXPECT_EQ(user_->LevelUpPoint, 100);
    EXPECT_EQ(user_->mlPoint, 7);
}

TEST_F(GrandResetTest, RefusalsLeaveTheCharacterAsItWas)
{
    const std::string needsJewel = "<Requirement RequireItemForGrandReset=\"1\"><Item Category=\"14\" ItemIndex=\"13\" "
                                   "Level=\"-1\" Luck=\"-1\" Skill=\"-1\"/><Item Category=\"14\" ItemIndex=\"13\" "
                                   "Level=\"0\" Luck=\"-1\" Skill=\"-1\"/></Requirement>";
    LoadGrand(GrandFile(kGrandRange, needsJewel));
    g_GrandReset.GrandResetCommand(user_->m_Index);
    EXPECT_EQ(user_->GrandResets, 0);
    EXPECT_EQ(user_->LevelUpPoint, 77);

    // Too little zen: refused before anything is taken.
    Put(*user_, 20, kJewel);
    user_->Money = 299;
    g_GrandReset.GrandResetCommand(user_->m_Index);
    EXPECT_EQ(user_->GrandResets, 0);
    EXPECT_EQ(user_->pInventory[20].m_Code, kJewel);
    EXPECT_EQ(user_->Money, 299);

    // Both item rows name the jewel at position 20: it is taken once.
    user_->Money = 300;
    g_GrandReset.GrandResetCommand(user_->m_Index);
    EXPECT_EQ(user_->GrandResets, 1);
    EXPECT_FALSE(user_->pInventory[20].IsItem());
    EXPECT_EQ(user_->Money, 0);
}

TEST_F(GrandResetTest, TheCommandStopsAtTheLimitOfTheUsersKind)
{
    LoadGrand(GrandFile(kGrandRange));
    user_->GrandResets = 3;
    g_GrandReset.Command(user_->m_Index);
    EXPECT_EQ(user_->GrandResets, 3);
    EXPECT_EQ(user_->Level, 400);
}
} // namespace
