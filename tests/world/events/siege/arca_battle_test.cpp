#include "world/events/siege/arca_battle.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/app/data_load.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle_util.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

std::string WarFile(const std::string& times, const std::string& days = "0 0 0 0 0 0 1",
                    const std::string& groups = "")
{
    std::string day;
    const char* names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < 7; ++i)
        day += std::string(" ") + names[i] + "=\"" + days[static_cast<size_t>(i * 2)] + "\"";
    return "<ArcaBattleEvent Enable=\"1\" MinGuildMember=\"2\" MasterRegTime=\"60\" MemberRegTime=\"30\" "
           "ProgressWait=\"1\" PartyWait=\"1\" Duration=\"5\" ChannelClose=\"1\"><ActiveDay" +
           day + " /><Schedule>" + times +
           "</Schedule><ObeliskInformation>"
           "<Obelisk Index=\"1\" MapNumber=\"1\" Type=\"1\" PosX=\"50\" PosY=\"50\" HP=\"100\" OccupyHP=\"50\" "
           "RegenTime=\"1000\" />"
           "<Obelisk Index=\"2\" MapNumber=\"1\" Type=\"1\" PosX=\"70\" PosY=\"50\" HP=\"100\" OccupyHP=\"50\" "
           "RegenTime=\"1000\" /></ObeliskInformation><AuraPositionSettings>"
           "<Aura Index=\"1\" MapNumber=\"1\" PosX=\"48\" PosY=\"52\" />"
           "<Aura Index=\"1\" MapNumber=\"1\" PosX=\"52\" PosY=\"52\" />"
           "<Aura Index=\"1\" MapNumber=\"1\" PosX=\"50\" PosY=\"47\" />"
           "<Aura Index=\"2\" MapNumber=\"1\" PosX=\"68\" PosY=\"52\" />"
           "<Aura Index=\"2\" MapNumber=\"1\" PosX=\"72\" PosY=\"52\" />"
           "<Aura Index=\"2\" MapNumber=\"1\" PosX=\"70\" PosY=\"47\" /></AuraPositionSettings>" +
           groups + "</ArcaBattleEvent>";
}

std::string Start(int hour, int minute)
{
    return "<Start Hour=\"" + std::to_string(hour) + "\" Minute=\"" + std::to_string(minute) + "\" Unk=\"0\" />";
}
} // namespace

class ArcaBattleTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
        Switch(EVENT_SWITCH_OBELISK_WAR, 1);
        g_ArcaBattle = CArcaBattle{};
        g_AcheronGuardianEvent = CAcheronGuardianEvent{};
        arca::SetStorageObserverForTest([this](const uint8_t* frame, int size) { storage_.emplace_back(frame, frame + size); });
    }
    void TearDown() override
    {
        arca::SetStorageObserverForTest({});
        g_ArcaBattle = CArcaBattle{};
        g_AcheronGuardianEvent = CAcheronGuardianEvent{};
        gGuildClass.DelGuild("Wolves");
        gGuildClass.DelGuild("Ravens");
        ScheduledEventTest::TearDown();
    }

    void Load(const std::string& times, const std::string& days = "0 0 0 0 0 0 1", const std::string& groups = "")
    {
        g_ArcaBattle.LoadData(Write("ArcaBattle.xml", WarFile(times, days, groups)));
    }

    GUILD_DATA& Guild(int number, const char* name)
    {
        GUILD_DATA* g = gGuildClass.AddGuild(number, name, nullptr, "Master", 0);
        return *g;
    }

    OBJECT_DATA& Member(int index, const char* name, GUILD_DATA& guild, int status, int x = 10, int y = 10)
    {
        OBJECT_DATA& u = User(index, name, 1, x, y);
        u.CloseCount = -1;
        u.lpUserData->lpGuild = &guild;
        u.lpUserData->GuildStatus = status;
        u.lpUserData->GuildNumber = guild.Number;
        std::memcpy(u.lpUserData->GuildName, guild.Name, 8);
        const int slot = guild.MemberCount++;
        guild.Use[slot] = 1;
        guild.MemberIndex[slot] = static_cast<int16_t>(index);
        guild.MemberStatus[slot] = status;
        std::memcpy(guild.MemberName[slot], name, std::strlen(name));
        return u;
    }

    std::vector<Bytes> storage_;
};

