// The event maps' shared services: the settings file, the day's counts loaded from the storage answer and shown
// to the client, the entry check and count, the scheduled reset, the points and the relayed battle state.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/wire/client/party.h"

#include <cstring>

namespace
{
class EventMapTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        g_EventMapPointIntegration = EventMapPointIntegration();
        Switch(EVENT_SWITCH_EVENT_MAP_ENTRY, 1);
    }
    void TearDown() override
    {
        g_EventMapPointIntegration = EventMapPointIntegration();
        ScheduledEventTest::TearDown();
    }
    void Load(const std::string& body, const std::string& rootAttributes = "Enable=\"1\"")
    {
        g_EventMapPointIntegration.LoadSettings(
            Write("EventMapIntegration.xml", "<EventMapIntegration " + rootAttributes + ">" + body +
                                                 "</EventMapIntegration>"));
    }
    // The storage answer EF FB with the six counts in its order: BC, CC, DS, DG, IG, ITR.
    static std::vector<uint8_t> CountAnswer(int index, const char* name, std::array<uint8_t, 6> counts)
    {
        std::vector<uint8_t> frame(28, 0);
        frame[0] = 0xC1;
        frame[1] = 28;
        frame[2] = 0xEF;
        frame[3] = 0xFB;
        std::memcpy(&frame[4], name, std::strlen(name));
        std::memcpy(&frame[16], &index, 4);
        std::copy(counts.begin(), counts.end(), frame.begin() + 20);
        return frame;
    }
    static std::vector<uint8_t> Relay(uint8_t type, uint8_t state)
    {
        return {0xC1, 0x08, 0xEF, 0xFE, type, state, 0x00, 0x00};
    }
    std::vector<std::vector<uint8_t>> CountFrames(int index) { return FramesTo(index, 0xC1, 0xF1); }
};

TEST_F(EventMapTest, TheFileSetsLimitsAndPointsAndAbsentEventsFallBackToFourEntriesWithoutLimit)
{
    Load(R"(<ChaosChastle EnableDailyEntranceLimit="1" ChaosCastleLimit="3">
                <Reward MonsterKillPoint="7" PlayerKillPoint="8" WinnerPoint="150" /></ChaosChastle>
            <BloodCastle EnableDailyEntranceLimit="y" BloodCastleLimit="0x2" />
            <EventMapRewardItem><Reward ItemLevel1="250" /></EventMapRewardItem>)");
    const EventMapPointIntegration& e = g_EventMapPointIntegration;
    EXPECT_EQ(e.Enable, 1);
    EXPECT_EQ(e.ChaosCastle.Switch, 1);
    EXPECT_EQ(e.ChaosCastle.Limit, 3);
    EXPECT_EQ(e.ChaosCastleMonsterKillPoint, 7);
    EXPECT_EQ(e.ChaosCastleWinnerPoint, 99); // above 99 is stored as 99
    EXPECT_EQ(e.BloodCastle.Switch, 1);
    EXPECT_EQ(e.BloodCastle.Limit, 2);
    EXPECT_EQ(e.BloodCastleMonsterKillPoint, 5); // no Reward row: the values stay
    EXPECT_EQ(e.DevilSquare.Switch, 0);
    EXPECT_EQ(e.DevilSquare.Limit, 4);
    EXPECT_EQ(e.RewardThreshold[0], 250);
    EXPECT_EQ(e.RewardThreshold[1], 0); // a Reward row overwrites all six, absent as 0

    g_EventMapPointIntegration.LoadSettings(Write("Other.xml", "<Other Enable=\"1\" />"));
    EXPECT_EQ(e.Enable, 0);
    EXPECT_EQ(e.ChaosCastle.Limit, 4);
    EXPECT_EQ(e.ChaosCastleMonsterKillPoint, 7);
}

