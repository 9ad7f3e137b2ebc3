// The doppelganger on a set clock: its three files, the rooms' schedule, a party's entry request with its
// refusals, the end of registration with its tickets, the team-battle decision, the boxes and the rewards.
#include "tests/world/events/scheduled_event_fixture.h"
#include "tests/world/storage_link_ready.h"
#include "tests/world/store_reset.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/pellam_requests.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/push_back.h"
#include "world/objects/player_records.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <functional>

namespace
{
constexpr int kTicket = ItemCode(14, 111);

const char* kPositions = R"(<DoppelGanger>
    <PositionInfo><Party Number="0"><Pos StartX="10" StartY="10" EndX="20" EndY="20" />
        <Pos StartX="20" StartY="10" EndX="30" EndY="20" /></Party>
        <Party Number="7"><Pos StartX="1" StartY="1" EndX="2" EndY="2" /></Party></PositionInfo>
    <WaitingZones><Party Number="0" StartX="100" StartY="101" EndX="110" EndY="111" />
        <Party Number="1" StartX="120" StartY="121" EndX="130" EndY="131" /></WaitingZones>
</DoppelGanger>)";

std::string EventFile(const std::string& schedule, const std::string& gensDivisor = "10")
{
    return R"(<DoppelGangerRenewal EnableEvent="1" SignDropRate="5" SignMonsterMinLevelDrop="100">
    <EventReward><DoppelGanger GensLevelCalcValue=")" +
           gensDivisor + R"(" GensBaseContributePoint="15" /></EventReward>
    <EventInfo><Monster RoomIndex="0" MonsterLevel="1" MonsterHp="2" MonsterAttack="1" MonsterDefense="1"
        MiddleRewardItemDropCnt="1" MiddleItemBagIndex1="1" MiddleItemBagDropRate1="1000000" LastRewardItemDropCnt="2"
        LastItemBagIndex1="1" LastItemBagDropRate1="0" RewardExp="5000" />
        <Monster RoomIndex="0" MonsterLevel="9" RewardExp="1" /></EventInfo>
    <EntryLevel><Room Number="0" NormalEnterLevelMin="10" NormalEnterLevelMax="99" />
        <Room Number="1" NormalEnterLevelMin="100" NormalEnterLevelMax="MAX" /></EntryLevel>
    <Schedule>)" + schedule +
           R"(</Schedule></DoppelGangerRenewal>)";
}

std::string Time(int notifyH, int notifyM, int readyH, int readyM, int startH, int startM)
{
    return "<Time NotifyHour=\"" + std::to_string(notifyH) + "\" NotifyMin=\"" + std::to_string(notifyM) +
           "\" ReadyHour=\"" + std::to_string(readyH) + "\" ReadyMin=\"" + std::to_string(readyM) +
           "\" StartHour=\"" + std::to_string(startH) + "\" StartMin=\"" + std::to_string(startM) + "\" />";
}

class DoppelgangerTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_DOPPELGANGER, 1);
        g_EventMapPointIntegration = EventMapPointIntegration();
        gParty.AllocPartyArray();
        Load(Time(19, 55, 20, 0, 20, 5));
        g_DoppleganerEvent.PosInfo.LoadFile(Write("Pos.xml", kPositions));
        g_DoppleganerEvent.ItemBag.LoadFile(Write("Reward.xml", R"(<DoppelGanger>
            <SectionRateSettings><Section ID="1" SkillRate="0" LuckRate="0" OptionRate="0" ExcRate="0" /></SectionRateSettings>
            <ItemOptionDrawSettings a="1" b="2" c="3" d="4" e="5" f="6" g="7" h="8" />
            <Section ID="1"><Item Cat="14" Index="13" MinLevel="0" MaxLevel="0" /></Section>
            <Section ID="9"><Item Cat="14" Index="14" /></Section></DoppelGanger>)"));
        for (int room = 0; room < DOPPELGANGER_ROOMS; ++room)
            g_DoppleganerEvent.SetState(room, DG_STATE_NONE);
    }
    void TearDown() override
    {
        for (int room = 0; room < DOPPELGANGER_ROOMS; ++room)
            g_DoppleganerEvent.SetState(room, DG_STATE_NONE);
        // Rooms, herds and the monster rows the test set: a herd left half full takes no new wave.
        RebuildStores(g_DoppleganerEvent);
        gParty.FreePartyArray();
        g_EventMapPointIntegration = EventMapPointIntegration();
        ScheduledEventTest::TearDown();
    }

