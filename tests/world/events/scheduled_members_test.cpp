// The members of the scheduled-event frame on a set clock: the bonus-rate windows, the experience event's
// countdown, waves and states, the custom drops' notices and fireworks, the wandering merchant's gamble and
// the worm trainer's lock boxes.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/world/bonus_event.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/moss_merchant.h"
#include "world/events/world/worm_trainer.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"

namespace
{
// ---- bonus-rate windows ----------------------------------------------------------------------------------------

class BonusEventTest : public ScheduledEventTest
{
protected:
    void LoadWindows(const std::string& rows, const char* notice = "1")
    {
        ASSERT_TRUE(bonus_.Load(Write("BonusEvent.xml", std::string("<BonusEvent Enable=\"1\" DisplayNotice=\"") +
                                                            notice + "\">" + rows + "</BonusEvent>")));
    }
    static std::string Window(int day, int start, int end, const char* exp, const char* master = "0.5")
    {
        return "<Event DayOfWeek=\"" + std::to_string(day) + "\" StartHour=\"" + std::to_string(start) +
               "\" EndHour=\"" + std::to_string(end) + "\" ExpMultiplier=\"" + exp + "\" MasterExpMultiplier=\"" +
               master + "\" ItemDropBonus=\"10\" ExcDropBonus=\"5\" />";
    }
    CBonusEvent bonus_; // no thread: the test runs its passes
};

TEST_F(BonusEventTest, TheFirstWindowInForceGivesTheMultipliers)
{
    // Saturday (6) 19:59:50.
    struct Case
    {
        const char* name;
        std::string rows;
        float exp;
    };
    const Case cases[] = {
        {"today's window", Window(6, 18, 22, "2.5"), 2.5f},
        {"every day, all day", Window(-1, 0, 24, "1.5"), 1.5f},
        {"another day", Window(0, 18, 22, "2.5"), 0.0f},
        {"ended at 19", Window(6, 18, 19, "2.5"), 0.0f},
        {"begins at 20", Window(6, 20, 22, "2.5"), 0.0f},
        {"two rows for the same hours: the first", Window(6, 18, 22, "2") + Window(6, 18, 22, "3"), 2.0f},
        {"a start of -1 never matches", Window(6, -1, 22, "2"), 0.0f},
        {"an end of -1 always does", Window(6, 18, -1, "2"), 2.0f},
        {"a start after its end never applies", Window(6, 21, 18, "2"), 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadWindows(c.rows);
        bonus_.Tick();
        EXPECT_FLOAT_EQ(bonus_.GetExpMultiplier(), c.exp);
        EXPECT_FLOAT_EQ(bonus_.GetMasterExpMultiplier(), c.exp == 0.0f ? 0.0f : 0.5f);
    }
}

TEST_F(BonusEventTest, EachNewWindowIsAnnouncedOnceAndAnEndIsSilent)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    LoadWindows(Window(6, 18, 20, "1") + Window(6, 20, 22, "3"));
    bonus_.Tick();
    bonus_.Tick();
    // Two hours long, 19:59: one minute left.
    ASSERT_EQ(FramesTo(player.m_Index, 0xC1, 0x0D),
              std::vector<std::vector<uint8_t>>{NoticeBytes("Bonus for 2 hour(s), 1 minute(s) left.")});
    EXPECT_TRUE(Logged("[Bonus Event] Started Event (AddExp:1.000000) (AddMLExp:0.500000) (AddDrop:10.000000) "
                       "(AddExcDrop:5.000000)"));
    SetClock(clock_ + 10); // 20:00:00: the next window takes over and is announced
    bonus_.Tick();
    EXPECT_FLOAT_EQ(bonus_.GetExpMultiplier(), 3.0f);
    EXPECT_EQ(NoticesTo(player.m_Index).back(), "Bonus for 2 hour(s), 120 minute(s) left.");
    SetClock(clock_ + 2 * 3600);
    bonus_.Tick();
    EXPECT_FLOAT_EQ(bonus_.GetExpMultiplier(), 0.0f);
    EXPECT_EQ(NoticesTo(player.m_Index).size(), 2u);
}

TEST_F(BonusEventTest, TheNoticeTextIsFilledAsDataNotUsedAsAFormat)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    Write("Texts.xml", "<Language><Message><Msg ID=\"600\" Text=\"%n %d%% %d %p\" /></Message></Language>");
    gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
    LoadWindows(Window(6, 18, 22, "1"));
    bonus_.Tick();
    EXPECT_EQ(NoticesTo(player.m_Index), std::vector<std::string>{"%n 4% 121 %p"});
}

