// Mining: the rules file, the stage rolls, the request validation and answers, the cancel and log-out hooks.
#include "world/economy/mine_system.h"

#include "../objects/inventory_fixture.h"
#include "world/items/pickaxe_repair.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item_attribute.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int kPickaxe = 41;       // (0,41)
constexpr int kTwinkle = 1;        // a monster slot of the fixture
constexpr int kType = 605;
constexpr int kRing = 13 * 512 + 9; // a ring code the tests mark as a transformation ring

// Rules with a sure first stage, a sure failure of the second for type 606 and one normal reward per stage.
std::string Rules(int chance = 100, int rate = 100)
{
    return "<MiningSystem>"
           "<SuccessInfo ChanceStartValue=\"" + std::to_string(chance) + "\">"
           "<Twinkle Type=\"605\" DurabilityDec=\"10\" Rate1=\"" + std::to_string(rate) + "\" Rate2=\"" +
           std::to_string(rate) + "\" Rate3=\"" + std::to_string(rate) + "\" Rate4=\"" + std::to_string(rate) +
           "\" Rate5=\"" + std::to_string(rate) + "\"/>"
           "<Twinkle Type=\"606\" DurabilityDec=\"10\" Rate1=\"0\"/>"
           "<Twinkle Type=\"600\" DurabilityDec=\"1\" Rate1=\"100\"/>"
           "</SuccessInfo>"
           "<RewardInfo>"
           "<Twinkle Type=\"605\" Stage=\"1\" NotifyItemCat=\"14\" NotifyItemIndex=\"13\" JewelCount=\"7\">"
           "<Reward ItemCat=\"14\" ItemIndex=\"13\" ItemLevel=\"0\" ItemCount=\"2\"/></Twinkle>"
           "<Twinkle Type=\"605\" Stage=\"2\" JewelCount=\"9\"><Reward ItemCat=\"14\" ItemIndex=\"14\" ItemCount=\"1\"/>"
           "</Twinkle>"
           "<Twinkle Type=\"601\" Stage=\"1\" JewelCount=\"1\"/>"
           "</RewardInfo>"
           "<RepairValue MaxValue=\"50\">"
           "<Repair ItemCat=\"14\" ItemIndex=\"346\" ItemLevel=\"0\" Value=\"20\"/>"
           "<Repair ItemCat=\"14\" ItemIndex=\"346\" ItemLevel=\"1\" Value=\"80\"/>"
           "</RepairValue>"
           "<Spot><Spawn Index=\"605\" MapNumber=\"0\" StartX=\"11\" StartY=\"11\" Dir=\"255\"/>"
           "<Spawn Index=\"606\" MapNumber=\"200\" StartX=\"1\" StartY=\"1\"/></Spot>"
           "</MiningSystem>";
}

class MineSystemTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        Fresh();
    }
    // The miner beside a free twinkle, a pickaxe in hand, under the default rules.
    void Fresh()
    {
        Load(Rules());
        user_ = &Player("miner");
        user_->pInventoryMap = user_->InventoryMap1;
        std::memset(user_->pInventoryMap, GRID_FREE, INVENTORY_MAP_SIZE);
        Put(*user_, 0, kPickaxe, 200);
        Monster(kTwinkle, kType, 0, 11, 11);
        gObj[kTwinkle].Life = 100;
        g_MineSystem.ClearTwinklesForTest();
        g_MineSystem.SetTwinkleForTest(MINE_TWINKLE{kTwinkle, kType, 0, 0, 0, 0});
        ClearSent();
    }
    void TearDown() override
    {
        g_MineSystem.ClearTwinklesForTest();
        g_MineSystem.ClearUnreadForTest();
        g_MineSystem.LoadMiningSystem(dir_.Write("empty.xml", "<MiningSystem/>"));
        PlayerInventoryTest::TearDown();
    }
    void Load(const std::string& xml) { g_MineSystem.LoadMiningSystem(dir_.Write("MiningSystem.xml", xml)); }

    int Validate(int type = kType, int map = 0, bool reward = false, int packetUser = -1)
    {
        int result = -1;
        const int sender = packetUser < 0 ? user_->m_Index : packetUser;
        g_MineSystem.CheckValidationMineState(user_->m_Index, kTwinkle, type, map, sender, result, reward);
        return result;
    }
    void Mine(uint16_t type = kType)
    {
        const uint8_t frame[11] = {0xC1, 11, 0x4C, 0x00, static_cast<uint8_t>(user_->m_Index), 0, kTwinkle, 0,
                                   static_cast<uint8_t>(type & 0xFF), static_cast<uint8_t>(type >> 8), 0};
        g_MineSystem.CGReqMineTwinkle(frame, sizeof(frame), user_->m_Index);
    }
    std::vector<std::vector<uint8_t>> MiningFrames() { return FramesTo(user_->m_Index, 0xC1, 0x4C); }
    const MINE_TWINKLE& Record() { return *g_MineSystem.FindTwinkle(kTwinkle); }

    OBJECT_DATA* user_ = nullptr;
};

