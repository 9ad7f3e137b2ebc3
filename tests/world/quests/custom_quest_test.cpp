// The custom quest chain: the command's checks in their order, the completion with its item and step, the
// kills of the hunted class, the storage answer and the periodic reset.
#include "tests/support/temp_dir.h"
#include "world/data/user_data.h"
#include "world/quests/custom_quest.h"

#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int kEmblem = 14 * 512 + 29;

// Class 1: quest 1 asks level 400 (master level counts), 1000 zen (not taken), one emblem and 2 hounds;
// quest 2 is disabled; quest 3 asks to stand on map 0 at (0, 0) (no MapID).
const char* const kQuests =
    "<CustomQuest><Character Class=\"1\" Enable=\"1\">"
    "<QuestCharacter><Quest Index=\"1\" Level=\"400\" Zen=\"1000\" MapID=\"-1\" VipType=\"-1\" />"
    "<Quest Index=\"3\" VipType=\"-1\" MapName=\"Town\" /><Quest Index=\"301\" /></QuestCharacter>"
    "<QuestMonster><Quest Index=\"1\" MonsterIndex=\"2\" MonsterName=\"Hound\" Quantity=\"2\" />"
    "<Quest Index=\"3\" MonsterIndex=\"-1\" /></QuestMonster>"
    "<QuestItem><Quest Index=\"1\" Category=\"14\" ItemIndex=\"29\" Level=\"-1\" Luck=\"-1\" Skill=\"-1\" />"
    "<Quest Index=\"3\" Category=\"-1\" ItemIndex=\"-1\" /></QuestItem>"
    "<QuestReward><Quest Index=\"1\" Ruud=\"10\" /><Quest Index=\"3\" /></QuestReward>"
    "</Character><Character Class=\"1\" Enable=\"0\"><QuestCharacter><Quest Index=\"2\" /></QuestCharacter>"
    "<QuestMonster><Quest Index=\"2\" /></QuestMonster><QuestItem><Quest Index=\"2\" /></QuestItem>"
    "<QuestReward><Quest Index=\"2\" /></QuestReward></Character></CustomQuest>";

class CustomQuestTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        g_CustomQuest.LoadQuestList(files_.Write("CustomQuest.xml", kQuests));
        g_CustomQuest.LoadConfiguration(files_.Write(
            "Configuration.xml", "<CustomQuest ActiveQuest=\"1\" UpdateTimeQuest=\"60\" EnableUpdateQuestMsg=\"0\" />"));
        user_ = &Player("hero");
        user_->Class = 1;
        user_->Level = 380;
        user_->mLevel = 20;
        user_->Money = 1000;
        user_->lpUserData->AccountUnlocked = 1;
        user_->CustomQuestStep = 0;
        user_->lpUserData->CustomQuestLoaded = 1; // as the storage answer leaves it
    }
    void TearDown() override
    {
        g_CustomQuest.LoadQuestList(files_.Write("CustomQuest.xml", "<CustomQuest />"));
        PlayerInventoryTest::TearDown();
    }
    TempDir files_;
    OBJECT_DATA* user_ = nullptr;
};

