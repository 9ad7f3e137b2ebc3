// The hunting record (its hooks, the per-second step and the storage answer of the day's record) and the helper
// macro that starts and ends it and charges zen while it runs.
#include "tests/world/protocol/client_messages_fixture.h"
#include "platform/local_time.h"
#include "world/data/moments.h"
#include "world/economy/hunting_record.h"
#include "world/economy/vyr_helper.h"
#include "world/base/language_system.h"
#include "world/objects/map_attribute.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int kUser = 5;
constexpr int kHound = 0;
constexpr int kIgnored = 1;

template <class T> T At(const Bytes& f, size_t at)
{
    T v{};
    std::memcpy(&v, f.data() + at, sizeof(v));
    return v;
}

class HuntingRecordTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        platform::SetTimeForTest(platform::MakeLocalTime(2026, 12, 27, 12));
        saved_ = std::make_unique<CHuntingRecord>(g_HuntingRecord);
        g_HuntingRecord.LoadData(dir_.Write("HuntingRecord.xml",
                                            "<HuntingRecord><MapList><ID Index=\"0\" /><ID Index=\"3\" /></MapList>"
                                            "<MonsterList><ID Index=\"0x1A\" /></MonsterList></HuntingRecord>"));
        Player(kUser, "hunter").Level = 100;
        Monster(kHound).Class = 2;
        Monster(kIgnored).Class = 26;
    }
    void TearDown() override
    {
        g_HuntingRecord = *saved_;
        platform::SetTimeForTest(std::nullopt);
        ClientMessagesTest::TearDown();
    }
    HuntingRecordState& State() { return gObj[kUser].lpUserData->Hunting; }
    const HuntingRecordEntry& Running() const { return gObj[kUser].lpUserData->Hunting.Today[0]; }
    // The storage answer BC 14 of kind 0 for the user: found with that many seconds and kills, or not found.
    void AnswerCurrent(bool found, int seconds = 0, int kills = 0, int rows = -1)
    {
        Bytes f(96);
        f[0] = 0xC2;
        f[2] = 96;
        f[3] = 0xBC;
        f[4] = 0x14;
        const int32_t index = kUser;
        std::memcpy(f.data() + 8, &index, 4);
        f[13] = rows >= 0 ? static_cast<uint8_t>(rows) : found ? 1 : 0;
        f[14] = 0;
        const int32_t year = 2026;
        std::memcpy(f.data() + 16, &year, 4);
        f[20] = 12;
        f[21] = 27;
        std::memcpy(f.data() + 28, &seconds, 4);
        std::memcpy(f.data() + 52, &kills, 4);
        g_HuntingRecord.DGAnsHuntingRecordInfo_Current(f.data(), static_cast<int>(f.size()));
    }

    std::unique_ptr<CHuntingRecord> saved_;
};

TEST_F(HuntingRecordTest, TheListsReadTheirIdsAndLeaveTheRestFree)
{
    EXPECT_TRUE(g_HuntingRecord.IsRecordedMap(3));
    EXPECT_FALSE(g_HuntingRecord.IsRecordedMap(1));
    EXPECT_TRUE(g_HuntingRecord.IsIgnoredMonster(26));
    EXPECT_FALSE(g_HuntingRecord.IsIgnoredMonster(-1)); // the free entries
    EXPECT_EQ(g_HuntingRecord.MapList[2], -1);
}

TEST_F(HuntingRecordTest, HooksCountOnlyWhileTheRecordRunsAndNeverForAnIgnoredClass)
{
    g_HuntingRecord.AddKillCount(kUser, kHound);
    EXPECT_EQ(Running().MapIndex, -1) << "nothing is written before the record runs";

    AnswerCurrent(false);
    ASSERT_EQ(State().Active, 1);
    g_HuntingRecord.AddKillCount(kUser, kHound);
    g_HuntingRecord.AddKillCount(kUser, kIgnored);
    g_HuntingRecord.AddAttackDamage(kUser, kHound, 40);
    g_HuntingRecord.AddAttackDamage(kUser, kHound, 25);
    g_HuntingRecord.AddAttackDamage(kUser, kIgnored, 1000);
    g_HuntingRecord.AddDamageTaken(kUser, kHound, 7);
    g_HuntingRecord.AddElementalDamage(kUser, kHound, 9);
    g_HuntingRecord.AddHealingAmount(kUser, 12);
    g_HuntingRecord.AddHuntingExp(kUser, 2, 300);
    g_HuntingRecord.AddHuntingExp(kUser, 26, 300);

    const HuntingRecordEntry& e = Running();
    EXPECT_EQ((std::vector<int64_t>{e.MapIndex, e.Year, e.Month, e.Day, e.Level}),
              (std::vector<int64_t>{0, 2026, 12, 27, 100}));
    EXPECT_EQ((std::vector<int64_t>{e.MonsterKillCount, e.NormalDamage, e.MaxNormalDamage, e.MinNormalDamage,
                                    e.GetNormalAccrueDamage, e.PentagramDamage, e.HealValue, e.GainExp}),
              (std::vector<int64_t>{1, 65, 40, 25, 7, 9, 12, 300}));
    const HuntingSummary& s = State().Summary;
    EXPECT_EQ((std::vector<int64_t>{s.Kills, s.NormalDamage, s.PentagramDamage, s.Heal, s.Exp}),
              (std::vector<int64_t>{1, 65, 9, 12, 300}));
}