TEST_F(BonusEventTest, AFailedLoadKeepsTheWindowsAndNoNoticeWithoutDisplayNotice)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    LoadWindows(Window(6, 18, 22, "2"), "0");
    EXPECT_FALSE(bonus_.Load(files_.File("missing.xml")));
    bonus_.Tick();
    EXPECT_FLOAT_EQ(bonus_.GetExpMultiplier(), 2.0f);
    EXPECT_TRUE(NoticesTo(player.m_Index).empty());
}

// ---- experience event ------------------------------------------------------------------------------------------

class ExpEventTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(3, "Boar"));
        Switch(EVENT_SWITCH_EXP_EVENT, 1);
        g_ExpEvent = CExpEvent();
    }
    void TearDown() override
    {
        g_ExpEvent.ClearMonsters();
        g_ExpEvent = CExpEvent();
        ScheduledEventTest::TearDown();
    }
    // Starts at 20:05:00, five minutes of countdown, two minutes of play and one of clean-up.
    void Load(const std::string& sets, const std::string& extra = "")
    {
        g_ExpEvent.LoadData(Write(
            "ExpEvent.xml",
            "<ExpEvent Enable=\"1\" ToOpen=\"5\" PlayDuration=\"2\" ToClose=\"1\" AfterCloseTime=\"1\" ExpBonus=\"10\">"
            "<Schedule>" + TimeRow("Start", 20, 5, 0) + "</Schedule><Group>" + sets + "</Group>"
            "<Spawn><Info Index=\"1\" Group=\"1\" SpawnMinute=\"0\" /><Info Index=\"1\" Group=\"2\" SpawnMinute=\"1\" />"
            "<Info Index=\"1\" Group=\"2\" SpawnMinute=\"1\" /></Spawn>"
            "<Monster><Spawn Index=\"1\" Group=\"1\" MobID=\"2\" X=\"120\" Y=\"121\" ElementType=\"3\" ElementDef=\"7\" "
            "Amount=\"2\" /><Spawn Index=\"1\" Group=\"2\" MobID=\"3\" X=\"122\" Y=\"123\" />" + extra +
            "</Monster></ExpEvent>"));
        g_ExpEvent.Init();
    }
    int EventMonsters() const
    {
        int n = 0;
        for (int i = 0; i < kMonsters; ++i)
            n += gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == 40 && gObj[i].Attribute == 62 ? 1 : 0;
        return n;
    }
};

TEST_F(ExpEventTest, CountdownStartWavesEndAndCleanUpFollowTheClock)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    Load(R"(<Info Index="1" Rate="100" />)");
    ASSERT_EQ(g_ExpEvent.State, EXP_EVENT_EMPTY);
    EXPECT_EQ(g_ExpEvent.SecondsLeft, 310);
    Seconds(g_ExpEvent, 310);
    const std::vector<std::string> countdown = {
        "[EXP EVENT] will start in 5 minute(s)", "[EXP EVENT] will start in 4 minute(s)",
        "[EXP EVENT] will start in 3 minute(s)", "[EXP EVENT] will start in 2 minute(s)",
        "[EXP EVENT] will start in 1 minute(s)", "[EXP EVENT] Started"};
    EXPECT_EQ(NoticesTo(player.m_Index), countdown);
    ASSERT_EQ(g_ExpEvent.State, EXP_EVENT_START);
    EXPECT_EQ(g_ExpEvent.ChosenSet, 1);
    Seconds(g_ExpEvent, 1); // the wave of minute 0: two hounds on one cell with the row's element
    ASSERT_EQ(EventMonsters(), 2);
    for (int i = 0; i < kMonsters; ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Attribute == 62)
        {
            EXPECT_EQ(gObj[i].Class, 2);
            EXPECT_EQ(gObj[i].X, 120);
            EXPECT_EQ(gObj[i].ElementNumber, 3);
            EXPECT_EQ(gObj[i].ElementValues[ELEMENT_DEFENSE], 7);
        }
    Seconds(g_ExpEvent, 60); // minute 1: the second wave once, though two rows name it
    EXPECT_EQ(EventMonsters(), 3);
    EXPECT_EQ(g_ExpEvent.CurrentWave, 3);
    Seconds(g_ExpEvent, 59);
    EXPECT_EQ(g_ExpEvent.State, EXP_EVENT_CLEAN);
    EXPECT_EQ(NoticesTo(player.m_Index).back(), "[EXP EVENT] Ended.");
    EXPECT_EQ(EventMonsters(), 3) << "the monsters stay for the clean-up time";
    Seconds(g_ExpEvent, 60);
    EXPECT_EQ(g_ExpEvent.State, EXP_EVENT_EMPTY);
    EXPECT_EQ(EventMonsters(), 0);
    EXPECT_EQ(g_ExpEvent.TargetTime, platform::MakeLocalTime(2026, 12, 27, 20, 5, 0));
}