TEST_F(MineSystemTest, LoaderKeepsTwinkleRowsNumbersSpawnsAndRefusesOtherTypes)
{
    EXPECT_EQ(g_MineSystem.ChanceStartValue(), 100);
    // Type 600 and 601 rows can never match a twinkle: reported and left out.
    EXPECT_TRUE(Logged("[Mining System] Invalid Monster Index"));
    EXPECT_FALSE(g_MineSystem.IsSuccessStage(600, 0));
    // The repair row above MaxValue is reported and still repairs by its value.
    EXPECT_TRUE(Logged("[Mining System] The repair value is over the max repair value"));
    const int whetstone = 14 * 512 + 346;
    EXPECT_EQ(g_MineSystem.GetRepairValue(whetstone, 0), 20);
    EXPECT_EQ(g_MineSystem.GetRepairValue(whetstone, 1), 80);
    EXPECT_EQ(g_MineSystem.GetRepairValue(whetstone, 2), -1);
    ASSERT_EQ(g_MineSystem.Spawns().size(), 2u);
    EXPECT_EQ(g_MineSystem.Spawns().at(0).Dir, 255);
    EXPECT_EQ(g_MineSystem.Spawns().at(1).MapNumber, 200);

    // A file that does not parse changes nothing.
    g_MineSystem.LoadMiningSystem(dir_.Write("broken.xml", "<MiningSystem><SuccessInfo"));
    EXPECT_TRUE(Logged("Failed to load MiningSystem.xml file! ("));
    EXPECT_EQ(g_MineSystem.ChanceStartValue(), 100);
    EXPECT_EQ(g_MineSystem.GetRepairValue(whetstone, 0), 20);
}

TEST_F(MineSystemTest, StageRollsFollowTheRateOutOfTheModulus)
{
    Load("<MiningSystem><SuccessInfo ChanceStartValue=\"10000\">"
         "<Twinkle Type=\"605\" Rate1=\"10000\" Rate2=\"0\" Rate3=\"2500\" Rate4=\"1\" Rate5=\"10000\"/>"
         "</SuccessInfo></MiningSystem>");
    int wins = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i)
    {
        EXPECT_TRUE(g_MineSystem.IsSuccessStage(kType, 0));
        EXPECT_FALSE(g_MineSystem.IsSuccessStage(kType, 1));
        wins += g_MineSystem.IsSuccessStage(kType, 2) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(wins) / kDraws, 0.25, 0.02);
    EXPECT_FALSE(g_MineSystem.IsSuccessStage(kType, 5)); // no stage past the fifth
    EXPECT_FALSE(g_MineSystem.IsSuccessStage(607, 0));   // no row
    EXPECT_TRUE(Logged("[MINESYSTEM_RESULT_INVALID_TWINKLE_TYPE][Type:607][Stage:0]"));
    EXPECT_FALSE(g_MineSystem.IsMiracle(kType, 3)); // no pandora row
}