TEST_F(HuntingRecordTest, AmountsPast16BitsCountInFull)
{
    AnswerCurrent(false);
    g_HuntingRecord.AddHuntingExp(kUser, 2, 70000);
    g_HuntingRecord.AddAttackDamage(kUser, kHound, 65536);
    g_HuntingRecord.AddHealingAmount(kUser, 66000);
    EXPECT_EQ(Running().GainExp, 70000);
    EXPECT_EQ(Running().NormalDamage, 65536);
    EXPECT_EQ(Running().HealValue, 66000);
}

TEST_F(HuntingRecordTest, MidnightStartsANewEntryAndClearsTheSummary)
{
    AnswerCurrent(false);
    g_HuntingRecord.AddKillCount(kUser, kHound);
    platform::SetTimeForTest(platform::MakeLocalTime(2026, 12, 28, 0, 0, 5));
    g_HuntingRecord.AddKillCount(kUser, kHound);
    const HuntingRecordEntry& next = State().Today[1];
    EXPECT_EQ((std::vector<int>{next.Day, next.MonsterKillCount, Running().MonsterKillCount, State().Summary.Kills}),
              (std::vector<int>{28, 1, 1, 1}));
}

TEST_F(HuntingRecordTest, TheStoredDayGoesOnAndTheSecondsStopAtADay)
{
    AnswerCurrent(true, 86390, 4);
    ASSERT_EQ(Running().MonsterKillCount, 4);
    g_HuntingRecord.AddKillCount(kUser, kHound);
    EXPECT_EQ(Running().MonsterKillCount, 5) << "the loaded record is the running one";

    Advance(5000);
    g_HuntingRecord.SecondTick(kUser);
    EXPECT_EQ(Running().Second, 86395);
    Advance(2000);
    g_HuntingRecord.SecondTick(kUser);
    EXPECT_EQ(Running().Second, 86400) << "from 86397 the day is full";
    const std::vector<Bytes> summaries = SentTo(kUser, 0xEC, 0x55);
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries.back().size(), 40u);
    EXPECT_EQ(At<int32_t>(summaries.back(), 4), 7);
    EXPECT_EQ(At<int32_t>(summaries.back(), 28), 1) << "the summary counts this log-in's kill only";

    AnswerCurrent(true, 10);
    EXPECT_TRUE(Logged("A: [0xBC][0x14] Packet Error!!"));
}

TEST_F(HuntingRecordTest, ADayTheStorageCouldNotReadIsNotRecordedSoNotSavedOverTheStoredOne)
{
    AnswerCurrent(true, 500, 4, 0xFF);
    EXPECT_EQ(State().Active, 0);
    EXPECT_EQ(Running().MapIndex, -1) << "no day to save";
    EXPECT_TRUE(Logged("[DGAnsHuntingRecordInfo_Current][hunter][hunter] record of the day could not be read by the "
                       "storage service: not loaded"));
    g_HuntingRecord.AddKillCount(kUser, kHound);
    EXPECT_EQ(Running().MapIndex, -1);

    AnswerCurrent(true, 500, 4);
    EXPECT_EQ(State().Active, 1);
    EXPECT_EQ(Running().Second, 500);
}

TEST_F(HuntingRecordTest, TheMacroEndFreesTheRecord)
{
    AnswerCurrent(false);
    g_HuntingRecord.AddKillCount(kUser, kHound);
    g_HuntingRecord.MacroEnd(kUser);
    EXPECT_EQ(State().Active, 0);
    EXPECT_EQ(Running().MapIndex, -1);
    EXPECT_TRUE(Logged("[HuntingRecord][hunter][hunter] : Macro END."));
}