TEST_F(ExpEventTest, ASetListWithNothingToDrawRunsWithoutWavesInsteadOfLooping)
{
    const std::time_t start = clock_;
    for (const char* sets : {"", R"(<Info Index="1" Rate="0" />)", R"(<Info Index="0" Rate="100" />)"})
    {
        SCOPED_TRACE(sets);
        SetClock(start);
        Load(sets);
        Seconds(g_ExpEvent, 311);
        EXPECT_EQ(g_ExpEvent.State, EXP_EVENT_START);
        EXPECT_EQ(g_ExpEvent.ChosenSet, 0);
        EXPECT_EQ(EventMonsters(), 0);
        EXPECT_TRUE(Logged("[Exp Event] no monster set has a positive Rate"));
    }
}

TEST_F(ExpEventTest, OffWithoutTheSwitchAndAReloadStopsARunWithItsMonsters)
{
    Load(R"(<Info Index="1" Rate="100" />)");
    Seconds(g_ExpEvent, 311);
    ASSERT_EQ(EventMonsters(), 2);
    g_ExpEvent.Init();
    EXPECT_EQ(g_ExpEvent.State, EXP_EVENT_EMPTY);
    EXPECT_EQ(EventMonsters(), 0);
    Switch(EVENT_SWITCH_EXP_EVENT, 0);
    g_ExpEvent.Init();
    EXPECT_EQ(g_ExpEvent.State, EXP_EVENT_BLANK);
    EXPECT_EQ(g_ExpEvent.Enable, 0);
}

// ---- custom event drops ----------------------------------------------------------------------------------------

class CustomDropTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_CUSTOM_EVENT_DROP, 1);
        g_CustomEventDrop = CCustomEventDrop();
    }
    void TearDown() override
    {
        g_CustomEventDrop = CCustomEventDrop();
        ScheduledEventTest::TearDown();
    }
    void Load(const std::string& message1, const std::string& rules)
    {
        g_CustomEventDrop.LoadData(Write(
            "CustomEventDrop.xml", "<CustomEventDrop Enable=\"1\"><Text Message1=\"" + message1 +
                                       "\" Message2=\"%s begins\" Message3=\"%s ends\" /><Schedule>"
                                       "<Time Index=\"0\" Year=\"-1\" Month=\"-1\" Day=\"-1\" DayOfWeek=\"-1\" "
                                       "Hour=\"20\" Minute=\"2\" Second=\"0\" /></Schedule><Rule>" + rules +
                                       "</Rule></CustomEventDrop>"));
        g_CustomEventDrop.Init();
    }
};

TEST_F(CustomDropTest, TheFileTextsTakeTheNameAndMinutesAsTextNeverAsAFormat)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    Load("%s in %d minute(s) %n%s%x",
         R"(<Info Index="0" Name="Rain" Map="0" X="130" Y="130" Range="1" AlarmTime="3" EventTime="1" />)"
         R"(<Info Index="12" Name="Nowhere" />)");
    EXPECT_TRUE(Logged("[CustomEventDrop] Rule row with Index 12 left out"));
    Seconds(g_CustomEventDrop, 130 + 60);
    EXPECT_EQ(NoticesTo(player.m_Index),
              (std::vector<std::string>{"Rain in 3 minute(s) %n%s%x", "Rain in 2 minute(s) %n%s%x",
                                        "Rain in 1 minute(s) %n%s%x", "Rain begins", "Rain ends"}));
}