TEST_F(EventMapTest, TheCountsLoadOnlyIntoTheCharacterTheyWereAskedForAndAreShownAsLimitsThenCounts)
{
    Load(R"(<BloodCastle EnableDailyEntranceLimit="1" BloodCastleLimit="2" />)");
    User(kFirstUser, "Ayla", 0, 10, 10);
    g_EventMapPointIntegration.DGAnsEventMapEnterCount(CountAnswer(kFirstUser, "Other", {1, 2, 3, 4, 5, 6}).data(),
                                                       28);
    EXPECT_EQ(gObj[kFirstUser].EnterCount.Loaded, 0);
    EXPECT_TRUE(CountFrames(kFirstUser).empty());

    g_EventMapPointIntegration.DGAnsEventMapEnterCount(CountAnswer(kFirstUser, "Ayla", {1, 2, 3, 4, 5, 6}).data(), 27);
    EXPECT_EQ(gObj[kFirstUser].EnterCount.Loaded, 0); // a short answer is refused

    g_EventMapPointIntegration.DGAnsEventMapEnterCount(CountAnswer(kFirstUser, "Ayla", {1, 2, 3, 4, 5, 6}).data(), 28);
    const auto frames = CountFrames(kFirstUser);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xC1, 0x0B, 0xF1, 0xFD, 0, 2, 4, 4, 4, 4, 4}));
    EXPECT_EQ(frames[1], (std::vector<uint8_t>{0xC1, 0x0B, 0xF1, 0xFD, 1, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(gObj[kFirstUser].EnterCount.Doppelganger, 4);
}

TEST_F(EventMapTest, TheEntryCheckRefusesAtTheLimitAsksAgainWhileNotLoadedAndCountsStopAt255)
{
    Load(R"(<BloodCastle EnableDailyEntranceLimit="1" BloodCastleLimit="2" />)");
    OBJECT_DATA& u = User(kFirstUser, "Ayla", 0, 10, 10);
    u.EventMapPoints = 250;
    EXPECT_EQ(g_EventMapPointIntegration.CheckEnterLimit(kFirstUser, EVENT_MAP_BLOOD_CASTLE, "[BloodCastle]"), 10);
    EXPECT_EQ(u.EventMapPoints, 0);
    EXPECT_TRUE(Logged("[Get_EventMapEnterCount] [EnterCountLimit] Acc:[Ayla],Name:[Ayla],Index:[6]"));

    u.EnterCount.Loaded = 1;
    u.EnterCount.BloodCastle = 1;
    EXPECT_EQ(g_EventMapPointIntegration.CheckEnterLimit(kFirstUser, EVENT_MAP_BLOOD_CASTLE, "[BloodCastle]"), 0);
    g_EventMapPointIntegration.CountEntry(kFirstUser, EVENT_MAP_BLOOD_CASTLE);
    EXPECT_EQ(u.EnterCount.BloodCastle, 2);
    EXPECT_EQ(g_EventMapPointIntegration.CheckEnterLimit(kFirstUser, EVENT_MAP_BLOOD_CASTLE, "[BloodCastle]"), 11);
    EXPECT_EQ(g_EventMapPointIntegration.CheckEnterLimit(kFirstUser, EVENT_MAP_DEVIL_SQUARE, "[DevilSquare]"), 0);

    u.EnterCount.BloodCastle = 255;
    g_EventMapPointIntegration.CountEntry(kFirstUser, EVENT_MAP_BLOOD_CASTLE);
    EXPECT_EQ(u.EnterCount.BloodCastle, 255);
}

TEST_F(EventMapTest, ARelayedStateReachesTheTownPlayersAndDrivesTheLimitSwitch)
{
    Load(R"(<BloodCastle EnableDailyEntranceLimit="1" BloodCastleLimit="2" />)");
    User(kFirstUser, "Town", 0, 10, 10);
    User(kFirstUser + 1, "Inside", 11, 10, 10);
    g_EventMapPointIntegration.DG_Ans_EventMapInfo(Relay(EVENT_MAP_BLOOD_CASTLE, 2).data(), 8);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xF1), (std::vector<std::vector<uint8_t>>{{0xC1, 0x06, 0xF1, 0xFE, 2, 2}}));
    EXPECT_TRUE(FramesTo(kFirstUser + 1, 0xC1, 0xF1).empty());

    g_EventMapPointIntegration.DG_Ans_EventMapInfo(Relay(EVENT_MAP_IMPERIAL_GUARDIAN, 1).data(), 8);
    EXPECT_TRUE(Logged("[EventMap Integration][DG_Ans_EventMapInfo] [ERROR] BattleType:4,BattleStatus:1"));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xF1).size(), 2u);
}

TEST_F(EventMapTest, TheRelayedStateIsTheLimitSwitchUntilTheNextStateOrReload)
{
    // (file switch, relayed states in order, the switch after them, whether the limit holds)
    const struct
    {
        const char* fileSwitch;
        std::vector<uint8_t> states;
        int32_t switchAfter;
        bool applies;
    } cases[] = {
        {"0", {}, 0, false},
        {"0", {1}, 1, true},     // an opened entry turns a limit the file left off on
        {"1", {2}, 2, false},    // a closed entry is not limited until it opens again
        {"1", {2, 1}, 1, true},
        {"0", {1, 2}, 2, false},
    };
    for (const auto& c : cases)
    {
        Load(std::string(R"(<ChaosChastle EnableDailyEntranceLimit=")") + c.fileSwitch +
             R"(" ChaosCastleLimit="2" />)");
        for (uint8_t state : c.states)
            g_EventMapPointIntegration.DG_Ans_EventMapInfo(Relay(EVENT_MAP_CHAOS_CASTLE, state).data(), 8);
        EXPECT_EQ(g_EventMapPointIntegration.ChaosCastle.Switch, c.switchAfter) << c.fileSwitch << c.states.size();
        EXPECT_EQ(g_EventMapPointIntegration.LimitApplies(EVENT_MAP_CHAOS_CASTLE), c.applies)
            << c.fileSwitch << c.states.size();
    }
    // A reload sets the switch from the file again.
    Load(R"(<ChaosChastle EnableDailyEntranceLimit="1" ChaosCastleLimit="2" />)");
    EXPECT_EQ(g_EventMapPointIntegration.ChaosCastle.Switch, 1);
}