public:
    void Load(const std::string& schedule, const std::string& gensDivisor = "10")
    {
        g_DoppleganerEvent.EventInfo.LoadFile(Write("Event.xml", EventFile(schedule, gensDivisor)));
    }
    // A playing user of that level with a ticket at bag position 12 (ticket offset 0).
    OBJECT_DATA& Player(int index, const char* name, int level, bool ticket = true)
    {
        OBJECT_DATA& u = User(index, name, 0, 10, 10);
        u.Level = static_cast<int16_t>(level);
        if (ticket)
            u.pInventory[12].m_Code = static_cast<int16_t>(kTicket);
        return u;
    }
    // A party of the users in order (the first leads); its number.
    int Party(std::initializer_list<int> members)
    {
        const int leader = *members.begin();
        const int number = gParty.CreateParty(leader, gObj[leader].DBNumber, gObj[leader].Level);
        for (int m : members)
        {
            if (m != leader)
                gParty.AddMember(number, m, gObj[m].DBNumber, gObj[m].Level);
            gObj[m].PartyNumber = number;
        }
        return number;
    }
    std::vector<std::vector<uint8_t>> Answers(int index) { return FramesTo(index, 0xC1, 0xBF); }
    std::vector<uint8_t> LastAnswer(int index, uint8_t sub)
    {
        std::vector<uint8_t> last;
        for (const auto& f : Answers(index))
            if (f.size() > 3 && f[3] == sub)
                last = f;
        return last;
    }
    static std::vector<uint8_t> EnterAnswer(int result, const char* name = "")
    {
        std::vector<uint8_t> f = {0xC1, 0x10, 0xBF, 0x0E, static_cast<uint8_t>(result)};
        f.resize(16, 0);
        std::memcpy(f.data() + 5, name, std::strlen(name));
        return f;
    }
    const DoppelgangerRoom& R(int room = 0) { return g_DoppleganerEvent.Room(room); }
};

TEST_F(DoppelgangerTest, TheFilesFillTheTablesAndRefuseRowsOutsideThem)
{
    const CDoppelGangerEventInfo& info = g_DoppleganerEvent.EventInfo;
    EXPECT_EQ(info.Enabled, 1);
    EXPECT_EQ(info.Loaded, 1);
    ASSERT_EQ(info.Rows.size(), 1u);
    EXPECT_EQ(info.Row(0)->LevelFactor, 1.0f); // the second row of room 0 was dropped
    EXPECT_EQ(info.Row(0)->RewardExp, 5000);
    EXPECT_EQ(info.EntryLevels[1].Max, 820); // "MAX"
    EXPECT_EQ(info.Times[0].ReadyHour, 20);
    EXPECT_EQ(info.Times[1].Valid, 0);
    EXPECT_TRUE(Logged("Load DoppelgangerRenewal EventInfo..!!"));

    const CDoppelGangerPosInfo& pos = g_DoppleganerEvent.PosInfo;
    EXPECT_EQ(pos.Path[0][1].StartX, 20);
    EXPECT_EQ(pos.Waiting[1].EndY, 131);
    EXPECT_TRUE(Logged("[DoppelgangerRenewal] PositionInfo Party 7 refused: party slots are 0 to 3"));
    EXPECT_EQ(g_DoppleganerEvent.GetZoneIndex(0, 25, 15), 1);
    EXPECT_EQ(g_DoppleganerEvent.GetZoneIndex(0, 10, 15), 0); // StartX itself lies outside

    EXPECT_TRUE(Logged("Load Script Error")); // the eighth option weight
    EXPECT_TRUE(Logged("Load Script Error (Section 9 not found)"));
    EXPECT_EQ(g_DoppleganerEvent.ItemBag.OptionWeights[6], 7);

    Switch(EVENT_SWITCH_DOPPELGANGER, 0);
    Load(Time(19, 55, 20, 0, 20, 5));
    EXPECT_EQ(g_DoppleganerEvent.EventInfo.Enabled, 0);
}

TEST_F(DoppelgangerTest, RoomsOpenAtTheReadyMinuteAndCloseWithoutTwoParties)
{
    SetClock(platform::MakeLocalTime(2026, 12, 26, 19, 59, 58));
    Seconds(g_DoppleganerEvent, 1);
    EXPECT_EQ(R().State, DG_STATE_NONE);
    Seconds(g_DoppleganerEvent, 2); // 20:00:01
    EXPECT_EQ(R().State, DG_STATE_READY);
    EXPECT_EQ(R(6).State, DG_STATE_READY);
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 2, 28));
    Seconds(g_DoppleganerEvent, 1);
    EXPECT_EQ(R().State, DG_STATE_READY);
    Seconds(g_DoppleganerEvent, 1); // 20:02:30: no party, the rooms are cancelled
    EXPECT_EQ(R().State, DG_STATE_END);
    EXPECT_TRUE(Logged("[DoppelgangerRenewal] State END [ROOM_INDEX]:0"));
    Seconds(g_DoppleganerEvent, 6);
    EXPECT_EQ(R().State, DG_STATE_NONE);
}