TEST_F(MineSystemTest, AMissingModulusFailsEveryRollInsteadOfDividingByZero)
{
    Load("<MiningSystem><SuccessInfo><Twinkle Type=\"605\" Rate1=\"100\"/></SuccessInfo>"
         "<PandoraSuccessInfo><Twinkle Type=\"605\" Stage=\"1\" Rate=\"100\"/></PandoraSuccessInfo></MiningSystem>");
    EXPECT_FALSE(g_MineSystem.IsSuccessStage(kType, 0));
    EXPECT_FALSE(g_MineSystem.IsMiracle(kType, 1));
}

TEST_F(MineSystemTest, ValidationRefusesInItsOrder)
{
    struct Case
    {
        const char* name;
        void (*prepare)(OBJECT_DATA& u);
        int type;
        int map;
        bool reward;
        int expected;
    };
    const Case cases[] = {
        {"no pickaxe", [](OBJECT_DATA& u) { u.pInventory[0].Clear(); }, kType, 0, false,
         MINESYSTEM_RESULT_NOT_EQUIPT_PICKAX},
        {"no pickaxe is no matter for the reward", [](OBJECT_DATA& u) { u.pInventory[0].Clear(); }, kType, 0, true, -1},
        {"transformation ring", [](OBJECT_DATA& u) { Put(u, 11, kRing); }, kType, 0, false,
         MINESYSTEM_RESULT_EQUIP_TRANSFORM_RING},
        {"trade window", [](OBJECT_DATA& u) { u.m_IfState.use = 1, u.m_IfState.type = 1; }, kType, 0, false,
         MINESYSTEM_RESULT_REQUEST_TRADE},
        {"inventory transaction", [](OBJECT_DATA& u) { u.pTransaction = 1; }, kType, 0, false,
         MINESYSTEM_RESULT_REQUEST_TRADE},
        {"personal shop", [](OBJECT_DATA& u) { u.PersonalShopOpen = 1; }, kType, 0, false,
         MINESYSTEM_RESULT_OPEN_PSHOP},
        {"other type", [](OBJECT_DATA&) {}, 606, 0, false, MINESYSTEM_RESULT_NOT_MATCH_TWINKLE_TYPE},
        {"other map asked", [](OBJECT_DATA&) {}, kType, 1, false, MINESYSTEM_RESULT_NOT_MATCH_MAPNUMBER},
        {"four cells away", [](OBJECT_DATA& u) { u.X = 15; }, kType, 0, false, MINESYSTEM_RESULT_INVALID_DISTANCE},
        {"three cells away", [](OBJECT_DATA& u) { u.X = 14, u.Y = 8; }, kType, 0, false, -1},
    };
    ItemAttribute[kRing].KindB = 33;
    for (const Case& c : cases)
    {
        Fresh();
        c.prepare(*user_);
        EXPECT_EQ(Validate(c.type, c.map, c.reward), c.expected) << c.name;
    }
    ItemAttribute[kRing].KindB = 0;
}

TEST_F(MineSystemTest, ValidationNamesTheUserAndTheTwinkleFirst)
{
    EXPECT_EQ(Validate(kType, 0, false, user_->m_Index + 1), MINESYSTEM_RESULT_INVALID_USERINDEX);
    int result = 0;
    g_MineSystem.CheckValidationMineState(user_->m_Index, kTwinkle + 1, kType, 0, user_->m_Index, result, false);
    EXPECT_EQ(result, MINESYSTEM_RESULT_INVALID_TWINKLE_INDEX);
}

TEST_F(MineSystemTest, ThirtyNineFreeCellsAreTooFewToMine)
{
    // The bag without expansions has 64 cells: 25 taken leaves 39.
    for (int i = 0; i < 25; ++i)
        user_->pInventoryMap[i] = static_cast<uint8_t>(12 + i);
    EXPECT_EQ(Validate(), MINESYSTEM_RESULT_LACK_OF_INVENTORY);
    user_->pInventoryMap[24] = 255;
    EXPECT_EQ(Validate(), -1);
}

