// The warp list and the move level list: their files, the look-ups, the warp rules and costs, the maps a warp
// may start from and the equipment a destination asks.
#include "gate_fixture.h"

#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/user_data.h"
#include "world/objects/warp_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
class WarpRulesTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        LoadGates(Gate(2, 1, 104, 232, 104, 232) + Gate(10, 3, 176, 108, 176, 108) + Gate(12, 2, 5, 5, 5, 5, 2));
        LoadTexts({{30, "You need level %d to go there."},
                   {37, "Not enough zen."},
                   {700, "You need VIP level %d."},
                   {701, "You need %d resets."},
                   {702, "At most %d resets."}});
        std::copy(std::begin(gConfigread.PKLevels), std::end(gConfigread.PKLevels), savedLevels_.begin());
        for (int level = 0; level < PK_LEVEL_COUNT; ++level)
            gConfigread.PKLevels[level].WarpChargeMultiplier = 1 + level;
        LoadWarps(Warp(1, "Meadow", "MeadowGate", 1000, 1, 2) +
                  Warp(3, "RidgeCamp", "Ridge", 3000, 400, 10, "CharacterBenefits=\"1\" PKWarpBlock=\"1\"") +
                  Warp(5, "VipRidge", "VipRidge", 0, 1, 10, "AccountVip=\"2\"") +
                  Warp(6, "Resets", "Resets", 0, 1, 10, "MinReset=\"2\" MaxReset=\"4\"") +
                  Warp(7, "Broken", "Broken", 0, 1, -3) + Warp(42, "Arena", "Arena", 0, 1, 12));
    }

    void TearDown() override
    {
        std::copy(savedLevels_.begin(), savedLevels_.end(), std::begin(gConfigread.PKLevels));
        gMoveCommand.LoadMoveReq(dir_.Write("NoWarps.xml", "<WarpSettings />").c_str());
        GateTest::TearDown();
    }

    void LoadWarps(const std::string& warps, const std::string& root = "EventIconNotifyMoveCost=\"750\"")
    {
        gMoveCommand.LoadMoveReq(
            dir_.Write("MoveReq.xml", "<WarpSettings " + root + ">" + warps + "</WarpSettings>").c_str());
    }

    static std::string Warp(int index, const std::string& serverName, const std::string& clientName, int money,
                            int minLevel, int gate, const std::string& more = "MaxReset=\"100\"")
    {
        return "<Warp Index=\"" + std::to_string(index) + "\" ServerName=\"" + serverName + "\" ClientName=\"" +
               clientName + "\" ReqMoney=\"" + std::to_string(money) + "\" MinLevel=\"" + std::to_string(minLevel) +
               "\" GateNumber=\"" + std::to_string(gate) + "\" " + (more.find("MaxReset") == std::string::npos
                                                                        ? more + " MaxReset=\"100\""
                                                                        : more) +
               " />";
    }

    OBJECT_DATA& Player(int level, int money)
    {
        OBJECT_DATA& u = User(kFirstUser, "hero", 0, 130, 131);
        u.Level = static_cast<int16_t>(level);
        u.Money = money;
        return u;
    }

    std::array<PKLevelSettings, PK_LEVEL_COUNT> savedLevels_{};
};
} // namespace

TEST_F(WarpRulesTest, TheListKeepsFileOrderAndTheCostOfEventMoves)
{
    EXPECT_EQ(gMoveCommand.EventIconNotifyMoveCost, 750);
    EXPECT_EQ(gMoveCommand.Entry(0).Index, 1);
    EXPECT_EQ(gMoveCommand.Entry(1).Index, 3);
    EXPECT_TRUE(gMoveCommand.Entry(1).CharacterBenefits);
    EXPECT_EQ(gMoveCommand.Entry(6).Index, -1);
    EXPECT_EQ(gMoveCommand.GetDuelArenaWarp(), &gMoveCommand.Entry(5));
    EXPECT_EQ(gMoveCommand.FindWarpToMap(0, 3), &gMoveCommand.Entry(1)) << "the first warp whose gate leads there";
    EXPECT_EQ(gMoveCommand.FindWarpToMap(0, 1), &gMoveCommand.Entry(0)) << "gate 12 leads through its target";
    EXPECT_EQ(gMoveCommand.FindWarpToMap(0, 9), nullptr);
}

