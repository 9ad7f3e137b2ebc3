// The gens storage of the extended service on a database of its own: registration, secession,
// faction records, kill lists, reward checks and the ranking with its monthly reward flags.
#include "platform/local_time.h"
#include "quorin_db_fixture.h"
#include "support/temp_dir.h"

#include <string>

namespace
{
const char* kRewards = R"(<?xml version="1.0"?>
<GensSystem>
    <RewardSettings StartDay="10" EndDay="20" MinRankToGainReward="2" />
    <RankingSettings>
        <Gens Class="1" ReqContributePoint="0" RankingPosition="1" RewardItemCat="14" RewardItemIndex="5" RewardItemCount="3" />
        <Gens Class="2" ReqContributePoint="0" RankingPosition="3" RewardItemCat="14" RewardItemIndex="6" RewardItemCount="1" />
        <Gens Class="3" RankingPosition="5" />
        <Gens Class="9" ReqContributePoint="1000" />
        <Gens Class="10" ReqContributePoint="600" />
        <Gens Class="11" ReqContributePoint="300" />
        <Gens Class="12" ReqContributePoint="200" />
        <Gens Class="13" ReqContributePoint="100" />
        <Gens Class="14" ReqContributePoint="10" />
        <Gens Class="15" ReqContributePoint="1" />
    </RankingSettings>
</GensSystem>
)";

struct Gens : QuorinDb
{
    TempDir dir;
    void BeforeStart() override
    {
        platform::SetTimeForTest(platform::MakeLocalTime(2026, 5, 15, 12));
        settings.GensRankingPath = dir.Write("GensSystem.ini", kRewards);
    }
    void TearDown() override
    {
        platform::SetTimeForTest(std::nullopt);
        QuorinDb::TearDown();
    }
    GensSystem_EDS& gens() { return protocol->Gens(); }
    static Bytes Sub(uint8_t sub, int size)
    {
        Bytes f = C1Frame(0xF8, size);
        f[3] = sub;
        return f;
    }
    Bytes Ask(const Bytes& f, uint8_t answerSub)
    {
        peers.Clear();
        Dispatch(f);
        for (const auto& s : peers.SentTo(0))
            if (s.bytes.size() > 3 && s.bytes[2] == 0xF8 && s.bytes[3] == answerSub)
                return s.bytes;
        return {};
    }
    Bytes Join(const std::string& name, uint8_t influence)
    {
        Bytes f = Sub(0x03, 34);
        PutText(f, 15, name);
        f[26] = influence;
        f[32] = 0x01;
        f[33] = 0x02;
        return Ask(f, 0x04);
    }
    Bytes Info(const std::string& name)
    {
        Bytes f = Sub(0x01, 17);
        PutText(f, 4, name);
        f[15] = 0x03;
        f[16] = 0x04;
        return Ask(f, 0x02);
    }
    Bytes RewardCheck(const std::string& name, int32_t influence)
    {
        Bytes f = Sub(0x0C, 24);
        PutText(f, 4, name);
        PutLe<uint16_t>(f, 16, 5);
        PutLe<uint16_t>(f, 18, 6);
        PutLe<int32_t>(f, 20, influence);
        return Ask(f, 0x0D);
    }
};
}

