// The evolving monsters: summoning, evolving on each death through the awakening, and the end of a run.
#include "tests/world/monsters/bot_fixture.h"
#include "world/data/monsters/evolution_monster_info.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int kUser = 6;

std::string Evolution(int level, const std::string& hp, int rate)
{
    return "<Evolution Level=\"" + std::to_string(level) + "\" Hp=\"" + hp +
           "\" Damage=\"2\" Defense=\"1.5\" AtkRate=\"1\" DefRate=\"1\" Rate=\"" + std::to_string(rate) + "\" />";
}
} // namespace

class EvolutionTest : public BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        saved_ = g_EvoMonMng;
        LoadMonsters(MonsterRow(681, "Evolver", R"(HP="100" DamageMin="10" DamageMax="20" Defense="8")") +
                     MonsterRow(690, "Gilded", R"(HP="900")") + MonsterRow(704, "Awaken") + MonsterRow(705, "Fade"));
        Load(Evolution(1, "1", 10000) + Evolution(2, "1.5", 10000) + Evolution(3, "2", 0));
        User(kUser, "Hero", 0, 120, 120);
        gParty.ClearForTest();
    }
    void TearDown() override
    {
        Run().ResetRecord(kUser);
        g_EvoMonMng = saved_;
        gParty.ClearForTest();
        BotTest::TearDown();
    }
    void Load(const std::string& levels, const std::string& rest = "")
    {
        g_EvoMonMng.LoadData(files_.Write("EvolutionMonster.xml",
                                          "<EvolutionMonster Enable=\"1\" TimeLimit=\"10\"><EvolutionData>" + levels +
                                              "</EvolutionData>" + rest + "</EvolutionMonster>"));
    }
    CEvolutionMonsterInfo& Run() { return *gObj[kUser].lpUserData->lpEvolutionMonster; }
    OBJECT_DATA& Monster() { return gObj[Run().EvoMonsterIndex]; }
    std::vector<std::vector<uint8_t>> Answers() { return FramesTo(kUser, 0xC1, 0x3E); }
    bool Told(const std::string& text)
    {
        const std::vector<std::string> notices = NoticesTo(kUser);
        return std::find(notices.begin(), notices.end(), text) != notices.end();
    }
    // The monster dies by the owner's hand, then the per-second passes run until the awakening is over.
    void Kill()
    {
        g_EvoMonMng.OnMonsterDie(&Monster(), &gObj[kUser]);
    }
    void Awaken(uint64_t wait = 5001)
    {
        Advance(wait);
        g_EvoMonMng.AwakeningTick(Run().EvoAwakeningIndex);
    }

private:
    CEvolutionMonsterMng saved_;
};

TEST_F(EvolutionTest, ASummonedMonsterEvolvesAsItsLevelRowSays)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    EXPECT_EQ(Answers().back(), (std::vector<uint8_t>{0xC1, 0x0C, 0x3E, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Run().EvoState, 0);
    EXPECT_EQ(Run().EvoLevel, 1);
    EXPECT_EQ(Monster().Class, EVO_MONSTER_CLASS);
    EXPECT_EQ(Monster().EvolutionOwner, kUser);
    EXPECT_EQ(Monster().X, 120);
    const int monster = Run().EvoMonsterIndex;

    Kill();
    EXPECT_EQ(Answers().back(), (std::vector<uint8_t>{0xC1, 0x06, 0x3E, 0x11, 2, 0}));
    EXPECT_EQ(Run().EvoState, 1);
    ASSERT_TRUE(gObjIndexInRange(Run().EvoAwakeningIndex));
    EXPECT_EQ(gObj[Run().EvoAwakeningIndex].Class, EVO_AWAKENING_SUCCESS_CLASS) << "rate 10000 always wins";

    Awaken();
    EXPECT_EQ(Run().EvoState, 2);
    EXPECT_TRUE(gObjHasBuffEffect(&gObj[Run().EvoAwakeningIndex], 227));
    EXPECT_TRUE(Told("Awakening succeeded. After a moment, awakened monster appear."));
    Awaken(1);
    EXPECT_EQ(Run().EvoState, 0);
    EXPECT_EQ(Run().EvoMonsterIndex, monster) << "the same object comes back";
    EXPECT_EQ(Monster().Level, 2);
    EXPECT_EQ(Monster().MaxLife, 150);
    EXPECT_EQ(Monster().DamageMin, 20);
    EXPECT_EQ(Monster().DamageMax, 40);
    EXPECT_EQ(Monster().Defense, 12);
    EXPECT_TRUE(g_EvoMonMng.IsEvolvedMonster(monster));
}

TEST_F(EvolutionTest, AFailedAwakeningEndsTheRun)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    Kill();
    Awaken();
    Awaken(1);
    Kill(); // to level 3, whose rate is 0
    EXPECT_EQ(gObj[Run().EvoAwakeningIndex].Class, EVO_AWAKENING_FAIL_CLASS);
    Awaken();
    EXPECT_EQ(Run().EvoState, 3);
    EXPECT_TRUE(Told("Awakening failed. Awakening has failed due to low chance."));
    Awaken();
    EXPECT_EQ(Run().EvoState, -1);
    EXPECT_EQ(Run().EvoMonsterIndex, -1);
    EXPECT_EQ(Run().EvoAwakeningIndex, -1);
}