class HelperMacroTest : public HuntingRecordTest
{
protected:
    void SetUp() override
    {
        HuntingRecordTest::SetUp();
        rows_ = gMapAttribute.m_Rows;
        gMapAttribute.m_Rows[0].VyrHelperOn = true;
        gObj[kUser].Money = 9000; // enough for a charge at level 100
    }
    void TearDown() override
    {
        gMapAttribute.m_Rows = rows_;
        HuntingRecordTest::TearDown();
    }
    void StartStop(uint8_t stop)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0xBF, 0x51, stop};
        VYRHelper::CGReqStartStop(frame, sizeof(frame), kUser);
    }
    // The macro starts and the storage finds no record of the day: the record runs.
    void StartMacro()
    {
        StartStop(0);
        AnswerCurrent(false);
    }
    // The head and sub of each frame the user got, in order.
    std::vector<std::pair<int, int>> Heads() const
    {
        std::vector<std::pair<int, int>> out;
        for (const SentFrame& s : sent_)
            if (s.index == kUser && s.frame.size() > 3)
                out.emplace_back(s.frame[2], s.frame[3]);
        return out;
    }
    static Bytes StateFrame(int stage, int state, int zen)
    {
        Bytes f = {0xC1, 0x10, 0xBF, 0x51};
        for (int v : {stage, state, zen})
            for (int i = 0; i < 4; ++i)
                f.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return f;
    }

    std::array<MapAttributeRow, MAX_NUMBER_MAP> rows_{};
};

TEST_F(HelperMacroTest, TheMapSwitchDecidesAndStartAndStopAreTold)
{
    gMapAttribute.m_Rows[0].VyrHelperOn = false;
    StartStop(0);
    EXPECT_EQ(SentTo(kUser, 0xBF, 0x51), std::vector<Bytes>{StateFrame(0, 1, 0)});
    EXPECT_EQ(gObj[kUser].MacroActive, 0);

    gMapAttribute.m_Rows[0].VyrHelperOn = true;
    sent_.clear();
    StartStop(0);
    EXPECT_EQ(gObj[kUser].MacroActive, 1);
    EXPECT_TRUE(Logged("[HuntingRecord - MacroStart][hunter][hunter] : Macro START - Year:2026 / Month:12 / Day:27."));
    StartStop(1);
    EXPECT_EQ(gObj[kUser].MacroActive, 0);
    EXPECT_EQ(SentTo(kUser, 0xBF, 0x51), (std::vector<Bytes>{StateFrame(0, 0, 0), StateFrame(0, 1, 0)}));
}

TEST_F(HelperMacroTest, EveryFifthMinuteChargesFiftyZenALevel)
{
    struct Case
    {
        const char* name;
        int level;
        int money;
        int moneyAfter;
        std::vector<Bytes> states; // after the fifth minute
    };
    const Case cases[] = {
        {"below level 80 nothing runs up", 79, 1000, 1000, {}},
        {"level 100 with too little zen: all of it, state 2", 100, 1000, 0, {StateFrame(5, 2, 5000)}},
        {"level 100 with enough", 100, 9000, 4000, {StateFrame(5, 0, 5000)}},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = gObj[kUser];
        u.Level = static_cast<int16_t>(c.level);
        u.Money = c.money;
        StartStop(0);
        sent_.clear();
        for (int minute = 0; minute < 5; ++minute)
        {
            Advance(60001);
            VYRHelper::MinuteStep(u);
        }
        EXPECT_EQ(u.Money, c.moneyAfter) << c.name;
        EXPECT_EQ(SentTo(kUser, 0xBF, 0x51), c.states) << c.name;
        EXPECT_EQ(u.lpUserData->HelperStage, c.level < 80 ? 0 : 5) << c.name;
    }
}

// In a second of the macro the hunting record counts the time and sends its summary, then the helper counts its
// minute and, every fifth, charges zen and tells the user his zen and its state.
TEST_F(HelperMacroTest, TheHuntingRecordCountsItsSecondBeforeTheHelperChargesItsMinute)
{
    OBJECT_DATA& u = gObj[kUser];
    StartMacro();
    ASSERT_EQ(u.lpUserData->Hunting.Active, 1);
    sent_.clear();
    for (int minute = 0; minute < 5; ++minute)
    {
        Advance(60001);
        gMomentMacroSecond.Raise(u, kUser);
    }
    const std::pair<int, int> summary{0xEC, 0x55};
    const std::pair<int, int> money{0x22, 0xFE};
    const std::pair<int, int> helperState{0xBF, 0x51};
    EXPECT_EQ(Heads(),
              (std::vector<std::pair<int, int>>{summary, summary, summary, summary, summary, money, helperState}));
    EXPECT_EQ(u.lpUserData->Hunting.Today[0].Second, 300);
    EXPECT_EQ(u.lpUserData->HelperStage, 5);
    EXPECT_EQ(u.Money, 4000);
}
} // namespace