TEST_F(DoppelgangerTest, AReadyMinuteAtTheEndOfTheHourStillClosesRegistration)
{
    const std::pair<int, int> cases[] = {{10, 58}, {10, 59}, {23, 59}};
    for (const auto& [hour, minute] : cases)
    {
        Load(Time(hour, minute, hour, minute, (hour + 1) % 24, 10));
        for (int room = 0; room < DOPPELGANGER_ROOMS; ++room)
            g_DoppleganerEvent.SetState(room, DG_STATE_NONE);
        SetClock(platform::MakeLocalTime(2026, 12, 26, hour, minute, 0));
        Seconds(g_DoppleganerEvent, 1);
        ASSERT_EQ(R().State, DG_STATE_READY) << hour << ":" << minute;
        SetClock(platform::MakeLocalTime(2026, 12, 26, hour, minute, 0) + 150);
        Seconds(g_DoppleganerEvent, 1);
        EXPECT_EQ(R().State, DG_STATE_END) << hour << ":" << minute;
    }
}

TEST_F(DoppelgangerTest, TheEntryRequestAnswersEachRefusalWithItsCode)
{
    struct Case
    {
        const char* name;
        std::function<void(DoppelgangerTest&)> setUp;
        int result;
    };
    const Case cases[] = {
        {"no party", [](DoppelgangerTest& t) { t.Player(kFirstUser, "Ann", 50); }, 7},
        {"a party of one", [](DoppelgangerTest& t) { t.Player(kFirstUser, "Ann", 50); t.Party({kFirstUser}); }, 7},
        {"two level bands",
         [](DoppelgangerTest& t) {
             t.Player(kFirstUser, "Ann", 50);
             t.Player(kFirstUser + 1, "Bob", 150);
             t.Party({kFirstUser, kFirstUser + 1});
         },
         8},
        {"a level no band holds",
         [](DoppelgangerTest& t) {
             t.Player(kFirstUser, "Ann", 5);
             t.Player(kFirstUser + 1, "Bob", 5);
             t.Party({kFirstUser, kFirstUser + 1});
         },
         8},
        {"the room is closed",
         [](DoppelgangerTest& t) {
             t.Player(kFirstUser, "Ann", 50);
             t.Player(kFirstUser + 1, "Bob", 60);
             t.Party({kFirstUser, kFirstUser + 1});
             g_DoppleganerEvent.SetState(0, DG_STATE_NONE);
         },
         6},
        {"the room already plays",
         [](DoppelgangerTest& t) {
             t.Player(kFirstUser, "Ann", 50);
             t.Player(kFirstUser + 1, "Bob", 60);
             t.Party({kFirstUser, kFirstUser + 1});
             g_DoppleganerEvent.SetState(0, DG_STATE_PLAY);
         },
         6},
        {"a murderous party",
         [](DoppelgangerTest& t) {
             t.Player(kFirstUser, "Ann", 50);
             t.Player(kFirstUser + 1, "Bob", 60);
             gParty.Get(t.Party({kFirstUser, kFirstUser + 1}))->PartyPkLevel = 5;
         },
         3},
        {"no ticket",
         [](DoppelgangerTest& t) {
             t.Player(kFirstUser, "Ann", 50, false);
             t.Player(kFirstUser + 1, "Bob", 60);
             t.Party({kFirstUser, kFirstUser + 1});
         },
         1},
    };
    for (const Case& c : cases)
    {
        gParty.FreePartyArray();
        gParty.AllocPartyArray();
        g_DoppleganerEvent.SetState(0, DG_STATE_READY);
        c.setUp(*this);
        ClearSent();
        EXPECT_EQ(g_DoppleganerEvent.EnterDoppelganger(kFirstUser, 0), 0) << c.name;
        EXPECT_EQ(LastAnswer(kFirstUser, 0x0E), EnterAnswer(c.result)) << c.name;
        EXPECT_EQ(R().PartyCount, 0) << c.name;
    }
}

