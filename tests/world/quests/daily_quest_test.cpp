// The daily quests: the two files, the quest master's open period, his talk through the chain with its
// rewards, and the kills that count.
#include "tests/support/temp_dir.h"
#include "world/base/config_read.h"
#include "world/base/data_text.h"
#include "world/base/language_system.h"
#include "world/data/monsters/monster_attr.h"
#include "world/quests/quest_system.h"

#include "../events/scheduled_event_fixture.h"
#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
constexpr int kHound = 2;

const char* const kSettings = "<DailyQuest Enable=\"1\" EventTime=\"0\"><NPC NpcID=\"577\">"
                              "<Info NpcMap=\"0\" NpcX=\"1\" NpcY=\"1\" NpcDir=\"1\" />"
                              "<Info NpcMap=\"0\" NpcX=\"20\" NpcY=\"21\" NpcDir=\"3\" /></NPC>"
                              "<Schedule><Time Year=\"-1\" Month=\"-1\" Day=\"-1\" DayOfWeek=\"-1\" Hour=\"-1\" "
                              "Minute=\"-1\" Second=\"-1\" /></Schedule></DailyQuest>";

std::string Quest(const std::string& type, int monster, int count, const std::string& reward)
{
    return "<Quest Type=\"" + type + "\"><Need MobID=\"" + std::to_string(monster) + "\" MobCnt=\"" +
           std::to_string(count) + "\" Text=\"hunt\" /><Reward " + reward + " /></Quest>";
}

class DailyQuestTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        gConfigread.ServerType = SERVER_TYPE_NORMAL;
        gConfigread.SetServerTypeEventSwitches();
        gMAttr.LoadMonsterList(files_.Write("MonsterList.xml", "<MonsterList><Monster Index=\"2\" Name=\"Hound\" "
                                                                "/><Monster Index=\"577\" Name=\"Master\" /></MonsterList>"));
        g_QuestSystem.LoadDailyQuest(files_.Write("DailyQuest.xml", kSettings));
        LoadList(Quest("1", kHound, 1, "Zen=\"7\"") + Quest("1", kHound, 2, "Zen=\"500\" UpPoint=\"3\"") +
                 Quest("1", kHound, 1, "Zen=\"9\""));
        user_ = &Player("hero");
        user_->Connected = PLAYER_PLAYING;
        user_->Money = 1000;
        monster_ = &Monster(0, kHound, 0, 11, 10);
    }
    void TearDown() override
    {
        gMAttr.LoadMonsterList(files_.Write("MonsterList.xml", "<MonsterList/>"));
        PlayerInventoryTest::TearDown();
    }
    void LoadList(const std::string& quests)
    {
        g_QuestSystem.LoadDailyQuestList(files_.Write("DailyQuestList.xml", "<DailyQuestList>" + quests +
                                                                                "</DailyQuestList>"));
    }
    // The texts of the DailyQuestTextMsg frames to the user, with their head byte.
    std::vector<std::string> Texts(uint8_t head = 0x00)
    {
        std::vector<std::string> out;
        for (const auto& f : FramesTo(user_->m_Index, 0xC1, head))
            if (f.size() >= 14 && f.size() == f[1])
                out.emplace_back(reinterpret_cast<const char*>(f.data() + 13));
        return out;
    }
    static std::string Text(int n, std::initializer_list<std::string_view> v = {})
    {
        return FillDataText(gLanguage.GetText(n), v);
    }
    TempDir files_;
    OBJECT_DATA* user_ = nullptr;
    OBJECT_DATA* monster_ = nullptr;
};

TEST_F(DailyQuestTest, TheChainGivesQuestOneCountsItsKillsAndPaysAtTheMaster)
{
    g_QuestSystem.NpcTalk(user_->m_Index);
    EXPECT_EQ(user_->DailyQuestNumber, 1);
    EXPECT_EQ(user_->DailyQuestState, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(869, {"1"}), Text(870, {"2", "Hound"}), Text(871, {"hunt"})}));

    ClearSent();
    g_QuestSystem.NpcTalk(user_->m_Index);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(881, {"1"}), Text(882, {"Hound", "0", "2"}),
                                                 Text(871, {"hunt"})}))
        << "a report while kills are missing";

    ClearSent();
    g_QuestSystem.OnMonsterKill(user_, monster_);
    EXPECT_EQ(Texts(0x02), (std::vector<std::string>{Text(882, {"Hound", "1", "2"})})) << "whispered";
    g_QuestSystem.OnMonsterKill(user_, monster_);
    EXPECT_EQ(user_->DailyQuestState, 2);
    g_QuestSystem.OnMonsterKill(user_, monster_);
    EXPECT_EQ(user_->DailyQuestKills, 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(884, {"1"}), Text(885), Text(884, {"1"}), Text(885)}))
        << "every kill after the count repeats the done texts";

    g_QuestSystem.NpcTalk(user_->m_Index);
    EXPECT_EQ(user_->Money, 1500);
    EXPECT_EQ(user_->LevelUpPoint, 3);
    EXPECT_EQ(user_->DailyQuestNumber, 2);
    EXPECT_EQ(user_->DailyQuestState, 0);
    EXPECT_EQ(user_->DailyQuestKills, 0);
}