TEST_F(WarpRulesTest, AHundredWarpsFillTheListAndStopTheLoad)
{
    std::string warps;
    for (int i = 0; i < 101; ++i)
        warps += Warp(i, "W" + std::to_string(i), "w", 0, 1, 2);
    LoadWarps(warps);
    EXPECT_TRUE(Logged("Warp List Limit Reached (100)"));
    EXPECT_EQ(gMoveCommand.Entry(99).Index, 99);
    gMoveCommand.LoadMoveReq(dir_.File("missing.xml").c_str());
    EXPECT_TRUE(Logged("missing.xml File Load Error ("));
    EXPECT_EQ(gMoveCommand.Entry(0).Index, -1) << "the list stays empty";
}

TEST_F(WarpRulesTest, TheChatNameMatchesTheServerNameExactlyAndTheClientNameInAnyCase)
{
    const struct
    {
        const char* typed;
        int slot;
    } cases[] = {{"RidgeCamp", 1}, {"ridgecamp", -1}, {"RIDGE", 1}, {"meadowgate", 0}, {"Meadow", 0}, {"meadow", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(gMoveCommand.FindWarpByName(c.typed), c.slot) << c.typed;
}

TEST_F(WarpRulesTest, AWarpByNumberChecksItsRequirementsInOrderAndChargesOnlyAMove)
{
    const struct
    {
        const char* name;
        int warp;
        int level;
        int cls;
        int money;
        uint8_t vip;
        int resets;
        uint8_t pkLevel;
        int pkCount;
        int moved;
        int moneyAfter;
        const char* notice;
    } cases[] = {
        {"the listed money", 1, 10, 0, 5000, 0, 0, 0, 0, 1, 4000, nullptr},
        {"times the PK multiplier", 1, 10, 0, 5000, 0, 0, 3, 0, 1, 1000, nullptr},
        {"not enough zen", 1, 10, 0, 999, 0, 0, 0, 0, 0, 999, "Not enough zen."},
        {"a class with the benefit", 3, 266, 6, 3000, 0, 0, 0, 0, 1, 0, nullptr},
        {"the benefit falls short", 3, 265, 6, 3000, 0, 0, 0, 0, 0, 3000, "You need level 266 to go there."},
        {"no benefit for class 1", 3, 399, 1, 3000, 0, 0, 0, 0, 0, 3000, "You need level 400 to go there."},
        {"a PK blocked warp", 3, 400, 0, 9000, 0, 0, 4, 3, 0, 9000, "[Move] PK Warp Block"},
        {"a VIP warp", 5, 10, 0, 0, 1, 0, 0, 0, 0, 0, "You need VIP level 2."},
        {"too few resets", 6, 10, 0, 0, 0, 1, 0, 0, 0, 0, "You need 2 resets."},
        {"too many resets name the upper bound", 6, 10, 0, 0, 0, 5, 0, 0, 0, 0, "At most 4 resets."},
        {"resets in range", 6, 10, 0, 0, 0, 3, 0, 0, 1, 0, nullptr},
        {"a broken entry", 7, 10, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"no such warp", 9, 10, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player(c.level, c.money);
        u.Class = static_cast<uint16_t>(c.cls);
        u.lpUserData->VipType = c.vip;
        u.lpUserData->Resets = c.resets;
        u.PkLevel = c.pkLevel;
        u.PkCount = c.pkCount;
        ClearSent();
        EXPECT_EQ(gMoveCommand.WarpByNumber(&u, c.warp), c.moved) << c.name;
        EXPECT_EQ(u.Money, c.moneyAfter) << c.name;
        EXPECT_EQ(Notices(kFirstUser), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x22).size(), c.moved ? 1u : 0u) << c.name << ": the money message";
    }
    EXPECT_TRUE(Logged("[hero][hero] [Using Warp to: Meadow] Success : reduces money 4000 - 1"));
    EXPECT_TRUE(Logged("[hero][hero] [Using Warp to: Broken] Fail GateNumber = -3"));
    EXPECT_TRUE(Logged("[MapMove Failed] Invalid Map Index (hero/hero) (Index : 9)"));
}

TEST_F(WarpRulesTest, APKLevelOutsideTheTableIsLoggedAndPaysNothing)
{
    OBJECT_DATA& u = Player(10, 5000);
    u.PkLevel = 7;
    EXPECT_EQ(gMoveCommand.WarpByNumber(&u, 1), 1);
    EXPECT_EQ(u.Money, 5000);
    EXPECT_TRUE(Logged("Error PK_CONFIG::GetWarpCostMultiplier - wrong PK Level (7)"));
}

TEST_F(WarpRulesTest, AMoveTheGateRefusesCostsNothing)
{
    OBJECT_DATA& u = Player(10, 5000);
    u.m_IfState.use = 1;
    EXPECT_EQ(gMoveCommand.WarpByNumber(&u, 1), 0);
    EXPECT_EQ(u.Money, 5000);
}

TEST_F(WarpRulesTest, TheChatCommandAsksWhatTheWarpWindowAsks)
{
    OBJECT_DATA& u = Player(10, 5000);
    EXPECT_EQ(gMoveCommand.WarpByName(&u, "VipRidge"), 0);
    EXPECT_EQ(Notices(kFirstUser), std::vector<std::string>{"You need VIP level 2."});
    u.PkLevel = 3;
    EXPECT_EQ(gMoveCommand.WarpByName(&u, "meadowgate"), 1);
    EXPECT_EQ(u.Money, 1000) << "with the PK multiplier of the warp window";
    EXPECT_EQ(gMoveCommand.WarpByName(&u, "Nowhere"), 0);
    EXPECT_TRUE(Logged("[MapMove Failed] Invalid Map Index (hero/hero) (Index : -1)"));
}

TEST_F(WarpRulesTest, SomeMapsLetNoWarpStart)
{
    OBJECT_DATA& u = Player(10, 0);
    const struct
    {
        int map;
        int serverType;
        int allowed;
    } cases[] = {{0, 0, 1},  {9, 0, 0},  {11, 0, 0}, {29, 0, 0}, {30, 0, 1}, {36, 0, 0},
                 {39, 0, 0}, {39, 1, 1}, {52, 0, 0}, {97, 0, 0}, {45, 0, 1}};
    for (const auto& c : cases)
    {
        u.MapNumber = static_cast<uint16_t>(c.map);
        gConfigread.ServerType = c.serverType;
        EXPECT_EQ(CMoveCommand::IsWarpAllowedOnMap(&u), c.allowed) << c.map << " " << c.serverType;
    }
    gConfigread.ServerType = 0;
}

TEST_F(WarpRulesTest, TheSkyAsksForWingsOrAFlyingMountAndTheWaterRefusesTwoMounts)
{
    constexpr int kRide = 20;
    const struct
    {
        int map;
        int ride;
        int wings;
        int ring10;
        int ring11;
        int allowed;
    } cases[] = {
        {10, -1, 6144, -1, -1, 1}, {10, -1, 6423, -1, -1, 0}, {10, 6660, -1, -1, -1, 1}, {10, 6658, 6144, -1, -1, 0},
        {10, -1, 6144, -1, 6666, 0}, {10, -1, 6144, 6666, -1, 0}, {10, -1, 6425, 6666, -1, 0},
        {7, 6658, -1, -1, -1, 0}, {7, 6659, -1, -1, -1, 0}, {7, 6660, -1, -1, -1, 1}, {1, 6658, -1, -1, -1, 1},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player(10, 0);
        u.pInventory[kRide].m_Code = static_cast<int16_t>(c.ride);
        u.RidePetSlot = c.ride >= 0 ? kRide : 0;
        u.RidePetBuffCode = static_cast<int16_t>(c.ride);
        u.pInventory[7].m_Code = static_cast<int16_t>(c.wings);
        u.pInventory[10].m_Code = static_cast<int16_t>(c.ring10);
        u.pInventory[11].m_Code = static_cast<int16_t>(c.ring11);
        // The item-use warp asks the same rule without acting on the answer.
        EXPECT_EQ(CMoveCommand::CheckMapEquipment(u.m_Index, c.map), c.allowed != 0)
            << c.map << " ride " << c.ride << " wings " << c.wings;
        EXPECT_EQ(CMoveCommand::CheckDestinationItems(&u, c.map), c.allowed)
            << c.map << " ride " << c.ride << " wings " << c.wings;
    }
}

TEST_F(WarpRulesTest, TheMoveLevelListTakesEveryRowFromTheFirstMove)
{
    ASSERT_TRUE(gMoveCommand.LoadMoveLevel(
        dir_.Write("MoveLevel.xml", "<MoveSettings><Other /><Move Level=\"5\" MapNumber=\"1\" StartX=\"2\" />"
                                    "<Row Level=\"7\" /></MoveSettings>")
            .c_str()));
    EXPECT_EQ(gMoveCommand.LevelRow(0).Level, 5);
    EXPECT_EQ(gMoveCommand.LevelRow(0).EndX, 0) << "missing reads 0";
    EXPECT_EQ(gMoveCommand.LevelRow(1).Level, 7) << "a following sibling of any name is a row";
    EXPECT_EQ(gMoveCommand.LevelRow(2).Level, -1);
    EXPECT_FALSE(gMoveCommand.LoadMoveLevel(dir_.File("none.xml").c_str()));
    EXPECT_TRUE(Logged("MoveLevel " + dir_.File("none.xml") + " File Load Error ("));
    EXPECT_EQ(gMoveCommand.LevelRow(0).Level, -1);
}
