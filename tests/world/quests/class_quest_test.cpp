// The class quests: the data file, accepting and clearing through A2 with their checks, charges and rewards,
// the quest NPC's talk, the quest items that may be picked up and the kill slots with their storage answer.
#include "tests/support/temp_dir.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item_attribute.h"
#include "world/data/user_data.h"
#include "world/handlers/client/npc_talk.h"
#include "world/quests/quest_info.h"

#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
constexpr int kToken = 14 * 512 + 25;
constexpr int kGiver = 225;

std::string Job(const std::string& extra)
{
    return "<Job Type=\"1\" ReqItemCat=\"14\" ReqItemIndex=\"25\" ItemLevel=\"0\" ItemCount=\"2\" MonsterMinLevel=\"-1\" "
           "MonsterMaxLevel=\"2\" DropRate=\"1000\" RewardSubType=\"0\" DarkKnight=\"1\" " +
           extra + " />";
}

// Quest 0: bring two tokens for the first change-up, level 10, 1000 zen; quest 1 after it, two money
// conditions of 600 each; quest 3: a monster job for class 410.
const std::string kFile = "<ClassQuest>"
                          "<QuestInfo Index=\"0\" Type=\"2\" SubType=\"225\" Name=\"Trial\"><QuestJob>" +
                          Job("RewardType=\"201\" RewardCount=\"5\" LinkConditionIndex=\"0\"") +
                          "</QuestJob><QuestCondition>"
                          "<Condition Type=\"-1\" Index=\"-1\" MinLevel=\"10\" ReqMoney=\"1000\" StartContext=\"3\" />"
                          "</QuestCondition></QuestInfo>"
                          "<QuestInfo Index=\"1\" Type=\"2\" SubType=\"225\" Name=\"Second\"><QuestJob>" +
                          Job("RewardType=\"200\" RewardCount=\"7\" LinkConditionIndex=\"4\"") +
                          "</QuestJob><QuestCondition>"
                          "<Condition Type=\"4\" Index=\"-1\" ReqMoney=\"600\" StartContext=\"5\" />"
                          "<Condition Type=\"-1\" Index=\"-1\" ReqMoney=\"600\" StartContext=\"6\" />"
                          "<Condition Type=\"9\" Index=\"-1\" MinLevel=\"400\" StartContext=\"7\" />"
                          "</QuestCondition></QuestInfo>"
                          "<QuestInfo Index=\"3\" Type=\"2\" SubType=\"226\" Name=\"Hunt\"><QuestJob>"
                          "<Job Type=\"2\" ReqItemCat=\"410\" ItemCount=\"3\" RewardType=\"204\" RewardCount=\"1\" "
                          "LinkConditionIndex=\"0\" DarkKnight=\"1\" />"
                          "</QuestJob></QuestInfo>"
                          "<QuestInfo Index=\"250\" Name=\"Out of range\" />"
                          "</ClassQuest>";

class ClassQuestTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        g_QuestInfo.LoadQuestInfo(files_.Write("QuestSystem.xml", kFile));
        user_ = &Player("hero");
        user_->Class = 1;
        user_->ChangeUp = 0;
        user_->StoredClass = 16;
        user_->Level = 20;
        user_->Money = 5000;
        std::memset(user_->ClassQuest, 0xFF, sizeof(user_->ClassQuest));
        ItemAttribute[kToken].Width = ItemAttribute[kToken].Height = 1;
    }
    void TearDown() override
    {
        g_QuestInfo.LoadQuestInfo(files_.Write("QuestSystem.xml", "<ClassQuest/>"));
        PlayerInventoryTest::TearDown();
    }
    std::vector<uint8_t> Answer(int quest)
    {
        ClearSent();
        const uint8_t frame[5] = {0xC1, 0x05, 0xA2, static_cast<uint8_t>(quest), 1};
        CGQuestStateRecv(frame, sizeof frame, user_->m_Index);
        const auto answers = FramesTo(user_->m_Index, 0xC1, 0xA2);
        return answers.empty() ? std::vector<uint8_t>{} : answers.back();
    }
    TempDir files_;
    OBJECT_DATA* user_ = nullptr;
};