TEST_F(DailyQuestTest, TheTalkFollowsTheTableOfNumberAndState)
{
    struct Case
    {
        const char* what;
        int number, state, kills;
        int afterNumber, afterState;
        int firstText; // the first text sent, 0 none
    } cases[] = {
        {"the next quest is announced", 2, 0, 0, 2, 1, 869},
        {"after the last quest there is none", 3, 0, 0, 3, 0, 872},
        {"a reached count is paid at state 1", 2, 1, 1, 3, 0, 878},
        {"state 2 with a free entry does nothing", 3, 2, 5, 3, 2, 0},
        {"an unknown state does nothing", 1, 7, 0, 1, 7, 0},
    };
    LoadList(Quest("1", kHound, 1, "Zen=\"7\"") + Quest("1", kHound, 1, "Zen=\"8\"") +
             Quest("1", kHound, 1, "Zen=\"9\""));
    for (const Case& c : cases)
    {
        ClearSent();
        user_->DailyQuestNumber = c.number;
        user_->DailyQuestState = c.state;
        user_->DailyQuestKills = c.kills;
        g_QuestSystem.NpcTalk(user_->m_Index);
        EXPECT_EQ(user_->DailyQuestNumber, c.afterNumber) << c.what;
        EXPECT_EQ(user_->DailyQuestState, c.afterState) << c.what;
        const auto texts = Texts();
        if (c.firstText == 0)
            EXPECT_TRUE(texts.empty()) << c.what;
        else if (c.firstText == 878)
            EXPECT_EQ(texts.at(0), Text(878, {"9"})) << c.what;
        else
            EXPECT_EQ(texts.at(0), Text(c.firstText, {std::to_string(c.number)})) << c.what;
    }
}

TEST_F(DailyQuestTest, AZenRewardStopsAtTheMoneyCapAndAShorterListKeepsTheLaterEntries)
{
    LoadList(Quest("1", kHound, 0, "Zen=\"100\""));
    ASSERT_NE(g_QuestSystem.Entry(2), nullptr) << "the earlier load's third quest stays";
    user_->Money = 1999999950;
    user_->DailyQuestNumber = 0;
    user_->DailyQuestState = 1; // number 0 in state 1 uses entry 0
    g_QuestSystem.NpcTalk(user_->m_Index);
    EXPECT_EQ(user_->Money, 2000000000);
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text(879)), texts.end());
}

TEST_F(DailyQuestTest, SwitchTwentyEightClearKeepsTheEventOff)
{
    gConfigread.ServerTypeEventSwitches[SERVER_TYPE_NORMAL][EVENT_SWITCH_DAILY_QUEST] = 0;
    g_QuestSystem.LoadDailyQuest(files_.Write("DailyQuest.xml", kSettings));
    g_QuestSystem.Init();
    EXPECT_FALSE(g_QuestSystem.Enabled());
    user_->DailyQuestNumber = 1;
    user_->DailyQuestState = 1;
    g_QuestSystem.OnMonsterKill(user_, monster_);
    EXPECT_EQ(user_->DailyQuestKills, 0);
    gConfigread.SetServerTypeEventSwitches();
}

class DailyQuestMasterTest : public ScheduledEventTest
{
};

TEST_F(DailyQuestMasterTest, TheMasterComesAtTheStartAndAReloadThatDisablesTheEventTakesHimAway)
{
    LoadMonsters(MonsterRow(577, "Master"));
    Switch(EVENT_SWITCH_DAILY_QUEST, 1);
    g_QuestSystem.LoadDailyQuest(Write("DailyQuest.xml", kSettings));
    g_QuestSystem.Init();
    EXPECT_EQ(g_QuestSystem.State(), DAILY_QUEST_WAITING);
    Seconds(g_QuestSystem, 1);
    EXPECT_EQ(g_QuestSystem.State(), DAILY_QUEST_OPEN);
    ASSERT_GE(g_QuestSystem.NpcIndex(), 0);
    const OBJECT_DATA& npc = gObj[g_QuestSystem.NpcIndex()];
    EXPECT_EQ(npc.Class, 577);
    EXPECT_EQ(npc.X, 20) << "the last Info row counts";
    EXPECT_TRUE(g_QuestSystem.IsQuestNpc(npc));
    Seconds(g_QuestSystem, 1);
    EXPECT_EQ(g_QuestSystem.NpcIndex(), -1) << "open for 0 minutes: he leaves at the next step";
    Seconds(g_QuestSystem, 1);
    ASSERT_GE(g_QuestSystem.NpcIndex(), 0);

    g_QuestSystem.LoadDailyQuest(Write("DailyQuest.xml", "<DailyQuest Enable=\"0\" />"));
    g_QuestSystem.Init();
    EXPECT_EQ(g_QuestSystem.State(), DAILY_QUEST_OFF);
    EXPECT_EQ(g_QuestSystem.NpcIndex(), -1);
}
} // namespace