TEST_F(MineSystemTest, ASuccessfulStageHoldsTheTwinkleAndAnswersTheJewelCount)
{
    Mine();
    const auto frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    const uint8_t u = static_cast<uint8_t>(user_->m_Index);
    // miner, twinkle, type 605 (5D 02), map 0, stage 1, jewel count 7, result 0
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xC1, 20, 0x4C, 0x00, u, 0, kTwinkle, 0, 0x5D, 0x02, 0, 1, 7, 0, 0, 0,
                                               0, 0, 0, 0}));
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0x2A), (std::vector<std::vector<uint8_t>>{{0xC1, 6, 0x2A, 0, 190, 0}}));
    EXPECT_EQ(Record().Occupied, 1);
    EXPECT_EQ(Record().Miner, user_->m_Index);
    EXPECT_TRUE(g_MineSystem.IsMining(user_->m_Index));
}

TEST_F(MineSystemTest, TheFifthStageIsFinalAndAFurtherMineIsAnInvalidStage)
{
    for (int i = 0; i < 5; ++i)
        Mine();
    auto frames = MiningFrames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[4][11], 5);  // stage
    EXPECT_EQ(frames[4][16], MINESYSTEM_RESULT_SUCCESS_FINAL);
    EXPECT_EQ(frames[4][12], 0); // no jewel count at the final stage
    EXPECT_EQ(Validate(), MINESYSTEM_RESULT_INVALID_STAGE);
}

TEST_F(MineSystemTest, AFailedStageLosesTheTwinkleButLeavesItStanding)
{
    Load(Rules(100, 0));
    Mine();
    const auto frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][16], MINESYSTEM_RESULT_FAIL);
    EXPECT_EQ(Record().Type, 0); // cleared until its respawn
    EXPECT_EQ(gObj[kTwinkle].Life, 0);
    EXPECT_EQ(gObj[kTwinkle].Live, 1);
    EXPECT_FALSE(g_MineSystem.IsMining(user_->m_Index));
    EXPECT_TRUE(Logged("[MineSystem][MineTwinkle][FAIL][miner][miner][Type:605][Index:1][Stage:0][TotalDecrementDur:10]"));

    // The respawn re-arms the record.
    g_MineSystem.ResetTwinkleOnRespawn(kTwinkle);
    EXPECT_EQ(Record().Type, kType);
    EXPECT_EQ(Record().Stage, 0);
}

TEST_F(MineSystemTest, APickaxeTooWornForTheStageIsRefused)
{
    user_->pInventory[0].m_Durability = 9;
    Mine();
    const auto frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][16], MINESYSTEM_RESULT_LACK_OF_PICKAX_DURABILITY);
    EXPECT_EQ(user_->pInventory[0].m_Durability, 9);
    EXPECT_EQ(Record().Stage, 0);
}

TEST_F(MineSystemTest, RefusalsThatCutTheClientOffGetNoAnswer)
{
    user_->pInventory[0].Clear();
    Mine();
    EXPECT_TRUE(MiningFrames().empty());
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0xFA).size(), 1u); // the kick
    // A short frame is refused before anything is read.
    const uint8_t shortFrame[6] = {0xC1, 6, 0x4C, 0x00, 0, 0};
    g_MineSystem.CGReqMineTwinkle(shortFrame, sizeof(shortFrame), user_->m_Index);
    EXPECT_TRUE(Logged("[MineSystem] mine request of 6 bytes is shorter than 11"));
}

