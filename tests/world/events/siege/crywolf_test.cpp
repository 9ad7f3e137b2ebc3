#include "world/events/siege/crywolf.h"
#include "world/events/siege/crywolf_altar.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/base/config_read.h"
#include "world/handlers/links/crywolf_answers.h"
#include "world/wire/links/crywolf_requests.h"
#include "world/handlers/client/crywolf_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kMap = 34;
constexpr int kAltarIndex = 1;
constexpr int kStatueIndex = 2;

const char* const kCycles = R"(<CycleSettings>
        <Cycle State="1" Hours="0" Minutes="0" Seconds="2" />
        <Cycle State="2" Hours="0" Minutes="0" Seconds="2" />
        <Cycle State="3" Hours="0" Minutes="0" Seconds="8" />
        <Cycle State="4" Hours="0" Minutes="0" Seconds="5" />
        <Cycle State="5" Hours="0" Minutes="0" Seconds="50" />
        <Cycle State="6" Hours="0" Minutes="0" Seconds="2" />
    </CycleSettings>)";

std::string CrywolfFile(const std::string& inner, int mode = 0)
{
    return "<CryWolf Enable=\"1\"><Schedule><Start Mode=\"" + std::to_string(mode) +
           "\" State=\"1\" Month=\"-1\" Day=\"-1\" DayOfWeek=\"6\" Hour=\"20\" Minute=\"0\" /></Schedule>" + inner +
           "<MvP_ScoreKillReward Contractor=\"1000\" />"
           "<MvP_RankScoreReward RankD=\"500\" RankC=\"1000\" RankB=\"3000\" RankA=\"6000\" RankS=\"10000\" />"
           "<MvP_RankExpReward RankD=\"100\" RankC=\"200\" RankB=\"300\" RankA=\"400\" RankS=\"500\" /></CryWolf>";
}
} // namespace

class CrywolfTest : public ScheduledEventTest
{
protected:
    static constexpr int kElf = kFirstUser;

    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
        Switch(EVENT_SWITCH_CRYWOLF, 1);
        g_Crywolf = CCrywolf{};
        g_CrywolfSync = CCrywolfSync{};
        CCrywolfAltar::Altars = {};
        CCrywolfStatue::Shield = {};
        SetCrywolfRequestObserver([this](const uint8_t* frame, int size) {
            storage_.emplace_back(frame, frame + size);
        });
    }
    void TearDown() override
    {
        SetCrywolfRequestObserver({});
        g_Crywolf = CCrywolf{};
        g_CrywolfSync = CCrywolfSync{};
        CCrywolfAltar::Altars = {};
        ScheduledEventTest::TearDown();
    }

    void Load(const std::string& inner, int mode = 0) { g_Crywolf.LoadData(Write("CryWolf.xml", CrywolfFile(inner, mode))); }

    OBJECT_DATA& Elf(int x, int y)
    {
        OBJECT_DATA& u = User(kElf, "Brenna", kMap, x, y);
        u.Class = 2;
        u.Level = 260;
        u.CloseCount = -1;
        u.NextExp = 1000000;
        return u;
    }

    // One second: the clock, ten event ticks and the per-second pass over the altar and the statue.
    void Second()
    {
        SetClock(clock_ + 1);
        for (int t = 0; t < 10; ++t)
        {
            Advance(100);
            g_Crywolf.Run();
        }
        if (g_Crywolf.EventState == CRYWOLF_STATE_READY || g_Crywolf.EventState == CRYWOLF_STATE_START)
        {
            CrywolfNpcSecond(kAltarIndex);
            CrywolfNpcSecond(kStatueIndex);
        }
    }
    void Seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            Second();
    }

    // The (occupation, state) pairs of the BD 00 messages the user got.
    std::vector<std::pair<int, int>> States(int index)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : FramesTo(index, 0xC1, 0xBD))
            if (f.size() == 6 && f[3] == 0x00)
                out.emplace_back(f[4], f[5]);
        return out;
    }
    std::vector<uint8_t> LastFrame(int index, uint8_t sub)
    {
        std::vector<uint8_t> last;
        for (const auto& f : FramesTo(index, 0xC1, 0xBD))
            if (f.size() > 3 && f[3] == sub)
                last = f;
        return last;
    }

    std::vector<std::vector<uint8_t>> storage_;
};