TEST_F(ArcaBattleTest, TheNextOpenTimeOfAnActiveDayArmsTheStandbyElseTheWarWaits)
{
    struct Case
    {
        const char* name;
        std::string times;
        std::string days;
        int state;
        int64_t remaining;
    };
    // The fixture's clock: Saturday 19:59:50.
    const Case cases[] = {
        {"a day that is not active stays in state 1", Start(20, 0), "1 1 1 1 1 1 0", 1, 0},
        {"every open time has passed: no start today", Start(12, 0), "0 0 0 0 0 0 1", 1, -100},
        {"the earliest later time is taken", Start(22, 0) + Start(20, 0), "0 0 0 0 0 0 1", 2, 10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_ArcaBattle = CArcaBattle{};
        storage_.clear();
        Load(c.times, c.days);
        g_ArcaBattle.Init();
        g_ArcaBattle.Run();
        EXPECT_EQ(g_ArcaBattle.State, c.state);
        EXPECT_EQ(g_ArcaBattle.Remaining, c.remaining);
        const Bytes last = storage_.empty() ? Bytes{} : storage_.back();
        if (c.state == 2)
        {
            EXPECT_EQ(last, (Bytes{0xC1, 0x08, 0xF8, 0x3E, 0, 0, 2, 0}));
        }
    }
}

TEST_F(ArcaBattleTest, BothEventsActiveTodayStartsNeither)
{
    Load(Start(20, 0));
    g_AcheronGuardianEvent.ActiveDay[6] = 1;
    g_ArcaBattle.Init();
    g_ArcaBattle.Run();
    EXPECT_TRUE(ObeliskEventsShareToday());
    EXPECT_EQ(g_ArcaBattle.State, 1);
}

TEST_F(ArcaBattleTest, BothEventsActiveOnTheDayOfTheStartEndTheStartUpButNotAReload)
{
    Load(Start(20, 0));
    g_AcheronGuardianEvent.ActiveDay[6] = 1;
    const std::span<const LoadStep> steps = LoadEventDataSteps();
    const auto days = std::find_if(steps.begin(), steps.end(), [](const LoadStep& s) {
        return std::string(s.name) == "ArcaBattle and AcheronGuardian days";
    });
    ASSERT_NE(days, steps.end());
    std::optional<int> exitCode;
    SetSettingsExitHandler(ReloadAwareExitHandler([&](int code) { exitCode = code; }));
    days->run();
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(Logged("Error - ArcaBattle and AcheronGuardian cannot be active at the same day."));
    exitCode.reset();
    {
        ReloadScope reload;
        days->run();
    }
    EXPECT_FALSE(exitCode.has_value()) << "a reload keeps the server running";
    g_AcheronGuardianEvent.ActiveDay[6] = 0;
    days->run();
    EXPECT_FALSE(exitCode.has_value()) << "on a day of one event only";
    SetSettingsExitHandler({});
}

TEST_F(ArcaBattleTest, MasterRegistrationAnnouncesEveryFifthMinuteThenEachOfTheLastFifteen)
{
    Load(Start(20, 0));
    g_ArcaBattle.Init();
    std::vector<int> announced;
    SetChatRelayObserverForTest([&](int, const uint8_t* frame, int) {
        if (frame[2] == 0x80 && frame[3] == 0x0F)
            announced.push_back(frame[6]);
    });
    g_ArcaBattle.State = 3;
    g_ArcaBattle.Remaining = 60LL * 60000;
    g_ArcaBattle.LastTick = GetTickCount64();
    Seconds(g_ArcaBattle, 60 * 60 + 2);
    SetChatRelayObserverForTest({});
    // The texts are missing in the fixture's language file: the count of notices is what is tested.
    EXPECT_EQ(announced.size(), 9u + 15u);
    EXPECT_EQ(g_ArcaBattle.State, 4);
}

TEST_F(ArcaBattleTest, ContributionPointsFollowTheLevelDifference)
{
    struct Case
    {
        int killer;
        int victim;
        int points;
    };
    const Case cases[] = {{100, 100, 15}, {100, 110, 15}, {100, 150, 18}, {100, 151, 21}, {100, 90, 15},
                          {100, 89, 9},   {100, 70, 9},   {100, 69, 6},   {100, 50, 6},   {100, 49, 3}};
    GUILD_DATA& wolves = Guild(1, "Wolves");
    GUILD_DATA& ravens = Guild(2, "Ravens");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.killer) + " kills " + std::to_string(c.victim));
        g_ArcaBattle = CArcaBattle{};
        wolves.MemberCount = ravens.MemberCount = 0;
        OBJECT_DATA& k = Member(kFirstUser, "Killer", wolves, 0);
        OBJECT_DATA& v = Member(kFirstUser + 1, "Victim", ravens, 0);
        k.Level = static_cast<int16_t>(c.killer);
        v.Level = static_cast<int16_t>(c.victim);
        g_ArcaBattle.AddJoinUser(k.m_Index);
        g_ArcaBattle.AddContributePoint(&k, &v);
        EXPECT_EQ(g_ArcaBattle.FindJoinedUser("Killer")->ContributePoints, c.points);
    }
}