TEST_F(DoppelgangerTest, ARegisteredPartyIsMovedInFiveSecondsLaterAndTheTicketIsTaken)
{
    Player(kFirstUser, "Ann", 50);
    Player(kFirstUser + 1, "Bob", 60);
    const int party = Party({kFirstUser, kFirstUser + 1});
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 0, 0));
    Seconds(g_DoppleganerEvent, 1);
    ASSERT_EQ(R().State, DG_STATE_READY);
    ClearSent();
    EXPECT_EQ(g_DoppleganerEvent.EnterDoppelganger(kFirstUser, 0), 1);
    EXPECT_EQ(LastAnswer(kFirstUser, 0x0E), EnterAnswer(9));
    EXPECT_EQ(LastAnswer(kFirstUser + 1, 0x0E), EnterAnswer(9));
    EXPECT_EQ(gObj[kFirstUser + 1].DoppelgangerSlot, 0);
    EXPECT_EQ(R().UserCount, 2);

    // asking again changes nothing
    EXPECT_EQ(g_DoppleganerEvent.EnterDoppelganger(kFirstUser, 0), 0);
    EXPECT_EQ(LastAnswer(kFirstUser, 0x0E), EnterAnswer(9));
    EXPECT_EQ(R().PartyCount, 1);

    Seconds(g_DoppleganerEvent, 4);
    EXPECT_EQ(R().Slots[0].Entered, 0);
    Seconds(g_DoppleganerEvent, 2);
    EXPECT_EQ(R().Slots[0].Entered, 1);
    EXPECT_EQ(LastAnswer(kFirstUser, 0x0E), EnterAnswer(0));
    EXPECT_FALSE(gObj[kFirstUser].pInventory[12].IsItem());
    EXPECT_EQ(LastAnswer(kFirstUser + 1, 0x46), std::vector<uint8_t>());
    const std::vector<uint8_t> waiting = {0xC1, 0x0B, 0x46, 0, 4, 4, 1, 100, 101, 110, 111};
    bool sawWaiting = false;
    for (const auto& f : FramesTo(kFirstUser + 1, 0xC1, 0x46))
        sawWaiting = sawWaiting || f == waiting;
    EXPECT_TRUE(sawWaiting);
    EXPECT_EQ(R().Slots[0].PartyNumber, party);
}

TEST_F(DoppelgangerTest, ACancelledRoomGivesNoTicketToAPartyStillInItsCountdown)
{
    Player(kFirstUser, "Ann", 50);
    Player(kFirstUser + 1, "Bob", 60);
    Party({kFirstUser, kFirstUser + 1});
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 0, 0));
    Seconds(g_DoppleganerEvent, 1);
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 2, 28));
    ASSERT_EQ(g_DoppleganerEvent.EnterDoppelganger(kFirstUser, 0), 1);
    ClearSent();
    Seconds(g_DoppleganerEvent, 3); // 20:02:31, two seconds into its countdown
    ASSERT_EQ(R().State, DG_STATE_END);
    EXPECT_EQ(LoggedCount("[DoppelgangerRenewal] RestoreTicket [USERINDEX]"), 0);
    EXPECT_TRUE(gObj[kFirstUser].pInventory[12].IsItem()); // the ticket it never gave up is still there
    const std::vector<uint8_t> cancelled = {0xC1, 0x0C, 0xBF, 0x13, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(LastAnswer(kFirstUser, 0x13), cancelled);
    EXPECT_EQ(LastAnswer(kFirstUser + 1, 0x13), cancelled);
}

TEST_F(DoppelgangerTest, AnEnteredRequesterWithAFullBagHasTheTicketSentToHisRewardStorage)
{
    Player(kFirstUser, "Ann", 50);
    Player(kFirstUser + 1, "Bob", 60);
    Party({kFirstUser, kFirstUser + 1});
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 0, 0));
    Seconds(g_DoppleganerEvent, 1);
    ASSERT_EQ(g_DoppleganerEvent.EnterDoppelganger(kFirstUser, 0), 1);
    Seconds(g_DoppleganerEvent, 6);
    ASSERT_EQ(R().Slots[0].Entered, 1);
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 2, 29));
    Seconds(g_DoppleganerEvent, 2);
    ASSERT_EQ(R().State, DG_STATE_END);
    EXPECT_EQ(LoggedCount("[DoppelgangerRenewal] RestoreTicket [USERINDEX]:" + std::to_string(kFirstUser)), 1);
    // the test world has no item sizes: the ticket finds no place and goes to the reward storage
    EXPECT_TRUE(Logged("[DoppelgangerRenewal] Restore Ticket Fail [Ann]"));
}