TEST_F(CrywolfTest, RowsThatWouldOverrunTheTablesEndTheLoadThere)
{
    struct Case
    {
        const char* what;
        std::string inner;
        int groups;
        bool stateRowFive;
    };
    std::string twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne += "<MonsterAIGroup ID=\"" + std::to_string(i % 20) + "\" />";
    const Case cases[] = {
        {"a cycle state of 7", "<CycleSettings><Cycle State=\"7\" Seconds=\"1\" /><Cycle State=\"5\" Seconds=\"1\" />"
                               "</CycleSettings>", 0, false},
        {"a group number of 20", "<MonsterGroupSettings><MonsterAIGroup ID=\"3\" /><MonsterAIGroup ID=\"20\" />"
                                 "</MonsterGroupSettings>", 1, false},
        {"a 21st group row", "<MonsterGroupSettings>" + twentyOne + "</MonsterGroupSettings>", 20, false},
        {"good rows", "<CycleSettings><Cycle State=\"5\" Seconds=\"1\" /></CycleSettings>", 0, true},
    };
    for (const Case& c : cases)
    {
        Load(c.inner);
        EXPECT_EQ(g_Crywolf.GroupCount, c.groups) << c.what;
        EXPECT_EQ(g_Crywolf.StateRows[5].Valid != 0, c.stateRowFive) << c.what;
        EXPECT_EQ(g_Crywolf.StartRowCount, 1) << c.what;
    }
}

TEST_F(CrywolfTest, StartRowsNeedTheExactHourAndMinuteAndCountSundayAsZero)
{
    struct Case
    {
        int dayOfWeek;
        int hour;
        bool due;
    };
    // The fixture's clock: Saturday 2026-12-26 19:59:50; one minute later it is 20:00.
    const Case cases[] = {{6, 20, true}, {-1, 20, true}, {0, 20, false}, {6, -1, false}, {6, 19, false}};
    SetClock(clock_ + 10);
    for (const Case& c : cases)
    {
        CrywolfTimeRow row;
        row.Valid = 1;
        row.DayOfWeek = c.dayOfWeek;
        row.Hour = c.hour;
        row.Minute = 0;
        EXPECT_EQ(g_Crywolf.IsStartTimeDue(row), c.due) << c.dayOfWeek << " " << c.hour;
    }
}

TEST_F(CrywolfTest, ADefendedWarRunsEveryStateAndRewardsItsContractor)
{
    Monster(kAltarIndex, 205, kMap, 110, 110, OBJ_NPC);
    Monster(kStatueIndex, 204, kMap, 120, 100, OBJ_NPC);
    OBJECT_DATA& elf = Elf(110, 110);
    elf.Life = elf.MaxLife = 500;
    Load(kCycles);
    Seconds(14); // 20:00 passes: NOTIFY_1 (2 s), NOTIFY_2 (2 s), then READY
    ASSERT_EQ(g_Crywolf.EventState, CRYWOLF_STATE_READY);

    const uint8_t contract[6] = {0xC1, 6, 0xBD, 0x03, 0, kAltarIndex};
    CGCrywolfAltarContractRecv(contract, sizeof contract, kElf);
    EXPECT_EQ(LastFrame(kElf, 0x03), (std::vector<uint8_t>{0xC1, 8, 0xBD, 0x03, 1, 0, 0, kAltarIndex}));
    Seconds(6);
    EXPECT_EQ(CCrywolfAltar::Altars[0].State, CRYWOLF_ALTAR_VALID);
    EXPECT_EQ(CCrywolfStatue::Shield.Life, 500) << "the statue's shield is the contractor's life";
    Seconds(2);
    EXPECT_EQ(LastFrame(kElf, 0x02)[8], (CRYWOLF_ALTAR_VALID << 4) | 1) << "valid, one contract left";

    Seconds(70);
    EXPECT_EQ(g_Crywolf.EventState, CRYWOLF_STATE_NONE);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {2, 2}, {2, 3}, {2, 4},
                                                       {0, 5}, {0, 5}, {0, 6}, {0, 0}};
    EXPECT_EQ(States(kElf), expected);
    EXPECT_EQ(g_Crywolf.OccupationState, CRYWOLF_OCCUPATION_DEFENDED) << "no Balgass came: the war was won";
    // The contractor's 1000 points reach rank C; the hero list names her in first place with her score.
    EXPECT_EQ(LastFrame(kElf, 0x07), (std::vector<uint8_t>{0xC1, 12, 0xBD, 0x07, 1, 0, 0, 0, 200, 0, 0, 0}));
    std::vector<uint8_t> hero = {0xC1, 25, 0xBD, 0x08, 1, 0, 'B', 'r', 'e', 'n', 'n', 'a', 0, 0, 0, 0, 0,
                                 0xE8, 0x03, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(LastFrame(kElf, 0x08), hero);
    EXPECT_EQ(elf.CrywolfMVPScore, 0) << "ENDCYCLE clears the scores";
}