TEST_F(ArcaBattleTest, RewardExperienceByKillPoints)
{
    const std::pair<int, int64_t> cases[] = {{0, 300000},    {10, 300000},   {11, 500000},  {100, 700000},
                                             {300, 1000000}, {500, 2000000}, {501, 3000000}};
    OBJECT_DATA& u = User(kFirstUser, "Aldric", 1, 10, 10);
    g_ArcaBattle.AddJoinUser(u.m_Index);
    for (const auto& [points, exp] : cases)
    {
        g_ArcaBattle.FindJoinedUser("Aldric")->KillPoints = points;
        int64_t got = 0;
        g_ArcaBattle.CalcRewardExp(&u, got);
        EXPECT_EQ(got, exp) << points;
    }
}

TEST_F(ArcaBattleTest, APlayerKilledTwiceDropsBootyOnlyTheFirstTime)
{
    GUILD_DATA& wolves = Guild(1, "Wolves");
    GUILD_DATA& ravens = Guild(2, "Ravens");
    OBJECT_DATA& k = Member(kFirstUser, "Killer", wolves, 0, 20, 21);
    OBJECT_DATA& v = Member(kFirstUser + 1, "Victim", ravens, 0);
    g_ArcaBattle.AddJoinUser(k.m_Index);
    g_ArcaBattle.AddJoinUser(v.m_Index);
    g_ArcaBattle.AddKillPoint(&k, &v);
    g_ArcaBattle.AddKillPoint(&k, &v);
    EXPECT_EQ(LoggedCount("User Dropped ArcaBattle Item Booty"), 1);
    EXPECT_EQ(g_ArcaBattle.FindJoinedUser("Killer")->KillPoints, 20);
}