TEST_F(EvolutionTest, TheLevelGrowsByFourForAGoodBestScoreUntilSixtyNine)
{
    std::string levels;
    for (int level = 1; level <= 75; ++level)
        levels += Evolution(level, "1", 10000);
    const struct
    {
        int best;
        std::vector<int> levels;
    } cases[] = {{40, {5, 9, 13}}, {29, {2, 3, 4}}};
    for (const auto& c : cases)
    {
        Load(levels);
        Run().ResetRecord(kUser);
        Run().EvoBestScore = c.best;
        ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
        for (int expected : c.levels)
        {
            Kill();
            EXPECT_EQ(Run().EvoLevel, expected) << c.best;
            Awaken();
            Awaken(1);
        }
    }
    Run().EvoLevel = 65;
    Run().EvoBestScore = 40;
    Kill();
    EXPECT_EQ(Run().EvoLevel, 69);
    Awaken();
    Awaken(1);
    Kill();
    EXPECT_EQ(Run().EvoLevel, 70);
}

TEST_F(EvolutionTest, TheKillPastTheLastLevelEndsTheRunAndFreesTheSlot)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    Run().EvoLevel = 3;
    Kill();
    EXPECT_EQ(Run().EvoState, -1);
    EXPECT_TRUE(Told("You have reached maximum level of Evomon"));
    EXPECT_EQ(Run().EvoAwakeningIndex, -1);
    int used = 0;
    for (int i = 0; i < kMonsters; ++i)
        used += gObj[i].Connected != PLAYER_EMPTY;
    EXPECT_EQ(used, 1) << "only the dead evolving monster holds a slot";
}

TEST_F(EvolutionTest, ASecondSummonShowsWhereTheFirstStandsAndHowLongItLasts)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    Advance(4 * 60000);
    EXPECT_FALSE(g_EvoMonMng.SummonRequest(kUser));
    EXPECT_EQ(Answers().back(), (std::vector<uint8_t>{0xC1, 0x0C, 0x3E, 0x03, 1, 0, 120, 120, 6, 0, 0, 0}));
    // Past its limit (it ends on the next pass) the count shows 0, not a wrapped number.
    Advance(7 * 60000);
    EXPECT_FALSE(g_EvoMonMng.SummonRequest(kUser));
    EXPECT_EQ(Answers().back()[8], 0);
    EXPECT_EQ(Answers().back()[11], 0);
}

TEST_F(EvolutionTest, SummoningIsRefusedWhereItIsForbiddenAndWhileThePartyHasOne)
{
    OBJECT_DATA& u = gObj[kUser];
    u.MapNumber = 30;
    EXPECT_FALSE(g_EvoMonMng.SummonRequest(kUser));
    EXPECT_EQ(Answers().back()[4], EVO_NOT_HERE);
    u.MapNumber = 0;

    OBJECT_DATA& friendly = User(kUser + 1, "Friend", 0, 122, 122);
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(friendly.m_Index));
    u.PartyNumber = friendly.PartyNumber = 3;
    gParty.SetMembersForTest(3, {kUser, kUser + 1, -1, -1, -1});
    EXPECT_FALSE(g_EvoMonMng.SummonRequest(kUser));
    EXPECT_EQ(Answers().back()[4], EVO_PARTY_HAS_ONE);
    friendly.lpUserData->lpEvolutionMonster->ResetRecord(friendly.m_Index);
}