TEST_F(EventMapTest, PointsGoToTheMastersOfThePartyOnTheKillersMap)
{
    struct Member
    {
        int level;
        int changeUp;
        int map;
        int32_t pointsAfter;
    };
    struct Case
    {
        const char* name;
        std::vector<Member> members; // the first one kills
        int type;
        int kind;
        int32_t startPoints;
    };
    const Case cases[] = {
        {"alone", {{400, 2, 11, 5}}, EVENT_MAP_BLOOD_CASTLE, 1, 0},
        {"a party of three, one elsewhere", {{400, 2, 11, 20}, {410, 2, 11, 20}, {420, 2, 0, 0}},
         EVENT_MAP_BLOOD_CASTLE, 2, 0},
        {"a level 399 killer", {{399, 2, 11, 0}, {400, 2, 11, 0}}, EVENT_MAP_BLOOD_CASTLE, 1, 0},
        {"a killer of change-up 1", {{400, 1, 11, 0}}, EVENT_MAP_BLOOD_CASTLE, 1, 0},
        {"devil square kills stop at 700", {{400, 2, 9, 700}}, EVENT_MAP_DEVIL_SQUARE, 1, 699},
        {"devil square kind 2 gives nothing", {{400, 2, 9, 0}}, EVENT_MAP_DEVIL_SQUARE, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gParty.AllocPartyArray();
        int party = -1;
        for (size_t i = 0; i < c.members.size(); ++i)
        {
            const int index = kFirstUser + static_cast<int>(i);
            OBJECT_DATA& o = User(index, ("M" + std::to_string(i)).c_str(), c.members[i].map, 10, 10);
            o.Level = static_cast<int16_t>(c.members[i].level);
            o.ChangeUp = static_cast<uint8_t>(c.members[i].changeUp);
            o.EventMapPoints = c.startPoints;
            if (c.members.size() > 1)
            {
                if (i == 0)
                    party = gParty.CreateParty(index, 0, o.Level);
                else
                    gParty.AddMember(party, index, 0, o.Level);
                o.PartyNumber = party;
            }
        }
        g_EventMapPointIntegration.AddPoint(kFirstUser, c.type, c.kind);
        for (size_t i = 0; i < c.members.size(); ++i)
            EXPECT_EQ(gObj[kFirstUser + i].EventMapPoints, c.members[i].pointsAfter) << "member " << i;
        gParty.FreePartyArray();
    }
}

TEST_F(EventMapTest, TheMidnightResetZeroesEveryoneAndNoticesTwoSecondsLater)
{
    Load(R"(<Schedule><Time Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="0" Minute="0" Second="0" /></Schedule>)");
    SetClock(platform::MakeLocalTime(2026, 12, 26, 23, 59, 57));
    g_EventMapPointIntegration.Reset.State = 1;
    g_EventMapPointIntegration.CalcNextLimitReset();
    OBJECT_DATA& u = User(kFirstUser + 2, "Late", 0, 10, 10); // slots below it stay free
    u.EnterCount = {1, 2, 3, 4, 5, 6, 7, 8};
    Seconds(g_EventMapPointIntegration, 2);
    EXPECT_EQ(u.EnterCount.BloodCastle, 3);
    Seconds(g_EventMapPointIntegration, 1); // 00:00:00
    EXPECT_EQ(u.EnterCount.BloodCastle, 0);
    EXPECT_EQ(u.EnterCount.Spare, 0);
    EXPECT_EQ(u.EnterCount.Loaded, 1);
    EXPECT_EQ(g_EventMapPointIntegration.Reset.State, 2);
    EXPECT_TRUE(NoticesTo(u.m_Index).empty());
    Seconds(g_EventMapPointIntegration, 2);
    EXPECT_EQ(NoticesTo(u.m_Index), (std::vector<std::string>{"[Event Map] Entrance Limit reseted to 0/3 "}));
    EXPECT_EQ(g_EventMapPointIntegration.Reset.State, 1);
    EXPECT_EQ(g_EventMapPointIntegration.Reset.TargetTime, platform::MakeLocalTime(2026, 12, 28, 0, 0, 0));
}
} // namespace