TEST_F(DoppelgangerTest, TheWinnerHasTheMostMembersThenKillsThenLevels)
{
    struct Case
    {
        const char* name;
        int kills0, kills1, level0, level1;
        bool secondMemberOfSlot1;
        int winner;
    };
    const Case cases[] = {
        {"more members", 9, 0, 100, 10, true, 1},
        {"more kills", 1, 2, 100, 10, false, 1},
        {"higher total level", 2, 2, 100, 110, false, 1},
        {"a full tie", 2, 2, 100, 100, false, 0},
    };
    for (const Case& c : cases)
    {
        DoppelgangerRoom& r = g_DoppleganerEvent.Room(0);
        User(kFirstUser, "Ann", 82, 5, 5);
        User(kFirstUser + 1, "Bob", 82, 6, 6);
        User(kFirstUser + 2, "Cid", c.secondMemberOfSlot1 ? 82 : 0, 6, 6);
        r.Slots[0].Members[0].Index = kFirstUser;
        r.Slots[1].Members[0].Index = kFirstUser + 1;
        r.Slots[1].Members[1].Index = kFirstUser + 2;
        r.Slots[0].KillCount = c.kills0;
        r.Slots[1].KillCount = c.kills1;
        r.Slots[0].TotalLevel = c.level0;
        r.Slots[1].TotalLevel = c.level1;
        EXPECT_EQ(g_DoppleganerEvent.DecideWinner(0), c.winner) << c.name;
    }
    g_DoppleganerEvent.SetState(0, DG_STATE_NONE);
    EXPECT_EQ(g_DoppleganerEvent.DecideWinner(0), -1);
}

TEST_F(DoppelgangerTest, AFreedSlotStartsTheNextPartyWithoutTheOldKills)
{
    DoppelgangerRoom& r = g_DoppleganerEvent.Room(0);
    r.Slots[0].KillCount = 17;
    g_DoppleganerEvent.LeaveParty(0, 0);
    g_DoppleganerEvent.SetState(0, DG_STATE_NONE);
    EXPECT_EQ(r.Slots[0].KillCount, 0);
    r.Slots[0].KillCount = 5;
    Player(kFirstUser, "Ann", 50);
    Player(kFirstUser + 1, "Bob", 60);
    const int party = Party({kFirstUser, kFirstUser + 1});
    ASSERT_EQ(g_DoppleganerEvent.AddParty(0, party), 1);
    EXPECT_EQ(r.Slots[0].KillCount, 0);
}

TEST_F(DoppelgangerTest, OnlyOneMiddleBoxOfASetOpens)
{
    ASSERT_TRUE(TerrainFile().LoadInto(MapC[82], files_, 82, "dg.att"));
    LoadMonsters(MonsterRow(541, "Middle Box", "Attribute=\"0\"") + MonsterRow(532, "Larva"));
    g_DoppleganerEvent.Room(0).Slots[0].Registered = 1;
    g_DoppleganerEvent.CreateMiddleTreasureBoxes(0, 0, 50, 50);
    const DoppelgangerPartySlot& s = R().Slots[0];
    ASSERT_GE(s.MiddleBoxes[0], 0);
    ASSERT_GE(s.MiddleBoxes[1], 0);
    EXPECT_EQ(gObj[s.MiddleBoxes[1]].X, 48); // the ring's first cell, (-2, -2)
    EXPECT_EQ(s.MiddleBoxTaken, 0);
    const int first = s.MiddleBoxes[0];
    const int second = s.MiddleBoxes[1];
    User(kFirstUser, "Ann", 82, 50, 51);
    User(kFirstUser + 1, "Bob", 82, 48, 49);
    g_DoppleganerEvent.MiddleTreasureBoxOpen(first, kFirstUser);
    EXPECT_TRUE(Logged("[DoppelgangerRenewal] MiddleTreasureBox Open [82][50, 50][Ann][Ann]"));
    EXPECT_EQ(s.MiddleBoxTaken, 1);
    g_DoppleganerEvent.MiddleTreasureBoxOpen(second, kFirstUser + 1);
    EXPECT_EQ(LoggedCount("[DoppelgangerRenewal] MiddleTreasureBox Open ["), 1);
}