TEST_F(MineSystemTest, CancelPaysTheStageTellsTheClientAndFreesTheTwinkle)
{
    Mine();
    Mine();
    ClearSent();
    EXPECT_EQ(g_MineSystem.CancelMining(user_->m_Index), 1);
    const auto frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    const uint8_t u = static_cast<uint8_t>(user_->m_Index);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xC1, 12, 0x4C, 0x02, u, 0, kTwinkle, 0, 0x5D, 0x02, 0, 2}));
    EXPECT_TRUE(Logged("[MineSystem][GiveRewardItem][START][miner][miner][Type:605][Stage:2]"));
    EXPECT_EQ(Record().Type, 0);
    EXPECT_FALSE(g_MineSystem.IsMining(user_->m_Index));
    EXPECT_EQ(g_MineSystem.CancelMining(user_->m_Index), 0); // nothing held any more
}

TEST_F(MineSystemTest, LeavingWhileMiningKeepsTheStageForTheNextLogIn)
{
    Mine();
    Mine();
    g_MineSystem.CheckIsUPTUserWhenDisconnect(user_->m_Index);
    EXPECT_TRUE(Logged("[MineSystem][CheckIsUPTUserWhenDisconnect][Request Insert Reward][miner][miner][Type:605]"
                       "[Index:1][Stage:2]"));
    EXPECT_EQ(Record().Type, 0);

    // At the next log-in the kept stage pays without a notice and the record is deleted.
    g_MineSystem.GiveRewardItemToUPTUser(user_->m_Index, kType, 2);
    EXPECT_TRUE(Logged("[MineSystem][GiveRewardItemToUPTUser][END][miner][miner][Type:605][Stage:2]"));
    g_MineSystem.GiveRewardItemToUPTUser(user_->m_Index, kType, 4);
    EXPECT_TRUE(Logged("[MineSystem][GiveRewardItemToUPTUser][ERROR][miner][miner][Type:605][Stage:4]"));
}

TEST_F(MineSystemTest, AStoredMiningThatCouldNotBeReadHoldsNewMiningBackUntilACheckReadsIt)
{
    // The log-in check's answer: found, the name, the kept type and stage.
    const auto check = [&](uint8_t found, const char* name, uint16_t type = 0, int32_t stage = 0) {
        uint8_t frame[24] = {0xC1, 24, 0x4C, 0x01, static_cast<uint8_t>(user_->m_Index), 0, found};
        std::memcpy(frame + 7, name, std::strlen(name));
        std::memcpy(frame + 18, &type, sizeof type);
        std::memcpy(frame + 20, &stage, sizeof stage);
        g_MineSystem.DGAnsCheckUPTUserInfo(frame, sizeof(frame));
    };
    const auto rearm = [] {
        g_MineSystem.SetTwinkleForTest(MINE_TWINKLE{kTwinkle, kType, 0, 0, 0, 0});
        gObj[kTwinkle].Life = 100;
    };
    // A twinkle taken while the check was on its way pays at once instead of being kept over the stored one.
    Mine();
    ClearSent();
    check(2, "miner");
    EXPECT_TRUE(Logged("[MineSystem] [miner][miner] unfinished mining could not be read by the storage service: no "
                       "mining until it is read"));
    EXPECT_TRUE(g_MineSystem.IsStoredMiningUnread(user_->m_Index));
    auto frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], 0x02) << "the cancel notice";
    EXPECT_TRUE(Logged("[MineSystem][GiveRewardItem][START][miner][miner][Type:605][Stage:1]"));
    EXPECT_FALSE(g_MineSystem.IsMining(user_->m_Index));

    // No new mining meanwhile: refused, the twinkle and the pickaxe as they were.
    rearm();
    const float durability = user_->pInventory[0].m_Durability;
    ClearSent();
    Mine();
    frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][16], MINESYSTEM_RESULT_DOMINATED_OTHER_TWINKLE);
    EXPECT_EQ(Record().Stage, 0);
    EXPECT_EQ(Record().Occupied, 0);
    EXPECT_EQ(user_->pInventory[0].m_Durability, durability);
    EXPECT_TRUE(Logged("[MineSystem][MineTwinkle][REFUSED][miner][miner][Index:1] the stored unfinished mining is not "
                       "read: no new mining"));
    // Nor is a held stage kept at log-out.
    g_MineSystem.SetTwinkleForTest(MINE_TWINKLE{kTwinkle, kType, user_->m_Index, 2, 1, 0});
    g_MineSystem.CheckIsUPTUserWhenDisconnect(user_->m_Index);
    EXPECT_TRUE(Logged("[MineSystem][CheckIsUPTUserWhenDisconnect][REFUSED][miner][miner][Type:605][Index:1][Stage:2] "
                       "the stored unfinished mining is not read: not replaced"));
    EXPECT_FALSE(Logged("[CheckIsUPTUserWhenDisconnect][Request Insert Reward]"));

    // A check that reads the record pays it and lets mining go on.
    check(1, "miner", kType, 2);
    EXPECT_TRUE(Logged("[MineSystem][GiveRewardItemToUPTUser][END][miner][miner][Type:605][Stage:2]"));
    EXPECT_FALSE(g_MineSystem.IsStoredMiningUnread(user_->m_Index));
    rearm();
    ClearSent();
    Mine();
    frames = MiningFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][16], MINESYSTEM_RESULT_SUCCESS);

    // An unread answer that names another character is not this user's.
    check(2, "other");
    EXPECT_TRUE(Logged("[MineSystem] the unread check of [other] is not for the user [miner][miner] of index " +
                       std::to_string(user_->m_Index) + ": dropped"));
    EXPECT_FALSE(g_MineSystem.IsStoredMiningUnread(user_->m_Index));
    // A read that finds nothing clears an unread one too.
    check(2, "miner");
    check(0, "");
    EXPECT_FALSE(g_MineSystem.IsStoredMiningUnread(user_->m_Index));
}