TEST_F(Gens, TheClassFollowsPointsBelowClassNineAndThePositionAbove)
{
    struct Case
    {
        int points, position, cls;
    } cases[] = {{5, 1, 0},     {10, 1, 14},   {99, 1, 14},   {100, 1, 13},  {250, 1, 12},  {600, 1, 10},
                 {999, 9, 10},  {1000, 1, 1},  {1000, 2, 2},  {1000, 3, 2},  {5000, 4, 3},
                 {5000, 5, 3},  {5000, 6, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(gens().ClassOf(c.points, c.position), c.cls) << c.points << " at " << c.position;
    EXPECT_TRUE(log.Has("Wrong Gens Class in"));
    EXPECT_EQ(gens().Reward(1).RewardItemCount, 3);
    EXPECT_EQ(gens().StartDay(), 10);
    EXPECT_TRUE(gens().LoadRewardFile(settings.GensRankingPath));
    EXPECT_FALSE(gens().LoadRewardFile(dir.File("missing.ini")));
    EXPECT_TRUE(log.Has("[ GensRanking ] - File load error : File Name Error"));
    EXPECT_EQ(gens().Reward(1).RewardItemCount, 0);
}

TEST_F(Gens, MembersJoinLeaveAndWaitBeforeJoiningAgain)
{
    Bytes joined = Join("Halvard", 1);
    EXPECT_EQ(joined, (Bytes{0xC1, 8, 0xF8, 0x04, 0, 1, 0x01, 0x02}));
    EXPECT_EQ(Join("Halvard", 2)[4], 1);
    EXPECT_EQ(gens().RankOf(1, "Halvard"), 0);

    Bytes info = Info("Halvard");
    ASSERT_EQ(info.size(), 28u);
    EXPECT_EQ(info[4], 1);
    EXPECT_EQ(GetLe<uint16_t>(info, 6), 3);
    EXPECT_EQ(GetLe<uint16_t>(info, 8), 4);
    EXPECT_EQ(GetLe<int32_t>(info, 16), 0);
    EXPECT_EQ(GetLe<int32_t>(info, 20), 14);
    Bytes none = Info("Nobody");
    EXPECT_EQ(GetLe<int32_t>(none, 16), 1);
    EXPECT_EQ(GetLe<int32_t>(none, 24), 0);

    Bytes leave = Sub(0x05, 22);
    PutText(leave, 4, "Halvard");
    leave[20] = 7;
    leave[21] = 8;
    EXPECT_EQ(Ask(leave, 0x06), (Bytes{0xC1, 7, 0xF8, 0x06, 0, 7, 8}));
    EXPECT_EQ(Ask(leave, 0x06)[4], 1);
    EXPECT_EQ(Join("Halvard", 2)[4], 2);
    EXPECT_EQ(GetLe<int32_t>(Info("Halvard"), 16), 1);
}

TEST_F(Gens, AMembershipThatCannotBeReadIsAnsweredAsUnreadNeverAsNoRecord)
{
    ASSERT_EQ(Join("Halvard", 1)[4], 0);
    Sql("ALTER FUNCTION vyronline.Zolt_GensLoad RENAME TO Zolt_GensLoad_gone");
    const Bytes unread = Info("Halvard");
    Sql("ALTER FUNCTION vyronline.Zolt_GensLoad_gone RENAME TO Zolt_GensLoad");
    ASSERT_EQ(unread.size(), 28u);
    EXPECT_EQ(GetLe<int32_t>(unread, 16), 2) << "unread, not \"no record\" (1)";
    EXPECT_EQ(GetLe<uint16_t>(unread, 6), 3) << "whose it is";
    EXPECT_EQ(GetLe<uint16_t>(unread, 8), 4);
    EXPECT_TRUE(log.Has("[Gens System] [Halvard] membership could not be read: answered as unread"));

    const Bytes read = Info("Halvard");
    EXPECT_EQ(read[4], 1);
    EXPECT_EQ(GetLe<int32_t>(read, 16), 0) << "read once mended";
    EXPECT_EQ(GetLe<int32_t>(Info("Nobody"), 16), 1) << "no record is still no record";
    EXPECT_EQ(Sql("SELECT Influence FROM vyronline.Zolt_Gens WHERE Name = 'Halvard'"), "1");
}

TEST_F(Gens, TheRankingNumbersEachFactionByPointsAndFlagsTheMonthsRewards)
{
    Sql("INSERT INTO vyronline.Zolt_Gens (Name, Influence, Points, Class, Rank) VALUES "
        "('Aldo', 1, 5000, 0, 0), ('Bran', 1, 5000, 0, 0), ('Cato', 1, 1200, 0, 0), ('Dain', 1, 5, 0, 0), "
        "('Eryk', 2, 700, 0, 0)");
    Sql("UPDATE vyronline.ValdorInfo SET GensRankingMonth = 4 WHERE Number = 0");
    gens().GetGensRankingMonth();
    gens().MakeGensRanking();
    EXPECT_EQ(Sql("SELECT string_agg(Name || ':' || Rank || ':' || Class || ':' || Reward, ' ' ORDER BY Name) FROM "
                  "vyronline.Zolt_Gens"),
              "Aldo:1:1:1 Bran:2:2:1 Cato:3:2:0 Dain:4:0:0 Eryk:1:10:0");
    EXPECT_EQ(Sql("SELECT GensRankingMonth FROM vyronline.ValdorInfo WHERE Number = 0"), "5");
    EXPECT_EQ(gens().RankOf(2, "Eryk"), 1);
    EXPECT_EQ(GetLe<int32_t>(Info("Bran"), 24), 2);
    EXPECT_TRUE(log.Has("[Gens System] [DAVOZOR] [Aldo] Reward available [RANK:1]"));

    // The month is passed already: no flag is written again.
    Sql("UPDATE vyronline.Zolt_Gens SET Reward = 0");
    gens().MakeGensRanking();
    EXPECT_EQ(Sql("SELECT sum(Reward) FROM vyronline.Zolt_Gens"), "0");

    // The first ranking of a month before the reward days stores the month and no flag.
    platform::SetTimeForTest(platform::MakeLocalTime(2026, 6, 2, 12));
    gens().MakeGensRanking();
    EXPECT_EQ(Sql("SELECT GensRankingMonth FROM vyronline.ValdorInfo WHERE Number = 0"), "6");
    EXPECT_EQ(Sql("SELECT sum(Reward) FROM vyronline.Zolt_Gens"), "0");

    // The window's refresh runs off its thread.
    EXPECT_TRUE(gens().MakeGensRankingInBackground(true, "System Administrator", false));
    gens().WaitForRanking();
    EXPECT_TRUE(log.Has("[Gens System] Processing Ranking refresh (Manual, by: System Administrator)"));
    EXPECT_EQ(log.Count("[Gens System] Ranking Making [END]"), 5);
}

TEST_F(Gens, RewardsAreCheckedByFactionDayAndFlag)
{
    Join("Halvard", 1);
    EXPECT_EQ(GetLe<int32_t>(RewardCheck("Halvard", 0), 4), 6);
    Bytes check = RewardCheck("Halvard", 1);
    ASSERT_EQ(check.size(), 20u);
    EXPECT_EQ(GetLe<int32_t>(check, 4), 2); // no reward flag
    EXPECT_EQ(GetLe<int32_t>(check, 8), 1);
    EXPECT_EQ(GetLe<int32_t>(check, 12), 14);
    EXPECT_EQ(Slice(check, 16, 2), (Bytes{5, 6}));
    Sql("UPDATE vyronline.Zolt_Gens SET Reward = 1, Class = 2");
    check = RewardCheck("Halvard", 1);
    EXPECT_EQ(GetLe<int32_t>(check, 4), 0);
    EXPECT_EQ(GetLe<int32_t>(check, 12), 2);
    Bytes taken = Sub(0x0E, 15);
    PutText(taken, 4, "Halvard");
    Dispatch(taken);
    EXPECT_EQ(GetLe<int32_t>(RewardCheck("Halvard", 1), 4), 4);

    Bytes day = Sub(0x13, 6);
    day[4] = 1;
    day[5] = 2;
    EXPECT_EQ(Ask(day, 0x14), (Bytes{0xC1, 12, 0xF8, 0x14, 1, 2, 0, 0, 1, 0, 0, 0}));
    platform::SetTimeForTest(platform::MakeLocalTime(2026, 5, 21, 12));
    EXPECT_EQ(GetLe<int32_t>(Ask(day, 0x14), 8), 0);
    EXPECT_EQ(GetLe<int32_t>(RewardCheck("Halvard", 1), 4), 1);
    EXPECT_EQ(Ask(Sub(0x0F, 4), 0x10), (Bytes{0xC1, 12, 0xF8, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Gens, KillListsAreSavedWholeAndReadBack)
{
    Bytes save = Sub(0x08, 176);
    PutText(save, 15, "Halvard");
    for (int i = 0; i < 10; ++i)
    {
        PutText(save, 26 + 11 * static_cast<size_t>(i), "victim" + std::to_string(i));
        PutLe<int32_t>(save, 136 + 4 * static_cast<size_t>(i), i + 1);
    }
    Dispatch(save);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_GensAbuse"), "10");
    // A shorter list replaces it; an empty name ends the list.
    save[26 + 11 * 3] = 0;
    Dispatch(save);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_GensAbuse"), "3");

    Bytes ask = Sub(0x09, 17);
    PutText(ask, 4, "Halvard");
    ask[15] = 9;
    ask[16] = 10;
    Bytes list = Ask(ask, 0x0A);
    ASSERT_EQ(list.size(), 176u);
    EXPECT_EQ(GetText(list, 4, 11), "Halvard");
    EXPECT_EQ(GetText(list, 15, 11), "victim0");
    EXPECT_EQ(GetText(list, 15 + 22, 11), "victim2");
    EXPECT_EQ(Slice(list, 15 + 33, 11), Bytes(11, 0));
    EXPECT_EQ(Slice(list, 132, 2), (Bytes{9, 10}));
    EXPECT_EQ(GetLe<int32_t>(list, 136 + 8), 3);
    EXPECT_EQ(GetLe<int32_t>(list, 136 + 12), 0);
}

// A list that cannot be read is marked so, never answered as an empty one the next save would store.
TEST_F(Gens, AKillListThatCannotBeReadIsAnsweredAsAFailure)
{
    Bytes ask = Sub(0x09, 17);
    PutText(ask, 4, "Halvard");
    Sql("ALTER FUNCTION vyronline.Zolt_GensAbuseLoad RENAME TO Zolt_GensAbuseLoad_gone");
    Bytes failed = Ask(ask, 0x0A);
    Sql("ALTER FUNCTION vyronline.Zolt_GensAbuseLoad_gone RENAME TO Zolt_GensAbuseLoad");
    ASSERT_EQ(failed.size(), 176u);
    EXPECT_EQ(failed[125], 1) << "marked as failed";
    Bytes read = Ask(ask, 0x0A);
    ASSERT_EQ(read.size(), 176u);
    EXPECT_EQ(read[125], 0);
}

TEST(GensRewardFile, TheSampleFileGivesEveryClassWithFallingPointsAndRisingPositions)
{
    FakePeers peers;
    QuorinPeers servers(peers);
    KsSettings settings;
    GensSystem_EDS gens(servers, settings);
    LogCapture log;
    ASSERT_TRUE(gens.LoadRewardFile(SourceDir() + "/data/Data/Character/GensSystem.ini"));
    EXPECT_FALSE(log.Has("error"));
    for (int cls = 1; cls <= GensSystem_EDS::kClasses; ++cls)
        EXPECT_EQ(gens.Reward(cls).Class, cls);
    for (int cls = 2; cls <= 8; ++cls)
        EXPECT_GT(gens.Reward(cls).RankingPosition, gens.Reward(cls - 1).RankingPosition);
    for (int cls = 10; cls <= 14; ++cls)
        EXPECT_LT(gens.Reward(cls).ReqContributePoint, gens.Reward(cls - 1).ReqContributePoint);
    EXPECT_LE(gens.StartDay(), gens.EndDay());
}

// The gens saves a world server kept while its link was away, sent after another world server loaded the
// character: refused. The storage service that recorded the load may run in another process; the database is what
// both services share.
TEST_F(Gens, TheSavesOfACharacterAnotherWorldServerLoadedSinceAreRefused)
{
    ASSERT_EQ(Join("Aldric", 1)[4], 0);
    FakePeers storagePeers{4};
    KsSettings storageSettings;
    storageSettings.User = db->User();
    storageSettings.Pass = db->Password();
    storageSettings.LinkKey = kTestLinkKey;
    KsSqlTables tables;
    CItemSerial serials;
    CKestrinProtocol storage(storagePeers, storageSettings, tables, serials);
    for (int step : {KS_CONN_CHARACTER, KS_CONN_ACCOUNT, KS_CONN_OPTION_DATA})
        ASSERT_EQ(storage.OpenConnection(step), 1);
    storagePeers.Add(0, ST_KESTRIN);
    storagePeers.At(0).registered = false;
    const Bytes registration = KsRegistration(2);
    storage.ProtocolCore(0, 0x00, registration.data(), static_cast<int>(registration.size()));
    Bytes load = C1Frame(0x06, 28);
    PutText(load, 3, "test1");
    PutText(load, 14, "Aldric");
    storage.ProtocolCore(0, 0x06, load.data(), static_cast<int>(load.size()));
    ASSERT_EQ(GetLe<uint8_t>(storagePeers.Last(0x06), 4), 1);

    Bytes points = Sub(0x07, 24);
    PutText(points, 4, "Aldric");
    PutLe<uint32_t>(points, 16, 77);
    Bytes kills = Sub(0x08, 176);
    PutText(kills, 15, "Aldric");
    PutText(kills, 26, "Brenna");
    PutLe<int32_t>(kills, 136, 2);
    for (const Bytes* save : {&points, &kills})
        Dispatch(*save, 0); // code 1
    EXPECT_EQ(Sql("SELECT Points FROM vyronline.Zolt_Gens WHERE Name = 'Aldric'"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_GensAbuse WHERE Name = 'Aldric'"), "0");
    EXPECT_TRUE(log.Has("[Gens System] Valdor(1) save 0x07 of character [Aldric] refused: Valdor(2) loaded it since"));
    EXPECT_TRUE(log.Has("[Gens System] Valdor(1) save 0x08 of character [Aldric] refused: Valdor(2) loaded it since"));

    for (const Bytes* save : {&points, &kills})
        Dispatch(*save, 1); // code 2, which holds the character
    EXPECT_EQ(Sql("SELECT Points FROM vyronline.Zolt_Gens WHERE Name = 'Aldric'"), "77");
    EXPECT_EQ(Sql("SELECT KillName || ' ' || KillCount FROM vyronline.Zolt_GensAbuse WHERE Name = 'Aldric'"),
              "Brenna 2");
}