TEST_F(DoppelgangerTest, AGroupStartsAtZoneZeroAndThreeMonstersInTheCircleFailTheParty)
{
    ASSERT_TRUE(TerrainFile().LoadInto(MapC[82], files_, 82, "dg.att"));
    std::string rows;
    for (int monsterClass : {533, 534, 535, 536, 537, 539})
        rows += MonsterRow(monsterClass, "Shade", "HP=\"50\"");
    LoadMonsters(rows);
    for (int i = 0; i < 11; ++i)
        g_DoppleganerEvent.MonsterRows[i] = gMAttr.FindByClass(529 + i);
    DoppelgangerRoom& r = g_DoppleganerEvent.Room(0);
    User(kFirstUser, "Ann", 82, 5, 5);
    r.Slots[0].Members[0].Index = kFirstUser;
    r.Slots[0].Registered = 1;
    r.PartyCount = 1;
    g_DoppleganerEvent.SetState(0, DG_STATE_PLAY);
    Advance(3000);
    g_DoppleganerEvent.MonsterWaveProc(0, Now());
    const CDoppelGangerMonsterHerdRenewal& herd = r.Slots[0].Herds[0];
    ASSERT_EQ(herd.MemberCount(), 3u);
    EXPECT_TRUE(herd.IsActive());
    std::vector<int> members;
    for (int i = 0; i < kMonsters; ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Herd == &herd)
        {
            EXPECT_EQ(gObj[i].Life, 100); // the row's life factor 2 on the list's 50
            EXPECT_EQ(g_DoppleganerEvent.GetZoneIndex(0, gObj[i].X, gObj[i].Y), 0) << gObj[i].X << "," << gObj[i].Y;
            members.push_back(i);
        }
    ASSERT_EQ(members.size(), 3u);

    // one of them walks into zone 1: the group's zone moves one ahead
    Place(gObj[members[0]], 82, 25, 15);
    g_DoppleganerEvent.CheckMagicCircle(members[0]);
    EXPECT_EQ(r.Slots[0].Herds[0].CurrentZone, 2);
    EXPECT_EQ(r.Slots[0].ForemostZone, 1);

    g_DoppleganerEvent.PosInfo.Path[0][22] = {200, 200, 210, 210};
    ClearSent();
    for (int i = 0; i < 3; ++i)
    {
        Place(gObj[members[i]], 82, 205, 205);
        g_DoppleganerEvent.CheckMagicCircle(members[i]);
    }
    EXPECT_EQ(r.Slots[0].CircleCount, 3);
    EXPECT_EQ(r.Slots[0].Failed, 1);
    EXPECT_EQ(LastAnswer(kFirstUser, 0x14), (std::vector<uint8_t>{0xC1, 0x06, 0xBF, 0x14, 3, 3}));
    EXPECT_EQ(LastAnswer(kFirstUser, 0x13), (std::vector<uint8_t>{0xC1, 0x0C, 0xBF, 0x13, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.Slots[0].Herds[0].MemberCount(), 0u); // the failed party's groups are gone
    EXPECT_EQ(gObj[members[0]].Connected, PLAYER_EMPTY);
}

TEST_F(DoppelgangerTest, AGroupMemberIdlesChasesAndWaitsByItsOwnRules)
{
    // a safe cell at (51, 51); everything else open
    ASSERT_TRUE(TerrainFile().Set(51, 51, MAP_ATTR_SAFE).LoadInto(MapC[82], files_, 82, "dg.att"));
    LoadMonsters(MonsterRow(530, "Reaper") + MonsterRow(533, "Shade") + MonsterRow(534, "Wraith"));
    CDoppelGangerMonsterHerdRenewal& herd = g_DoppleganerEvent.Room(0).Slots[0].Herds[0];
    ASSERT_EQ(herd.SetZoneArea(82, 0, 0, 1), 1);
    const int member = herd.AddMonsterEx(0, 0, 534, 1, 5, 100, 4, 8, 3);
    ASSERT_GE(member, 0);
    OBJECT_DATA& o = gObj[member];
    EXPECT_EQ(o.Herd, &herd);

    constexpr uint32_t kAttack = MONSTER_ACT_ATTACKING;
    constexpr uint32_t kMove = MONSTER_ACT_MOVING;
    constexpr int kNone = -2; // no user to chase
    struct Case
    {
        const char* what;
        int monsterClass;
        int mood, counter;
        uint32_t flags;
        uint8_t seeks, walking;
        int moveRange;
        int userX, userY;  // the user, or kNone
        bool targeted;     // the member starts with the user as its target
        int wantMood, wantCounter;
        uint32_t wantFlags;
        int wantDelay;     // -1: any
        bool wantTarget;   // the user is still (or now) its target
        uint8_t wantWalking;
    };
    const Case cases[] = {
        {"an idle wraith that sees a user chases it for 10 acts", 534, MONSTER_MOOD_IDLE, 0, 0, 1, 0, 0, 53, 50, false,
         MONSTER_MOOD_CHASING, 10, 0, -1, true, 0},
        {"the fast shade chases for 30 acts and stops its walk", 533, MONSTER_MOOD_IDLE, 0, kMove, 1, 1, 0, 53, 50,
         false, MONSTER_MOOD_CHASING, 30, 0, 1000, true, 0},
        {"a member that does not seek targets stays idle", 534, MONSTER_MOOD_IDLE, 0, 0, 0, 0, 0, 53, 50, false,
         MONSTER_MOOD_IDLE, 0, 0, -1, false, 0},
        {"an idle member drops a pending attack and its target", 534, MONSTER_MOOD_IDLE, 0, kAttack, 0, 0, 0, 51, 50,
         true, MONSTER_MOOD_IDLE, 0, 0, 100, false, 0},
        {"a chasing member in reach attacks", 534, MONSTER_MOOD_CHASING, 5, 0, 0, 0, 0, 51, 50, true,
         MONSTER_MOOD_CHASING, 4, kAttack, 100, true, 0},
        {"a user in a safe zone is let go and the chase goes on", 534, MONSTER_MOOD_CHASING, 5, 0, 0, 0, 0, 51, 51,
         true, MONSTER_MOOD_CHASING, 4, 0, 100, false, 0},
        {"a walking member does not act", 534, MONSTER_MOOD_CHASING, 5, 0, 0, 1, 0, 51, 50, true,
         MONSTER_MOOD_CHASING, 4, 0, -1, true, 1},
        {"a chasing member whose time runs out is idle", 534, MONSTER_MOOD_CHASING, 1, 0, 0, 1, 0, 51, 50, true,
         MONSTER_MOOD_IDLE, 0, 0, -1, true, 1},
        {"a reaper is idle again at once, and still strikes in reach", 530, MONSTER_MOOD_CHASING, 5, 0, 0, 0, 0, 51,
         50, true, MONSTER_MOOD_IDLE, 0, kAttack, 100, true, 0},
        {"a member that cannot come near its target steps aside and waits 10 acts", 534, MONSTER_MOOD_CHASING, 5, 0,
         0, 0, 0, 54, 50, true, MONSTER_MOOD_WAITING, 10, kMove, -1, false, 0},
        {"a member with a way to its target walks there", 534, MONSTER_MOOD_CHASING, 5, 0, 0, 0, 3, 54, 50, true,
         MONSTER_MOOD_CHASING, 4, kMove, 100, true, 0},
        {"a waiting member rests 400 ms and is idle again", 534, MONSTER_MOOD_WAITING, 1, kAttack | kMove, 0, 0, 0,
         54, 50, true, MONSTER_MOOD_IDLE, 0, 0, 400, true, 0},
        {"a member without a target is idle whatever it was doing", 534, MONSTER_MOOD_WAITING, 7, 0, 0, 0, 0, kNone,
         0, false, MONSTER_MOOD_IDLE, 0, 0, -1, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        o.Class = static_cast<int16_t>(c.monsterClass);
        Place(o, 82, 50, 50);
        o.ActionFlags = c.flags;
        gObjMonsterSetMood(o, c.mood, c.counter);
        o.IsAggressive = c.seeks;
        o.PathWalking = c.walking;
        o.MoveRange = c.moveRange;
        o.ActionDelay = 0;
        o.TargetNumber = -1;
        if (c.userX != kNone)
        {
            User(kFirstUser, "Ann", 82, c.userX, c.userY);
            SeeEachOther(member, kFirstUser);
            if (c.targeted)
                o.TargetNumber = kFirstUser;
        }
        herd.MemberTick(&o);
        EXPECT_EQ(gObjMonsterMood(o), c.wantMood);
        EXPECT_EQ(o.MoodCounter, c.wantCounter);
        EXPECT_EQ(o.ActionFlags & (kAttack | kMove), c.wantFlags);
        if (c.wantDelay >= 0)
        {
            EXPECT_EQ(o.ActionDelay, c.wantDelay);
        }
        EXPECT_EQ(o.TargetNumber == kFirstUser, c.wantTarget);
        EXPECT_EQ(o.PathWalking, c.wantWalking);
        if (c.wantFlags != 0 && c.wantTarget)
        {
            EXPECT_EQ(o.Dir, GetDirectionFromDelta(c.userX - 50, c.userY - 50));
        }
    }
}

TEST_F(DoppelgangerTest, AMoveToAnotherMapServerDuringPlayTellsTheMemberHisPartyFailed)
{
    const StorageLinkReadyForTest storage;
    struct Case
    {
        const char* what;
        int state;
        int map;
        bool member;
        bool told;
    };
    const Case cases[] = {
        {"a member in a playing room", DG_STATE_PLAY, 82, true, true},
        {"a member before the play", DG_STATE_READY, 82, true, false},
        {"a user a gate already took out of his slot", DG_STATE_PLAY, 82, false, false},
        {"a member who is no longer on the event maps", DG_STATE_PLAY, 0, true, false},
    };
    const std::vector<uint8_t> failed = {0xC1, 0x0C, 0xBF, 0x13, 1, 0, 0, 0, 0, 0, 0, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DoppelgangerRoom& r = g_DoppleganerEvent.Room(0);
        r.State = static_cast<uint8_t>(c.state);
        OBJECT_DATA& u = User(kFirstUser, "Ann", c.map, 30, 30);
        u.MapServerMoveFlag = 0;
        u.DoppelgangerRoom = 0;
        u.DoppelgangerSlot = 0;
        r.Slots[0].Members[0].Index = c.member ? kFirstUser : -1;
        ClearSent();
        GJMapServerMoveSend(kFirstUser, 2, 0, 130, 130, kFirstUser);
        EXPECT_EQ(LastAnswer(kFirstUser, 0x13), c.told ? failed : std::vector<uint8_t>{});
    }
}

// The room's winner gets the row's 5000 experience with the result: below the next level it is added; past it
// he rises one level, whatever the reward would have reached, and the rest is dropped.
TEST_F(DoppelgangerTest, TheWinnersRewardRaisesAtMostOneLevelAndDropsTheRest)
{
    gObjSetExperienceTable();
    struct Case
    {
        const char* what;
        int level;
        int level_after;
        uint32_t experience_after;
        size_t level_ups;
    };
    const Case cases[] = {
        {"a reward worth four levels", 1, 2, gObjLevelExperience(1), 1},
        {"a reward below the next level", 20, 20, gObjLevelExperience(19) + 5000, 0},
    };
    const std::vector<uint8_t> won = {0xC1, 0x0C, 0xBF, 0x13, 0, 0, 0, 0, 0x88, 0x13, 0, 0}; // 5000 experience
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (&c != cases)
        {
            TearDown();
            SetUp();
        }
        OBJECT_DATA& u = User(kFirstUser, "Ann", 82, 5, 5);
        u.Level = static_cast<int16_t>(c.level);
        u.Experience = gObjLevelExperience(c.level - 1);
        u.NextExp = gObjLevelExperience(c.level);
        DoppelgangerRoom& r = g_DoppleganerEvent.Room(0);
        r.Slots[0].Members[0].Index = kFirstUser;
        r.Slots[0].Registered = 1;
        r.PartyCount = 1;
        ClearSent();
        g_DoppleganerEvent.SetState(0, DG_STATE_TEAMBATTLE);
        Seconds(g_DoppleganerEvent, 1);
        ASSERT_EQ(r.WinnerDecided, 1);
        EXPECT_EQ(LastAnswer(kFirstUser, 0x13), won);
        EXPECT_EQ(u.Level, c.level_after);
        EXPECT_EQ(u.Experience, c.experience_after);
        EXPECT_EQ(u.NextExp, gObjLevelExperience(c.level_after));
        size_t levelUps = 0;
        for (const auto& f : FramesTo(kFirstUser, 0xC1, 0xF3))
            levelUps += f[3] == 0x05 ? 1 : 0;
        EXPECT_EQ(levelUps, c.level_ups);
    }
}

TEST_F(DoppelgangerTest, AGensDivisorOfZeroGivesTheBasePoints)
{
    Load(Time(19, 55, 20, 0, 20, 5), "0");
    User(kFirstUser, "Ann", 82, 5, 5).Level = 200;
    DoppelgangerRoom& r = g_DoppleganerEvent.Room(0);
    r.Slots[0].Members[0].Index = kFirstUser;
    r.Slots[0].Registered = 1;
    r.PartyCount = 1;
    g_DoppleganerEvent.SetState(0, DG_STATE_TEAMBATTLE);
    Seconds(g_DoppleganerEvent, 1);
    EXPECT_EQ(r.WinnerDecided, 1);
    EXPECT_TRUE(Logged("[DoppelgangerRenewal] DoppelgangerRenewal Result [Ann][Ann]"));
    std::vector<uint8_t> won = {0xC1, 0x0C, 0xBF, 0x13, 0, 0, 0, 0, 0x88, 0x13, 0, 0}; // 5000 experience
    EXPECT_EQ(LastAnswer(kFirstUser, 0x13), won);
}

TEST_F(DoppelgangerTest, TheNpcTellsTheTimeToTheNextOpening)
{
    struct Case
    {
        int hour, minute, second;
        std::string schedule;
        int8_t hours;
        uint8_t minutes;
    };
    const Case cases[] = {
        {10, 56, 0, Time(10, 50, 10, 55, 11, 0), -1, 59},
        {10, 30, 0, Time(10, 50, 10, 55, 11, 0), 0, 25},
        {23, 0, 0, Time(9, 50, 10, 0, 10, 5), 11, 0},
    };
    User(kFirstUser, "Ann", 0, 5, 5);
    for (const Case& c : cases)
    {
        Load(c.schedule);
        SetClock(platform::MakeLocalTime(2026, 12, 26, c.hour, c.minute, c.second));
        ClearSent();
        g_DoppleganerEvent.PlatformLugardAct(kFirstUser);
        const auto frames = FramesTo(kFirstUser, 0xC3, 0x30);
        ASSERT_EQ(frames.size(), 1u) << c.hour << ":" << c.minute;
        EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xC3, 0x0B, 0x30, 0x23, static_cast<uint8_t>(c.hours), c.minutes, 0,
                                                   0, 0, 0, 0}))
            << c.hour << ":" << c.minute;
    }
}
} // namespace