// A death on the war maps costs the penalty buff only where the settings turn it on.
TEST_F(ArcaBattleTest, TheDeathPenaltyBuffFollowsItsSwitch)
{
    gBuffScriptLoader.Load(Write("BuffEffectManager.xml", R"(<BuffEffectManager><General>
  <Buff Index="184" EffectType="184" Name="Fallen Standard"/></General><Period>
  <Buff Index="184" EffectType1="0" EffectValue1="0" EffectType2="0" EffectValue2="0" Duration="600"/>
</Period></BuffEffectManager>)"));
    for (const int on : {0, 1})
    {
        SCOPED_TRACE(on);
        OBJECT_DATA& u = User(kFirstUser + on, on != 0 ? "Fallen" : "Spared", 92, 10, 10);
        g_ArcaBattle.DiePenaltyOn = static_cast<uint8_t>(on);
        g_ArcaBattle.DiePenalty(u.m_Index);
        EXPECT_EQ(gObjHasBuffEffect(&u, 184), on != 0);
        EXPECT_EQ(LoggedCount("[ArcaBattle] ArcaBattle Die Penalty ["), on);
    }
}

TEST_F(ArcaBattleTest, TheJoinedListHoldsThreeHundredAndKeepsAReturningPlayer)
{
    OBJECT_DATA& u = User(kFirstUser, "Aldric", 1, 10, 10);
    EXPECT_EQ(g_ArcaBattle.AddJoinUser(u.m_Index), 1);
    g_ArcaBattle.FindJoinedUser("Aldric")->KillPoints = 7;
    EXPECT_EQ(g_ArcaBattle.AddJoinUser(u.m_Index), 0);
    EXPECT_EQ(g_ArcaBattle.FindJoinedUser("Aldric")->KillPoints, 7);
    g_ArcaBattle.JoinedUsers.resize(ARCA_JOINED_USERS);
    OBJECT_DATA& late = User(kFirstUser + 1, "Late", 1, 10, 10);
    EXPECT_EQ(g_ArcaBattle.AddJoinUser(late.m_Index), 0);
    EXPECT_EQ(g_ArcaBattle.FindJoinedUser("Late"), nullptr);
}

TEST_F(ArcaBattleTest, OneGuildOnAllThreeAurasMayDamageTheObeliskAndTakesItWhenItFalls)
{
    Load(Start(20, 0));
    GUILD_DATA& wolves = Guild(1, "Wolves");
    GUILD_DATA& ravens = Guild(2, "Ravens");
    g_ArcaBattle.LeftOutObelisk = 2; // both loaded obelisks take part
    const int obeliskClass = g_ArcaBattle.Obelisks[0].MonsterClass;
    g_ArcaBattle.State = 7;
    OBJECT_DATA& a = Member(kFirstUser, "Aldric", wolves, 128, 48, 52);
    Member(kFirstUser + 1, "Brenna", wolves, 0, 52, 52);
    OBJECT_DATA& c = Member(kFirstUser + 2, "Corvin", ravens, 128, 50, 47);

    // Two guilds on the cells: nobody may damage it.
    g_ArcaBattle.ChkAuraUserHover();
    EXPECT_EQ(g_ArcaBattle.ObeliskStates[0].AuraState, 1);
    EXPECT_FALSE(g_ArcaBattle.CanAttackObelisk(a.m_Index, obeliskClass));

    // The third cell taken by a Wolf: the Wolves hold the obelisk and everyone hears it.
    Member(kFirstUser + 3, "Dara", wolves, 0, 50, 47);
    Place(c, 1, 10, 10);
    ClearSent();
    g_ArcaBattle.ChkAuraUserHover();
    EXPECT_EQ(g_ArcaBattle.ObeliskStates[0].AuraState, 2);
    EXPECT_EQ(g_ArcaBattle.ObeliskStates[0].HoldingGuild, 1);
    EXPECT_TRUE(g_ArcaBattle.CanAttackObelisk(a.m_Index, obeliskClass));
    EXPECT_FALSE(g_ArcaBattle.CanAttackObelisk(c.m_Index, obeliskClass));
    Bytes held(0x1A, 0);
    held[0] = 0xC1, held[1] = 0x1A, held[2] = 0xF8, held[3] = 0x49, held[4] = 1;
    held[8] = static_cast<uint8_t>(g_ArcaBattle.Obelisks[0].Attribute);
    held[12] = 1, held[13] = 1;
    std::memcpy(&held[17], "Wolves", 6);
    EXPECT_EQ(FramesTo(c.m_Index, 0xC1, 0xF8).front(), held);

    // The obelisk falls to a Wolf: occupied; the Ravens' registered member is told (type 3).
    std::memcpy(g_ArcaBattle.RegisteredMembers[0].GuildName, "Ravens", 6);
    g_ArcaBattle.RegisteredMembers[0].GuildNumber = 2;
    g_ArcaBattle.RegisteredMemberCount = 1;
    ClearSent();
    EXPECT_TRUE(g_ArcaBattle.IsOccupyObelisk(&a, obeliskClass));
    EXPECT_EQ(g_ArcaBattle.ObeliskStates[0].OwnerGuild, 1);
    EXPECT_STREQ(g_ArcaBattle.ObeliskStates[0].OwnerName, "Wolves");
    const Bytes told = {0xC1, 0x0C, 0xF8, 0x4A, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(FramesTo(c.m_Index, 0xC1, 0xF8).front(), told);
    // Outside the fight no obelisk can be damaged; guildless players are kept out of fights.
    g_ArcaBattle.State = 8;
    EXPECT_FALSE(g_ArcaBattle.CanAttackObelisk(a.m_Index, obeliskClass));
    EXPECT_FALSE(g_ArcaBattle.CanAttackPlayer(a.m_Index, kFirstUser + 1));
    EXPECT_TRUE(g_ArcaBattle.CanAttackPlayer(a.m_Index, c.m_Index));
}

TEST_F(ArcaBattleTest, TheWarsResultReportsTheOccupiersAndTellsEachJoinedPlayer)
{
    Load(Start(20, 0));
    GUILD_DATA& wolves = Guild(1, "Wolves");
    OBJECT_DATA& a = Member(kFirstUser, "Aldric", wolves, 128);
    a.Level = 100;
    g_ArcaBattle.AddJoinUser(a.m_Index);
    g_ArcaBattle.FindJoinedUser("Aldric")->KillPoints = 60;
    g_ArcaBattle.FindJoinedUser("Aldric")->ContributePoints = 30;
    ArcaObeliskState& s = g_ArcaBattle.ObeliskStates[1];
    s.Occupied = 1;
    s.OwnerGuild = 1;
    s.OccupiedGroup = 2;
    std::memcpy(s.OwnerName, "Wolves", 6);
    storage_.clear();
    ClearSent();
    g_ArcaBattle.ReqWinGuildInfoInsert();
    g_ArcaBattle.SendPlayResult();
    ASSERT_EQ(storage_.size(), 1u);
    Bytes report(0x6C, 0);
    report[0] = 0xC1, report[1] = 0x6C, report[2] = 0xF8, report[3] = 0x38, report[4] = 1;
    std::memcpy(&report[8], "Wolves", 6);
    report[20] = 1;
    report[24] = static_cast<uint8_t>(g_ArcaBattle.Obelisks[1].Attribute);
    report[26] = 2;
    EXPECT_EQ(storage_[0], report);
    Bytes result(0x54, 0);
    result[0] = 0xC1, result[1] = 0x54, result[2] = 0xF8, result[3] = 0x3B, result[4] = 1;
    result[8] = 30;
    result[12] = 60;
    const int32_t exp = 700000;
    std::memcpy(&result[16], &exp, 4);
    result[22] = static_cast<uint8_t>(g_ArcaBattle.Obelisks[1].Attribute);
    std::memcpy(&result[24], "Wolves", 6);
    const auto frames = FramesTo(a.m_Index, 0xC1, 0xF8);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), result);
}