TEST_F(ClassQuestTest, TheFileFillsTheTableMarksItsItemsAndSkipsAnIndexOutOfRange)
{
    EXPECT_EQ(g_QuestInfo.LoadedCount(), 3);
    EXPECT_TRUE(Logged("Error in CQuestInfo::LoadQuestInfo - iQuestIndex out of range (250)"));
    EXPECT_TRUE(Logged("[Quest] (Trial) Load : Index 0, SubInfoCount 1, ConditionCount 1"));
    EXPECT_EQ(ItemAttribute[kToken].QuestItem, 1);
    ASSERT_NE(g_QuestInfo.GetQuestInfo(3), nullptr);
    EXPECT_EQ(g_QuestInfo.GetQuestInfo(2), nullptr);

    g_QuestInfo.LoadQuestInfo(files_.Write("QuestSystem.xml", "<ClassQuest><QuestInfo"));
    EXPECT_EQ(g_QuestInfo.LoadedCount(), 3) << "a file that does not parse keeps the table";
}

TEST_F(ClassQuestTest, AcceptChargesThenClearNeedsTheItemsAndChangesTheClass)
{
    EXPECT_EQ(Answer(0), (std::vector<uint8_t>{0xC1, 0x06, 0xA2, 0, 0, 0xFD}));
    EXPECT_EQ(user_->Money, 4000);
    EXPECT_TRUE(Logged("[Quest] AcceptQuest [") && Logged("(Trial)"));

    Put(*user_, 12, kToken);
    EXPECT_EQ(Answer(0), (std::vector<uint8_t>{0xC1, 0x06, 0xA2, 0, 1, 0xFD})) << "one token of two";

    Put(*user_, 13, kToken);
    EXPECT_EQ(Answer(0), (std::vector<uint8_t>{0xC1, 0x06, 0xA2, 0, 0, 0xFE}));
    EXPECT_EQ(user_->ChangeUp, 1);
    EXPECT_EQ(user_->StoredClass, 17);
    EXPECT_EQ(user_->LevelUpPoint, 5);
    EXPECT_FALSE(user_->pInventory[12].IsItem());
    EXPECT_FALSE(user_->pInventory[13].IsItem());
    const auto rewards = FramesTo(user_->m_Index, 0xC1, 0xA3);
    ASSERT_EQ(rewards.size(), 2u);
    const uint8_t hi = static_cast<uint8_t>(user_->m_Index >> 8), lo = static_cast<uint8_t>(user_->m_Index);
    EXPECT_EQ(rewards[0], (std::vector<uint8_t>{0xC1, 0x07, 0xA3, hi, lo, 200, 5}));
    EXPECT_EQ(rewards[1], (std::vector<uint8_t>{0xC1, 0x07, 0xA3, hi, lo, 201, 24}));

    EXPECT_EQ(Answer(0), (std::vector<uint8_t>{0xC1, 0x06, 0xA2, 0, 255, 0xFE})) << "a cleared quest";
}

TEST_F(ClassQuestTest, AFailingConditionAnswersItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* what;
        int level;
        int money;
        int quest;
        int result;
    } cases[] = {
        {"below the level", 9, 5000, 0, 3},
        {"short of money", 20, 999, 0, 3},
        {"quest 1 asks its own conditions only", 20, 599, 1, 5},
        {"an index without a quest", 20, 5000, 2, 255},
    };
    for (const Case& c : cases)
    {
        user_->Level = static_cast<int16_t>(c.level);
        user_->Money = c.money;
        const auto answer = Answer(c.quest);
        ASSERT_EQ(answer.size(), 6u) << c.what;
        EXPECT_EQ(answer[4], c.result) << c.what;
        EXPECT_EQ(user_->Money, c.money) << c.what;
        EXPECT_EQ(g_QuestInfo.GetQuestState(user_, c.quest), QUEST_STATE_FRESH) << c.what;
    }
}

TEST_F(ClassQuestTest, TheChargeOfLinkedConditionsIsBoundedByTheMoneyCarried)
{
    user_->Money = 1000; // each 600 condition holds alone, their sum does not
    EXPECT_EQ(Answer(1)[4], 0);
    EXPECT_EQ(user_->Money, 0);
    EXPECT_EQ(g_QuestInfo.GetQuestState(user_, 1), QUEST_STATE_ACCEPT);
}

TEST_F(ClassQuestTest, TheThirdChangeUpRaisesTheStoredClassCode)
{
    struct Case
    {
        uint8_t before;
        uint8_t after;
    } cases[] = {{1, 2}, {17, 18}, {48, 50}, {114, 115}, {2, 2}};
    for (const Case& c : cases)
    {
        user_->StoredClass = c.before;
        user_->QuestMonsterKill.QuestIndex = 3;
        user_->ClassQuest[21] = 9;
        EXPECT_EQ(g_QuestInfo.ApplyQuestClearReward(user_, 3), 1);
        EXPECT_EQ(user_->StoredClass, c.after) << int(c.before);
        EXPECT_EQ(user_->ChangeUp, 2);
        EXPECT_EQ(user_->QuestMonsterKill.QuestIndex, -1);
        EXPECT_EQ(user_->ClassQuest[21], 0);
        user_->ChangeUp = 0;
    }
    EXPECT_EQ(g_QuestInfo.ApplyQuestClearReward(user_, 2), 255);
}