TEST_F(MineSystemTest, TheStorageAnswerIsLoggedByItsRequest)
{
    struct Case
    {
        uint8_t request;
        uint8_t result;
        const char* line;
    };
    const Case cases[] = {
        {0, 1, "[MineSystem][UPT Info][INSERT][SUCCESS]"},
        {1, 1, "[MineSystem][UPT Info][DELETE][SUCCESS][ID:miner][Name:miner]"},
        {7, 1, "[MineSystem][UPT Info][DELETE][ERROR][Undefined Request Type][ID:miner][Name:miner]"},
        {0, 0, "[MineSystem][UPT Info][DELETE/INSERT][ERROR][ID:miner][Name:miner]"},
    };
    for (const Case& c : cases)
    {
        const uint8_t frame[8] = {0xC1, 8, 0x4C, 0x00, static_cast<uint8_t>(user_->m_Index), 0, c.request, c.result};
        g_MineSystem.DGAnsModifyUPTUserInfo(frame, sizeof(frame));
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    const uint8_t shortFrame[6] = {0xC1, 6, 0x4C, 0x00, 0, 0};
    g_MineSystem.DGAnsModifyUPTUserInfo(shortFrame, sizeof(shortFrame));
    EXPECT_TRUE(Logged("[MineSystem] UPT answer of 6 bytes is shorter than 8 [-1]"));
}

TEST_F(MineSystemTest, PickaxeRepairAddsTheValueUpTo255)
{
    const int whetstone = 14 * 512 + 346;
    struct Case
    {
        float durability;
        int level;
        int expected;
        float after;
    };
    const Case cases[] = {{200, 0, 1, 220}, {250, 0, 0, 250}, {235, 0, 1, 255}, {100, 1, 1, 180}};
    for (const Case& c : cases)
    {
        user_->pInventory[0].m_Durability = c.durability;
        Put(*user_, 12, whetstone, 1, c.level);
        EXPECT_EQ(gObjPickaxeBundleRepair(user_->m_Index, 12, 0), c.expected) << c.durability;
        EXPECT_EQ(user_->pInventory[0].m_Durability, c.after) << c.durability;
    }
    EXPECT_EQ(gObjPickaxeBundleRepair(user_->m_Index, 12, 205), 0);
    EXPECT_EQ(gObjPickaxeBundleRepair(user_->m_Index, 13, 0), 0); // nothing at the source
}
} // namespace