// A rule's map is the delivery code of its drops: a map past 116 would give the items to a player (200 is the
// pentagram refinement's code), so such a rule is logged at loading and drops nothing.
TEST_F(CustomDropTest, ARuleOnAMapPast116DropsNothing)
{
    User(kFirstUser, "Aldric", 0, 130, 130);
    const uint8_t wasLoaded = ItemAttribute[0].Loaded;
    ItemAttribute[0].Loaded = 1; // an item the drops can ask for
    std::vector<uint16_t> destinations;
    SetItemCreateObserverForTest([&](const ItemSerialRequest& r) { destinations.push_back(r.destination); });
    std::string schedule;
    for (const char* rule : {"0", "1"})
        schedule += std::string("<Time Index=\"") + rule +
                    "\" Year=\"-1\" Month=\"-1\" Day=\"-1\" DayOfWeek=\"-1\" Hour=\"20\" Minute=\"2\" Second=\"0\" />";
    g_CustomEventDrop.LoadData(Write(
        "CustomEventDrop.xml",
        "<CustomEventDrop Enable=\"1\"><Schedule>" + schedule + "</Schedule><Rule>"
        R"(<Info Index="0" Name="Rain" Map="0" X="130" Y="130" Range="1" EventTime="1" />)"
        R"(<Info Index="1" Name="Elsewhere" Map="200" X="130" Y="130" Range="1" EventTime="1" />)"
        "</Rule><Drop>"
        R"(<Item Index="0" ItemIndex="0" DropCount="1" /><Item Index="1" ItemIndex="0" DropCount="1" />)"
        "</Drop></CustomEventDrop>"));
    g_CustomEventDrop.Init();
    EXPECT_TRUE(Logged("[CustomEventDrop] Rule 1 has map 200: maps are 0-116, it drops nothing"));
    Seconds(g_CustomEventDrop, 130 + 5);
    SetItemCreateObserverForTest({});
    ItemAttribute[0].Loaded = wasLoaded;
    EXPECT_EQ(destinations, std::vector<uint16_t>{0}) << "the rule on map 0 only";
}

TEST_F(CustomDropTest, FireworksReachTenCellsAndCellsAroundStayInRange)
{
    const OBJECT_DATA& near = User(kFirstUser, "Near", 0, 140, 120);
    const OBJECT_DATA& far = User(kFirstUser + 1, "Far", 0, 141, 130);
    g_CustomEventDrop.SendFireworks(0, 130, 130);
    EXPECT_EQ(FramesTo(near.m_Index, 0xC1, 0xF3),
              (std::vector<std::vector<uint8_t>>{{0xC1, 0x07, 0xF3, 0x40, 0x00, 130, 130}}));
    EXPECT_TRUE(FramesTo(far.m_Index, 0xC1, 0xF3).empty());
    for (int i = 0; i < 100; ++i)
    {
        int x = 130, y = 130;
        ASSERT_EQ(g_CustomEventDrop.GetRandomCellAround(0, x, y, 0, 0), 1);
        EXPECT_LE(std::abs(x - 130), 1);
        EXPECT_LE(std::abs(y - 130), 1);
    }
}

// ---- wandering merchant ----------------------------------------------------------------------------------------

class MossMerchantTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        g_MossMerchant = CMossMerchant();
    }
    void TearDown() override
    {
        g_MossMerchant = CMossMerchant();
        ScheduledEventTest::TearDown();
    }
    std::vector<std::vector<uint8_t>> Answers(int index) { return FramesTo(index, 0xC1, 0x32); }
    const std::vector<uint8_t> failed_ = {0xC1, 0x10, 0x32, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

TEST_F(MossMerchantTest, RowsThatCannotBeDrawnAreLeftOutAtLoading)
{
    g_MossMerchant.LoadItemData(Write(
        "MossMerchantItem.xml",
        "<MossMerchant><Item>"
        R"(<Info Cat="0" Index="0" Group="0" MinLvl="0" MaxLvl="9" MethodExc="1" MinExc="2" MaxExc="2" GambleRate="1" />)"
        R"(<Info Cat="0" Index="1" Group="0" MinLvl="5" MaxLvl="4" GambleRate="1" />)"
        R"(<Info Cat="0" Index="2" Group="0" MethodExc="1" MinExc="1" MaxExc="7" GambleRate="1" />)"
        R"(<Info Cat="40" Index="0" Group="0" GambleRate="1" />)"
        R"(<Info Cat="0" Index="3" Group="0" MethodExc="4" GambleRate="1" />)"
        R"(<Info Cat="0" Index="4" Group="0" GambleRate="1" />)"
        "</Item></MossMerchant>"));
    ASSERT_EQ(g_MossMerchant.Items.size(), 1u) << "three refused, the reading ends at the bad MethodExc";
    EXPECT_EQ(g_MossMerchant.Items[0].Code, 0);
    EXPECT_EQ(LoggedCount("[MossMerchant Item] row"), 3);
    EXPECT_EQ(g_MossMerchant.ExcellentPool.Total(), 100);
}

TEST_F(MossMerchantTest, PurchasesAreRefusedWhileClosedOnOtherSlotsAndWithoutMoney)
{
    OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    player.Money = 999;
    g_MossMerchant.PriceItem = 1000;
    g_MossMerchant.LoadItemData(Write("MossMerchantItem.xml", "<MossMerchant><Item>"
                                                              R"(<Info Cat="0" Index="0" Group="0" GambleRate="1" />)"
                                                              "</Item></MossMerchant>"));
    EXPECT_EQ(g_MossMerchant.BuyGambleItem(player.m_Index, 0), 0) << "closed";
    EXPECT_TRUE(Sent().empty());
    g_MossMerchant.State = 2;
    EXPECT_EQ(g_MossMerchant.BuyGambleItem(player.m_Index, 0), 0);
    EXPECT_EQ(Answers(player.m_Index), std::vector<std::vector<uint8_t>>{failed_});
    EXPECT_EQ(NoticesTo(player.m_Index), std::vector<std::string>{"A gamble costs 1000 zen."});
    EXPECT_EQ(player.Money, 999);
    player.Money = 1000;
    ClearSent();
    EXPECT_EQ(g_MossMerchant.BuyGambleItem(player.m_Index, 1), 0) << "slot 1 gambles in no group";
    EXPECT_TRUE(Sent().empty());
    // Enough money, but an item the item table does not know, or no storage link to create it: nothing is taken.
    const uint8_t wasLoaded = ItemAttribute[0].Loaded;
    for (const uint8_t loaded : {0, 1})
    {
        SCOPED_TRACE(loaded);
        ClearSent();
        ItemAttribute[0].Loaded = loaded;
        EXPECT_EQ(g_MossMerchant.BuyGambleItem(player.m_Index, 0), 0);
        EXPECT_EQ(Answers(player.m_Index), std::vector<std::vector<uint8_t>>{failed_});
        EXPECT_EQ(player.Money, 1000);
    }
    EXPECT_TRUE(Logged("gamble refused: the item is not in the item table"));
    EXPECT_TRUE(Logged("gamble refused: the storage service is not connected"));
    ItemAttribute[0].Loaded = wasLoaded;
}

// ---- worm trainer ----------------------------------------------------------------------------------------------

TEST_F(ScheduledEventTest, WormTrainerLockBoxesIncludeTheirBounds)
{
    Switch(EVENT_SWITCH_WORM_TRAINER, 1);
    CWormTrainer worm;
    worm.LoadData(Write("WormTrainer.xml",
                        "<WormTrainer Enable=\"1\"><Monster>"
                        R"(<Spawn MobID="3" MapNumber="1" MobX="100" MobY="100" LockX="95" LockY="96" LockX2="105" LockY2="106" />)"
                        "</Monster></WormTrainer>"));
    EXPECT_EQ(worm.Duration, 30) << "EventTime absent";
    struct Case
    {
        int cls, map, x, y;
        bool locked;
    };
    const Case cases[] = {{3, 1, 105, 106, true},  {3, 1, 95, 96, true},   {3, 1, 106, 106, false},
                          {3, 1, 105, 107, false}, {4, 1, 100, 100, false}, {3, 2, 100, 100, false}};
    for (const Case& c : cases)
        EXPECT_EQ(worm.IsProtectedMonster(c.cls, c.map, c.x, c.y), c.locked) << c.cls << " " << c.x << "," << c.y;
}
}

// ---- Core Magriffi ---------------------------------------------------------------------------------------------

namespace
{
class CoreMagriffiTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(716, "Magriffi") + MonsterRow(717, "Real") + MonsterRow(718, "Fake"));
        g_CoreMagriffi = CCoreMagriffi();
        g_CoreMagriffi.SpawnBoss();
        boss_ = g_CoreMagriffi.ObjectIndex;
    }
    void TearDown() override
    {
        g_CoreMagriffi.ClearBoss();
        g_CoreMagriffi = CCoreMagriffi();
        ScheduledEventTest::TearDown();
    }
    int boss_ = -1;
};