TEST_F(CrywolfTest, AStartWithoutAContractLosesTheFortressAtOnce)
{
    Monster(kAltarIndex, 205, kMap, 110, 110, OBJ_NPC);
    Elf(100, 100);
    Load(kCycles);
    Seconds(25);
    const std::vector<std::pair<int, int>> states = States(kElf);
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(states[4], (std::pair<int, int>{1, 5})) << "START ends in a lost END";
    EXPECT_EQ(g_Crywolf.OccupationState, CRYWOLF_OCCUPATION_LOST);
    // The lost war gives a tenth of rank D's experience even without a score.
    EXPECT_EQ(LastFrame(kElf, 0x07), (std::vector<uint8_t>{0xC1, 12, 0xBD, 0x07, 0, 0, 0, 0, 10, 0, 0, 0}));
}

TEST_F(CrywolfTest, CycleModeOneStartsAgainWithoutAStartRow)
{
    Load("<CycleSettings><Cycle State=\"1\" Seconds=\"10\" /><Cycle State=\"6\" Seconds=\"1\" /></CycleSettings>", 1);
    g_Crywolf.SetState(CRYWOLF_STATE_ENDCYCLE);
    Seconds(3);
    EXPECT_EQ(g_Crywolf.EventState, CRYWOLF_STATE_NOTIFY_1);
}

TEST_F(CrywolfTest, ContractsFollowTheirTimesAndTheAltarClosesAfterTwoRemovals)
{
    Monster(kAltarIndex, 205, kMap, 110, 110, OBJ_NPC);
    OBJECT_DATA& elf = Elf(110, 110);
    CCrywolfAltar::BindAllAltarNpcs();
    g_Crywolf.EventState = CRYWOLF_STATE_READY;
    ASSERT_EQ(CCrywolfAltar::AttemptContract(kAltarIndex, 205, kElf), 1);
    Advance(3000);
    Place(elf, kMap, 111, 110); // off the altar before the five seconds
    CCrywolfAltar::CheckContractUser(kAltarIndex);
    EXPECT_EQ(CCrywolfAltar::Altars[0].State, CRYWOLF_ALTAR_OPEN);
    Place(elf, kMap, 110, 110);
    EXPECT_EQ(CCrywolfAltar::AttemptContract(kAltarIndex, 205, kElf), 0) << "ten seconds after the removal";
    EXPECT_EQ(NoticesTo(kElf).back(), gLanguage.GetText(246) ? std::string(gLanguage.GetText(246)) : "");
    Advance(10000);
    ASSERT_EQ(CCrywolfAltar::AttemptContract(kAltarIndex, 205, kElf), 1);
    elf.Live = 0;
    CCrywolfAltar::CheckContractUser(kAltarIndex);
    EXPECT_EQ(CCrywolfAltar::Altars[0].State, CRYWOLF_ALTAR_CLOSED) << "two contracts per war";
}

TEST_F(CrywolfTest, TheTimeLeftCarriesTheMinutesOverTwentyFourAndTheMinutes)
{
    User(kElf, "Brenna", kMap, 100, 100);
    g_Crywolf.EventState = CRYWOLF_STATE_START;
    g_Crywolf.StateRows[CRYWOLF_STATE_START].Duration = 90 * 60000 + 30000;
    g_Crywolf.StateRows[CRYWOLF_STATE_START].StartTick = Now();
    g_Crywolf.SendLeftTime(Now());
    EXPECT_EQ(LastFrame(kElf, 0x04), (std::vector<uint8_t>{0xC1, 6, 0xBD, 0x04, 3, 90}));
}