TEST_F(ArcaBattleTest, BootyRewardRollsTheRowsRateAndFallsBackToItsFirstItem)
{
    const std::string file =
        "<ArcaBattle><RewardSettings><Reward Index=\"1\" MinCount=\"1\" MaxCount=\"20\" BaseRate=\"99\" "
        "AddRate=\"1\" /><Reward Index=\"2\" MinCount=\"21\" MaxCount=\"30\" BaseRate=\"-50\" AddRate=\"0\" />"
        "</RewardSettings><TrophyOfBattleMix><Combination Level=\"1\">"
        "<Item Cat=\"14\" Index=\"13\" Level=\"0\" Durability=\"1\" Probability=\"0\" />"
        "<Item Cat=\"14\" Index=\"14\" Level=\"0\" Durability=\"1\" Probability=\"0\" />"
        "</Combination><Combination Level=\"2\">"
        "<Item Cat=\"14\" Index=\"16\" Level=\"0\" Durability=\"1\" Probability=\"1000000\" />"
        "</Combination></TrophyOfBattleMix></ArcaBattle>";
    g_ArcaBattle.LoadBootyMixData(Write("BootyMix.xml", file));
    ASSERT_EQ(g_ArcaBattle.BootyRewards.size(), 2u);
    ArcaBootyItem item;
    // rate 1 x 10 + 99 - 2: the roll always passes; no slot reaches the draw unless it is 0: the first item.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(g_ArcaBattle.GetBootyRewardItem(10, item), 1);
        EXPECT_EQ(item.Cat, 14);
        EXPECT_TRUE(item.Index == 13 || item.Index == 14);
    }
    EXPECT_EQ(g_ArcaBattle.GetBootyRewardItem(25, item), 2); // a negative rate never passes
    EXPECT_EQ(g_ArcaBattle.GetBootyRewardItem(31, item), 0); // no row

    // A Combination for a Reward row that does not exist ends the load.
    g_ArcaBattle.LoadBootyMixData(Write(
        "BootyMixOver.xml", "<ArcaBattle><RewardSettings><Reward Index=\"1\" MinCount=\"1\" MaxCount=\"2\" /></RewardSettings>"
                            "<TrophyOfBattleMix><Combination Level=\"3\" /></TrophyOfBattleMix></ArcaBattle>"));
    EXPECT_EQ(LoggedCount("BootyMixCnt Over"), 1);
}