TEST_F(CoreMagriffiTest, LowLifeHidesTheBossBehindTwoIllusionsAndTheFakeOnesDeathBringsItBack)
{
    ASSERT_GE(boss_, 0);
    OBJECT_DATA& boss = gObj[boss_];
    boss.Life = boss.MaxLife * 0.2;
    g_CoreMagriffi.BossAttack(boss_, -1);
    ASSERT_EQ(g_CoreMagriffi.Summoning, 1);
    const int real = g_CoreMagriffi.RealIllusion;
    const int fake = g_CoreMagriffi.FakeIllusion;
    ASSERT_GE(real, 0);
    ASSERT_GE(fake, 0);
    EXPECT_EQ(gObj[real].Class, 717);
    EXPECT_EQ(gObj[fake].Class, 718);
    EXPECT_EQ(gObj[real].Attribute, 60);
    EXPECT_LE(std::abs(gObj[real].X - boss.X), 1);
    // While hidden the boss does nothing, and a second summon is refused while the pair is up.
    g_CoreMagriffi.BossAttack(boss_, -1);
    EXPECT_EQ(g_CoreMagriffi.RealIllusion, real);
    EXPECT_EQ(g_CoreMagriffi.SummonIllusion(boss_), 2);

    gObj[fake].X = 131;
    gObj[fake].Y = 129;
    g_CoreMagriffi.IllusionMonsterDie(&gObj[fake]);
    EXPECT_EQ(g_CoreMagriffi.Summoning, 0);
    EXPECT_EQ(g_CoreMagriffi.RealIllusion, -1);
    EXPECT_EQ(g_CoreMagriffi.FakeIllusion, -1);
    EXPECT_EQ(boss.X, 131);
    EXPECT_EQ(boss.Y, 129);
    EXPECT_EQ(gObj[real].Live, 0);
    // A second death of a released illusion changes nothing but its own respawn delay.
    g_CoreMagriffi.IllusionMonsterDie(&gObj[real]);
    EXPECT_TRUE(Logged("[COREMAGRIFFI][ERROR] Core Magriffi boss index is invalid. (-1)"));
    EXPECT_EQ(boss.X, 131);
}

TEST_F(CoreMagriffiTest, AnIllusionClassTheMonsterListLacksLeavesNoHalfBuiltIllusion)
{
    ASSERT_GE(boss_, 0);
    LoadMonsters(MonsterRow(716, "Magriffi") + MonsterRow(717, "Real"));
    EXPECT_EQ(g_CoreMagriffi.SummonIllusion(boss_), 3);
    EXPECT_EQ(g_CoreMagriffi.Summoning, 0);
    EXPECT_EQ(g_CoreMagriffi.RealIllusion, -1);
    EXPECT_EQ(g_CoreMagriffi.FakeIllusion, -1);
    for (int i = 0; i < kMonsters; ++i)
        EXPECT_TRUE(i == boss_ || gObj[i].Connected == PLAYER_EMPTY) << i;
}

TEST_F(CoreMagriffiTest, TheBossDeathEndsTheRunWithoutTheEndNoticeAndTakesTheIllusions)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 0, 130, 130);
    Switch(EVENT_SWITCH_CORE_MAGRIFFI, 1);
    g_CoreMagriffi.Enable = 1;
    g_CoreMagriffi.Schedule = {{-1, -1, -1, -1, 21, 0, 0}};
    g_CoreMagriffi.State = 2;
    gObj[boss_].Life = gObj[boss_].MaxLife * 0.1;
    g_CoreMagriffi.BossAttack(boss_, -1);
    const int real = g_CoreMagriffi.RealIllusion;
    ASSERT_GE(real, 0);
    g_CoreMagriffi.BossKilled(boss_);
    g_CoreMagriffi.BossDie(boss_);
    EXPECT_EQ(g_CoreMagriffi.State, 1);
    EXPECT_EQ(g_CoreMagriffi.ObjectIndex, -1);
    EXPECT_NE(gObj[real].Connected, PLAYER_PLAYING);
    EXPECT_EQ(g_CoreMagriffi.TargetTime, platform::MakeLocalTime(2026, 12, 26, 21, 0, 0));
    EXPECT_TRUE(NoticesTo(player.m_Index).empty());
}
}