TEST_F(CrywolfTest, TheStoredOccupationIsAskedOnceAndABadValueIsRefused)
{
    Load(kCycles);
    g_Crywolf.SendStateToStorage();
    g_Crywolf.SendStateToStorage();
    ASSERT_EQ(storage_.size(), 3u) << "two syncs and one load request";
    EXPECT_EQ(storage_[0].size(), 44u);
    EXPECT_EQ(storage_[1], (std::vector<uint8_t>{0xC1, 6, 0xB1, 0x00, 0, 0}));

    uint8_t answer[12] = {0xC1, 12, 0xB1, 1};
    answer[8] = 3;
    DGCrywolfInfoLoadRecv(answer, sizeof answer);
    EXPECT_EQ(g_Crywolf.DbLoaded, 0);
    EXPECT_TRUE(Logged("[ Crywolf ] Incorrect DB OccupationState!!!"));
    answer[8] = 1;
    DGCrywolfInfoLoadRecv(answer, sizeof answer);
    EXPECT_EQ(g_Crywolf.OccupationState, CRYWOLF_OCCUPATION_LOST);
    EXPECT_EQ(g_Crywolf.DbLoaded, 1);

    // A reload forgets the stored value and asks for it again.
    Load(kCycles);
    storage_.clear();
    g_Crywolf.SendStateToStorage();
    EXPECT_EQ(storage_.size(), 2u);
}

TEST_F(CrywolfTest, AStoredOccupationThatCouldNotBeReadIsNotTakenNorSavedOverAndIsAskedAgain)
{
    Load(kCycles);
    const auto loadRequests = [&] {
        int n = 0;
        for (const auto& f : storage_)
            n += f.size() == 6 && f[2] == 0xB1 ? 1 : 0;
        return n;
    };
    const auto saves = [&] {
        int n = 0;
        for (const auto& f : storage_)
            n += f.size() == 16 && f[2] == 0xB2 ? 1 : 0;
        return n;
    };
    g_Crywolf.SendStateToStorage();
    ASSERT_EQ(loadRequests(), 1);

    uint8_t unread[12] = {0xC1, 12, 0xB1, 2};
    DGCrywolfInfoLoadRecv(unread, sizeof unread);
    EXPECT_TRUE(Logged("[ Crywolf ] the stored occupation could not be read by the storage service: not loaded"));
    EXPECT_EQ(g_Crywolf.DbLoaded, 0);
    g_Crywolf.SaveStateToStorage();
    EXPECT_EQ(saves(), 0) << "saved over the stored states";

    g_Crywolf.SendStateToStorage();
    ASSERT_EQ(loadRequests(), 2) << "asked again";
    uint8_t read[12] = {0xC1, 12, 0xB1, 1, 3};
    read[8] = CRYWOLF_OCCUPATION_LOST;
    DGCrywolfInfoLoadRecv(read, sizeof read);
    EXPECT_EQ(g_Crywolf.DbLoaded, 1);
    EXPECT_EQ(g_Crywolf.OccupationState, CRYWOLF_OCCUPATION_LOST);
    g_Crywolf.SaveStateToStorage();
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(storage_.back()[12], CRYWOLF_OCCUPATION_LOST) << "the stored occupation kept";
    g_Crywolf.SendStateToStorage();
    EXPECT_EQ(loadRequests(), 2) << "read: not asked again";
}

TEST_F(CrywolfTest, TheSyncRelayFillsTheRecordAndAGroupNoticeIsCutToItsField)
{
    uint8_t relay[40] = {0xC1, 40, 0xB0, 0x01};
    const int32_t values[9] = {4, 0, 1, 1, 7, 50, 90, 80, 0};
    std::memcpy(relay + 4, values, sizeof values);
    DGCrywolfSyncRecv(relay, sizeof relay);
    EXPECT_EQ(g_CrywolfSync.State, 4);
    EXPECT_EQ(g_CrywolfSync.PlusChaosRate, 7);
    EXPECT_EQ(g_CrywolfSync.KundunHPRefillState, 0);
    EXPECT_EQ(g_Crywolf.KundunRefillOff, 1) << "defended with the benefit on and the refill rule off";

    CCrywolfUtil::SendGroupNotice("%s", std::string(200, 'x').c_str());
    ASSERT_EQ(storage_.size(), 1u);
    const std::vector<uint8_t>& frame = storage_[0];
    ASSERT_EQ(frame.size(), 134u);
    EXPECT_EQ(frame[6 + 126], 'x');
    EXPECT_EQ(frame[133], 0) << "the text keeps its terminator";
}