TEST_F(ClassQuestTest, TheGiverShowsTheQuestStateAndOpensTheQuestWindow)
{
    OBJECT_DATA& npc = Monster(0, kGiver, 0, 11, 10, OBJ_NPC);
    user_->QuestStateListSent = 1;
    EXPECT_EQ(NpcTalk(&npc, user_), 1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0xA1), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xA1, 0, 0xFF}}));
    EXPECT_EQ(user_->m_IfState.use, 1u);
    EXPECT_EQ(user_->m_IfState.type, 10u);

    user_->m_IfState.use = 0;
    user_->Class = 4; // no job of the trial serves this class
    EXPECT_EQ(g_QuestInfo.NpcTalk(&npc, user_), 0);
}

TEST_F(ClassQuestTest, TheStateListGoesOutOncePerEntry)
{
    g_QuestInfo.GCQuestStateListSend(user_->m_Index);
    g_QuestInfo.GCQuestStateListSend(user_->m_Index);
    const auto lists = FramesTo(user_->m_Index, 0xC1, 0xA0);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<uint8_t>{0xC1, 0x05, 0xA0, 3, 0xFF})) << "quests up to index 3: one byte";
}

TEST_F(ClassQuestTest, AQuestItemIsNeededOnlyWhileTheRunningQuestLacksIt)
{
    EXPECT_EQ(g_QuestInfo.IsNeededQuestItem(user_->m_Index, kToken, 0), 0) << "no quest runs";
    g_QuestInfo.SetQuestStateBits(user_, 0, QUEST_STATE_ACCEPT);
    EXPECT_EQ(g_QuestInfo.IsNeededQuestItem(user_->m_Index, kToken, 0), 1);
    EXPECT_EQ(g_QuestInfo.IsNeededQuestItem(user_->m_Index, kToken, 1), 0) << "another level";
    Put(*user_, 12, kToken);
    Put(*user_, 13, kToken);
    EXPECT_EQ(g_QuestInfo.IsNeededQuestItem(user_->m_Index, kToken, 0), 0);
    EXPECT_TRUE(Logged("[Quest] Too many has quest items"));
}

TEST_F(ClassQuestTest, KillSlotsLoadOnceRiseToFiftyOneAndAreSaved)
{
    user_->Connected = PLAYER_PLAYING;
    uint8_t answer[64] = {0xC1, 0x40, 0x14};
    const int32_t index = user_->m_Index;
    const int32_t record[11] = {5, 410, 50, -1, -1, -1, -1, -1, -1, -1, -1};
    std::memcpy(answer + 4, &index, 4);
    std::memcpy(answer + 20, record, sizeof record);
    CQuestUtil::DGAnsQuestMonKillInfo(answer, sizeof answer - 1);
    EXPECT_EQ(user_->QuestMonsterKill.Loaded, 0) << "a short answer is refused";
    CQuestUtil::DGAnsQuestMonKillInfo(answer, sizeof answer);
    EXPECT_EQ(user_->QuestMonsterKill.Loaded, 1);
    EXPECT_EQ(user_->QuestMonsterKill.QuestIndex, 5);
    const int32_t later[3] = {6, 410, 0};
    std::memcpy(answer + 20, later, sizeof later);
    CQuestUtil::DGAnsQuestMonKillInfo(answer, sizeof answer);
    EXPECT_EQ(user_->QuestMonsterKill.QuestIndex, 5) << "an answer after the load is ignored";

    g_QuestInfo.SetQuestStateBits(user_, 5, QUEST_STATE_ACCEPT);
    OBJECT_DATA& monster = Monster(1, 410, 0, 11, 10);
    ClearSent();
    EXPECT_EQ(g_QuestInfo.OnQuestMonsterKill(monster.m_Index, user_->m_Index), 1);
    EXPECT_EQ(g_QuestInfo.OnQuestMonsterKill(monster.m_Index, user_->m_Index), 1);
    EXPECT_EQ(user_->QuestMonsterKill.Slot[0][1], 51) << "a slot rises only while at most 50";
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0xF6).back(),
              (std::vector<uint8_t>{0xC1, 0x09, 0xF6, 0x1C, 5, 0, 51, 0, 0}));
}
} // namespace