TEST_F(EvolutionTest, AwakeningWaitsFiveSecondsAndTheAwakenedMonsterAPauseMore)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    Kill();
    OBJECT_DATA& a = gObj[Run().EvoAwakeningIndex];
    const auto due = [&a](uint32_t now) {
        return static_cast<int32_t>(now - a.SpawnTick) > static_cast<int32_t>(EVO_AWAKENING_WAIT_MS);
    };
    EXPECT_FALSE(due(Now() + 5000));
    EXPECT_TRUE(due(Now() + 5001));
    Awaken();
    // The success sets the stamp 2 s ahead: the next stage comes 7 s later, not on the next pass.
    EXPECT_FALSE(due(Now() + 1000));
    EXPECT_FALSE(due(Now() + 7000));
    EXPECT_TRUE(due(Now() + 7001));
}

TEST_F(EvolutionTest, TheOwnersDepartureEndsTheRun)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    Kill();
    const int monster = Run().EvoMonsterIndex;
    const int awakening = Run().EvoAwakeningIndex;
    g_EvoMonMng.OnOwnerLeave(kUser);
    EXPECT_EQ(gObj[monster].Connected, PLAYER_EMPTY);
    EXPECT_EQ(gObj[awakening].Connected, PLAYER_EMPTY);
    EXPECT_EQ(Run().EvoState, -1);
    EXPECT_EQ(Run().EvoScore, 0);
    EXPECT_EQ(Run().EvoLevel, 0);
}

TEST_F(EvolutionTest, TheLoadReadsRangesAndKeepsTheFirstRowOfALevel)
{
    Load(Evolution(1, "1", 10) + Evolution(1, "9", 20),
         "<RewardRange><Reward EvoLevelMin=\"1\" EvoLevelMax=\"4\" Type=\"2\" /></RewardRange>"
         "<SpecialEvolution RewardType=\"5\"><Special EvoLevelMin=\"3\" EvoLevelMax=\"6\" Rate=\"0x10\" />"
         "</SpecialEvolution>");
    EXPECT_EQ(g_EvoMonMng.Loaded, 1);
    EXPECT_EQ(g_EvoMonMng.TimeLimit, 10);
    ASSERT_EQ(g_EvoMonMng.Levels.size(), 1u);
    EXPECT_EQ(g_EvoMonMng.Levels.at(1).Rate, 10);
    ASSERT_EQ(g_EvoMonMng.Rewards.size(), 1u);
    EXPECT_EQ(g_EvoMonMng.Rewards[0].Type, 2);
    EXPECT_EQ(g_EvoMonMng.RewardType, 5);
    ASSERT_EQ(g_EvoMonMng.Specials.size(), 1u);
    EXPECT_EQ(g_EvoMonMng.Specials[0].Rate, 16);

    g_EvoMonMng.LoadData(files_.Path().string() + "/Missing.xml");
    EXPECT_FALSE(g_EvoMonMng.IsEnabled());
    EXPECT_TRUE(g_EvoMonMng.Levels.empty());
    EXPECT_FALSE(g_EvoMonMng.SummonRequest(kUser));
}

TEST_F(EvolutionTest, EnteringTheWorldTellsTheClientWhetherEvolvingMonstersRun)
{
    g_EvoMonMng.SendEnableState(kUser);
    EXPECT_EQ(FramesTo(kUser, 0xC1, 0x49).back(),
              (std::vector<uint8_t>{0xC1, 0x10, 0x49, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FramesTo(kUser, 0xC1, 0x4D).back(), (std::vector<uint8_t>{0xC1, 0x08, 0x4D, 0x18, 2, 0, 0, 0}));
    g_EvoMonMng.SetBestScore(kUser, 33);
    EXPECT_EQ(Run().EvoBestScore, 33);
}

TEST_F(EvolutionTest, AReloadOfTheMonstersLeavesTheNewcomersToTheRunsEnd)
{
    ASSERT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    Kill();
    ASSERT_EQ(Run().EvoState, 1);
    const std::vector<int> newcomers = ReloadMonsterRange(690);
    ASSERT_FALSE(newcomers.empty());
    // The run's old slots are others' now: they neither block a new summon nor go with the run.
    g_EvoMonMng.OnOwnerLeave(kUser);
    EXPECT_TRUE(AllInPlay(newcomers, 690));
    gObjDel(newcomers.back());
    EXPECT_TRUE(g_EvoMonMng.SummonRequest(kUser));
    EXPECT_EQ(Run().EvoMonsterIndex, newcomers.back());
}