TEST_F(CustomQuestTest, TheChecksAnswerTheFirstMissingRequirementAndCompletionTakesTheItem)
{
    struct Case
    {
        const char* what;
        void (*prepare)(OBJECT_DATA&);
        int step;
    } cases[] = {
        {"below level 400", [](OBJECT_DATA& o) { o.mLevel = 19; }, 0},
        {"short of zen", [](OBJECT_DATA& o) { o.Money = 999; }, 0},
        {"no emblem in the bag", [](OBJECT_DATA&) {}, 0},
    };
    for (const Case& c : cases)
    {
        c.prepare(*user_);
        g_CustomQuest.ProcessQuestCommand(user_);
        EXPECT_EQ(user_->CustomQuestStep, c.step) << c.what;
        user_->mLevel = 20;
        user_->Money = 1000;
    }
    Put(*user_, 20, kEmblem);
    Put(*user_, 30, kEmblem);
    g_CustomQuest.ProcessQuestCommand(user_);
    EXPECT_EQ(user_->CustomQuestMonster, 2) << "the hunt starts with the first use that reaches it";
    EXPECT_EQ(user_->CustomQuestKillsLeft, 2);
    g_CustomQuest.MonsterKilled(user_, 3);
    g_CustomQuest.MonsterKilled(user_, 2);
    g_CustomQuest.MonsterKilled(user_, 2);
    g_CustomQuest.MonsterKilled(user_, 2);
    EXPECT_EQ(user_->CustomQuestKillsLeft, 0);

    g_CustomQuest.ProcessQuestCommand(user_);
    EXPECT_EQ(user_->CustomQuestStep, 1);
    EXPECT_EQ(user_->CustomQuestActive, 1);
    EXPECT_EQ(user_->Money, 1000) << "the zen is only compared";
    EXPECT_FALSE(user_->pInventory[20].IsItem()) << "the emblem at the lowest position is taken";
    EXPECT_TRUE(user_->pInventory[30].IsItem());
    EXPECT_EQ(user_->lpUserData->Ruud, 10);
    EXPECT_TRUE(Logged("[CUSTOM QUEST][") && Logged("- (Quest 1: Completed)"));
}

TEST_F(CustomQuestTest, ADisabledQuestAMissingOneAndAnUnlockedAccountStopTheCommand)
{
    user_->CustomQuestStep = 1; // quest 2 is disabled
    g_CustomQuest.ProcessQuestCommand(user_);
    EXPECT_EQ(user_->CustomQuestStep, 1);
    user_->CustomQuestStep = 299; // quest 300 does not exist
    g_CustomQuest.ProcessQuestCommand(user_);
    EXPECT_EQ(user_->CustomQuestStep, 299);
    EXPECT_TRUE(Logged("CustomQuest Max is 300!"));

    user_->CustomQuestStep = 2; // quest 3: map 0 at (0, 0)
    user_->MapNumber = 0;
    user_->X = user_->Y = 0;
    user_->lpUserData->AccountUnlocked = 0;
    g_CustomQuest.ProcessQuestCommand(user_);
    EXPECT_EQ(user_->CustomQuestStep, 2) << "a locked account";
    user_->lpUserData->AccountUnlocked = 1;
    g_CustomQuest.ProcessQuestCommand(user_);
    EXPECT_EQ(user_->CustomQuestStep, 3);
}

TEST_F(CustomQuestTest, TheResetComesEveryPeriodStartsTheChainOverAndSkipsOfflineTraders)
{
    user_->CustomQuestStep = 4;
    user_->CustomQuestActive = 1;
    user_->CustomQuestSeconds = 59;
    g_CustomQuest.UserTick(user_->m_Index);
    EXPECT_EQ(user_->CustomQuestActive, 1);
    user_->CustomQuestSeconds = 60;
    user_->OffTrade = 1;
    g_CustomQuest.UserTick(user_->m_Index);
    EXPECT_EQ(user_->CustomQuestActive, 1) << "an offline trader is skipped";
    user_->OffTrade = 0;
    g_CustomQuest.UserTick(user_->m_Index);
    EXPECT_EQ(user_->CustomQuestActive, 0);
    EXPECT_EQ(user_->CustomQuestSeconds, 0);
    EXPECT_EQ(user_->CustomQuestStep, 0) << "the next completion does not store the old step again";

    g_CustomQuest.LoadConfiguration(files_.Write("Configuration.xml", "<CustomQuest ActiveQuest=\"1\" />"));
    user_->CustomQuestActive = 1;
    g_CustomQuest.UserTick(user_->m_Index);
    EXPECT_EQ(user_->CustomQuestActive, 1) << "without a period there is no reset, and no division by zero";
}

TEST_F(CustomQuestTest, TheStorageAnswerSetsTheStepOfAUserSlotOnly)
{
    g_CustomQuest.DGAnsCustomQuestLoad(user_->m_Index, 7);
    EXPECT_EQ(user_->CustomQuestStep, 7);
    g_CustomQuest.DGAnsCustomQuestLoad(0, 9); // a monster slot
    EXPECT_EQ(user_->CustomQuestStep, 7);
}
} // namespace