TEST_F(ArcaBattleTest, MarksAreRefusedOnceTheRegistrationTimeIsOver)
{
    Load(Start(20, 0));
    GUILD_DATA& wolves = Guild(1, "Wolves");
    OBJECT_DATA& a = Member(kFirstUser, "Aldric", wolves, 128);
    Member(kFirstUser + 1, "Brenna", wolves, 0);
    struct Case
    {
        int state;
        int status;
        Bytes answer;
    };
    const Case cases[] = {{3, 128, {0xC1, 0x05, 0xF8, 0x47, 5}}, {2, 0, {0xC1, 0x05, 0xF8, 0x47, 15}}};
    for (const Case& c : cases)
    {
        ClearSent();
        storage_.clear();
        g_ArcaBattle.State = c.state;
        a.lpUserData->GuildStatus = c.status;
        g_ArcaBattle.CGReqMarkReg(a.m_Index);
        EXPECT_EQ(FramesTo(a.m_Index, 0xC1, 0xF8), std::vector<Bytes>{c.answer});
        EXPECT_TRUE(storage_.empty());
    }
    // A guild master in standby asks the storage service for the count.
    g_ArcaBattle.State = 2;
    a.lpUserData->GuildStatus = 128;
    g_ArcaBattle.CGReqMarkReg(a.m_Index);
    const int32_t index = a.m_Index;
    Bytes ask = {0xC1, 0x0C, 0xF8, 0x4D, 0, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(&ask[4], &index, 4);
    EXPECT_EQ(storage_, std::vector<Bytes>{ask});
}

// The group notices fill the language file's texts, which are outside the program: a text whose conversions do
// not fit its value goes out as it stands, never as a format.
TEST_F(ArcaBattleTest, GroupNoticesFillOnlyTextsThatFitTheirValue)
{
    Write("Texts.xml", "<Language><Message>"
                       "<Msg ID=\"328\" Text=\"Members may register for %d minute(s).\" />"
                       "<Msg ID=\"329\" Text=\"%s seconds to go %n\" />"
                       "<Msg ID=\"589\" Text=\"%s brought an obelisk down.\" />"
                       "<Msg ID=\"590\" Text=\"%d brought an obelisk down.\" />"
                       "</Message></Language>");
    gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
    std::vector<std::string> sent;
    SetChatRelayObserverForTest([&](int, const uint8_t* frame, int) {
        if (frame[2] == 0x80 && frame[3] == 0x0F)
            sent.emplace_back(reinterpret_cast<const char*>(frame + 6));
    });
    arca::GroupText(328, 5);
    arca::GroupText(329, 5);
    arca::GroupTextWithName(589, "Aldric");
    arca::GroupTextWithName(590, "Aldric");
    SetChatRelayObserverForTest({});
    EXPECT_EQ(sent, (std::vector<std::string>{"Members may register for 5 minute(s).", "%s seconds to go %n",
                                              "Aldric brought an obelisk down.", "%d brought an obelisk down."}));
    EXPECT_TRUE(Logged("[Language] Text 329 does not fit its values (d): sent as it stands"));
    EXPECT_TRUE(Logged("[Language] Text 590 does not fit its values (s): sent as it stands"));
}

// A group member whose class the monster table refuses is dropped with its own line and the group goes on; a
// missing slot ends the group's fill.
TEST_F(ArcaBattleTest, AGroupSkipsAMemberOfARefusedClassAndStopsAtTheFirstMissingSlot)
{
    LoadMonsters(MonsterRow(30, "Guard"));
    const std::string box = "StartX=\"20\" StartY=\"20\" EndX=\"30\" EndY=\"30\" />";
    Load(Start(20, 0), "0 0 0 0 0 0 1",
         "<MonsterGroupInformation><Monster Group=\"0\" MapNumber=\"0\" Count=\"2\" RegenTime=\"5\" />"
         "<Monster Group=\"1\" MapNumber=\"0\" Count=\"6\" RegenTime=\"5\" /></MonsterGroupInformation>"
         "<MonsterGroupSpot><Spot Group=\"0\" " + box + "<Spot Group=\"1\" " + box + "</MonsterGroupSpot>"
         "<MonsterGroupMember><Monster Group=\"0\" Index=\"999\" /><Monster Group=\"1\" Index=\"30\" />"
         "</MonsterGroupMember>");
    g_ArcaBattle.LeftOutObelisk = 2; // no group is left out
    g_ArcaBattle.State = 7;
    g_ArcaBattle.Remaining = 5 * 60000;
    Seconds(g_ArcaBattle, 1);

    // Group 0: both members refused, each with the line; their slots are free again for group 1.
    EXPECT_EQ(LoggedCount("[ArcaBattle] error : ArcaBattle.cpp "), 2);
    EXPECT_EQ(LoggedCount("AddMonster fail!! [GROUP]:0"), 0);
    // Group 1: the four monster slots of the table, then one line and the fill ends.
    EXPECT_EQ(LoggedCount("[ArcaBattle][MonsterGroupRegen] Group: 1, MonsterIndex: 30, MapNumber: 0"), 4);
    EXPECT_EQ(LoggedCount("[ArcaBattle][MonsterGroupRegen] AddMonster fail!! [GROUP]:1, [INDEX]:30"), 1);
    int guards = 0;
    for (int i = 0; i < kMonsters; ++i)
        guards += gObj[i].Type == OBJ_MONSTER && gObj[i].Class == 30 && gObj[i].MapNumber == 0 ? 1 : 0;
    EXPECT_EQ(guards, 4);
}
