// The guild registry and the guild messages of the extended service on a database of its own:
// what each request answers, to whom, and what the Guild and GuildMember tables hold afterwards.
#include "quorin_db_fixture.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{
struct Guilds : QuorinDb
{
    // A guild made by its master on world server 1; returns its number.
    int32_t Create(const std::string& guild, const std::string& master, int slot = 0)
    {
        peers.Clear();
        Dispatch(GuildCreate(guild, master), slot);
        Bytes ans = LastTo(slot, 0x30);
        EXPECT_EQ(ans.size(), 68u);
        EXPECT_EQ(ans[3], 1) << guild;
        return ans.size() == 68 ? GetLe<int32_t>(ans, 8) : -1;
    }
    void Join(const std::string& guild, const std::string& member)
    {
        peers.Clear();
        Dispatch(GuildMemberAdd(guild, member));
        ASSERT_EQ(LastTo(0, 0x32)[3], 1) << member;
    }
};
}

TEST_F(Guilds, CreationIsRefusedToTheAskerAloneForEveryBadName)
{
    struct Case
    {
        const char* guild;
        const char* master;
        uint8_t result;
    } cases[] = {
        {"Abc", "Halvard", 2},   {"Wolves", "Al", 2},  {"Red Oak", "Halvard", 4},
        {"Oak'n", "Halvard", 5}, {"Oak%", "Halvard", 5},
    };
    for (const Case& c : cases)
    {
        peers.Clear();
        Dispatch(GuildCreate(c.guild, c.master));
        Bytes ans = LastTo(0, 0x30);
        ASSERT_EQ(ans.size(), 68u) << c.guild;
        EXPECT_EQ(ans[3], c.result) << c.guild;
        EXPECT_EQ(ans[4], 1) << c.guild;
        EXPECT_TRUE(peers.SentTo(1).empty()) << c.guild;
    }
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Guild"), "0");
}

TEST_F(Guilds, ACreatedGuildIsStoredAndEveryWorldServerLearnsItAndItsMaster)
{
    peers.Clear();
    Dispatch(GuildCreate("Wolves", "Halvard", 0x0102, 2, 9));
    Bytes mine = LastTo(0, 0x30), theirs = LastTo(1, 0x30);
    ASSERT_EQ(mine.size(), 68u);
    int32_t number = GetLe<int32_t>(mine, 8);
    EXPECT_EQ(Sql("SELECT Number FROM vyronline.Guild WHERE G_Name = 'Wolves'"), std::to_string(number));
    EXPECT_EQ(mine[3], 1);
    EXPECT_EQ(mine[4], 1);
    EXPECT_EQ(theirs[4], 0);
    EXPECT_EQ(Slice(mine, 12, 2), (Bytes{0x01, 0x02}));
    EXPECT_EQ(GetText(mine, 14, 11), "Halvard");
    EXPECT_EQ(GetText(mine, 25, 9), "Wolves");
    EXPECT_EQ(Slice(mine, 34, 32), Pattern(32, 9));
    EXPECT_EQ(Slice(mine, 66, 2), (Bytes{0, 0}));
    EXPECT_EQ(Sql("SELECT encode(G_Mark, 'hex') || ' ' || G_Type FROM vyronline.Guild"),
              [] {
                  std::string hex;
                  for (uint8_t b : Pattern(32, 9))
                  {
                      char two[3];
                      std::snprintf(two, sizeof two, "%02x", b);
                      hex += two;
                  }
                  return hex + " 2";
              }());
    EXPECT_EQ(Sql("SELECT G_Name || ' ' || G_Status FROM vyronline.GuildMember WHERE Name = 'Halvard'"),
              "Wolves 128");

    // The member list (36) once to every world server, then the member information (35) to all.
    for (int slot : {0, 1})
    {
        auto lists = Frames(slot, 0x36);
        ASSERT_EQ(lists.size(), 1u) << slot;
        const Bytes& l = lists[0];
        ASSERT_EQ(l.size(), 88u + 14u);
        EXPECT_EQ(GetLe<int32_t>(l, 4), number);
        EXPECT_EQ(GetText(l, 8, 9), "Wolves");
        EXPECT_EQ(GetText(l, 17, 11), "Halvard");
        EXPECT_EQ(l[64], 2);
        EXPECT_EQ(GetLe<int32_t>(l, 72), 0);
        EXPECT_EQ(Slice(l, 76, 9), Bytes(9, 0));
        EXPECT_EQ(l[85], 1);
        EXPECT_EQ(GetText(l, 88, 11), "Halvard");
        EXPECT_EQ(l[99], 128);
        EXPECT_EQ(GetLe<uint16_t>(l, 100), 255); // the list goes out before he is marked playing
        Bytes info = LastTo(slot, 0x35);
        ASSERT_EQ(info.size(), 28u);
        EXPECT_EQ(GetText(info, 3, 9), "Wolves");
        EXPECT_EQ(GetText(info, 12, 11), "Halvard");
        EXPECT_EQ(info[23], 128);
        EXPECT_EQ(info[24], 2);
        EXPECT_EQ(GetLe<uint16_t>(info, 26), 1);
    }
    // The asker alone gets the union and the rival lists.
    EXPECT_EQ(Frames(0, 0xE7).size(), 2u);
    EXPECT_TRUE(Frames(1, 0xE7).empty());

    // The name is taken now, and the master is in a guild.
    peers.Clear();
    Dispatch(GuildCreate("Wolves", "Brannoc"));
    EXPECT_EQ(LastTo(0, 0x30)[3], 0);
    Dispatch(GuildCreate("Ravens", "Halvard"));
    EXPECT_EQ(LastTo(0, 0x30)[3], 3);
    EXPECT_TRUE(peers.SentTo(1).empty());
}

TEST_F(Guilds, MembersJoinAndLeaveOnEveryWorldServerAndTheTablesFollow)
{
    Create("Wolves", "Halvard");
    peers.Clear();
    Dispatch(GuildMemberAdd("Wolves", "Brannoc", 0x0A0B), 1);
    for (int slot : {0, 1})
    {
        Bytes ans = LastTo(slot, 0x32);
        ASSERT_EQ(ans.size(), 30u);
        EXPECT_EQ(ans[3], 1);
        EXPECT_EQ(ans[4], slot == 1 ? 1 : 0);
        EXPECT_EQ(Slice(ans, 5, 2), (Bytes{0x0A, 0x0B}));
        EXPECT_EQ(GetText(ans, 7, 9), "Wolves");
        EXPECT_EQ(GetText(ans, 16, 11), "Brannoc");
        EXPECT_EQ(GetLe<uint16_t>(ans, 28), 2);
    }
    EXPECT_EQ(Sql("SELECT G_Name FROM vyronline.GuildMember WHERE Name = 'Brannoc'"), "Wolves");
    EXPECT_EQ(GetLe<uint16_t>(LastTo(0, 0x35), 26), 2); // the new member plays on server 2

    // A member of any guild is refused to the asker alone; so are short names.
    for (auto [guild, member, result] : {std::tuple{"Wolves", "Brannoc", 4}, std::tuple{"Wol", "Cadell", 0},
                                         std::tuple{"Wolves", "Cad", 0}})
    {
        peers.Clear();
        Dispatch(GuildMemberAdd(guild, member));
        EXPECT_EQ(LastTo(0, 0x32)[3], result) << member;
        EXPECT_TRUE(peers.SentTo(1).empty()) << member;
    }

    // 39 carries the member's object index where the friend system knows him, -1 elsewhere.
    peers.Clear();
    Dispatch(GuildMemberAdd("Wolves", "Cadell", 0, false));
    Bytes plain = LastTo(1, 0x39);
    ASSERT_EQ(plain.size(), 30u);
    EXPECT_EQ(GetText(plain, 5, 9), "Wolves");
    EXPECT_EQ(GetText(plain, 14, 11), "Cadell");
    EXPECT_EQ(GetLe<int16_t>(plain, 28), -1);
    Dispatch(FriendEnter("Dunmore", 321, 1));
    Dispatch(GuildMemberAdd("Wolves", "Dunmore", 0, false));
    EXPECT_EQ(GetLe<int16_t>(LastTo(1, 0x39), 28), 321);

    // Withdrawal: removed everywhere.
    peers.Clear();
    Dispatch(GuildNameAndMember(0x33, "Wolves", "Brannoc"));
    EXPECT_EQ(LastTo(0, 0x33)[3], 1);
    EXPECT_EQ(LastTo(1, 0x33)[3], 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.GuildMember WHERE Name = 'Brannoc'"), "0");
    // A row the registry does not know is still deleted, and every world server hears 3.
    Sql("INSERT INTO vyronline.GuildMember (Name, G_Name) VALUES ('Eskild', 'Wolves')");
    peers.Clear();
    Dispatch(GuildNameAndMember(0x33, "Wolves", "Eskild"));
    EXPECT_EQ(LastTo(0, 0x33)[3], 3);
    EXPECT_EQ(LastTo(1, 0x33)[3], 3);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.GuildMember WHERE Name = 'Eskild'"), "0");
}

TEST_F(Guilds, TheMemberListGoesOutOncePerWorldServerLogIn)
{
    Create("Wolves", "Halvard");
    Join("Wolves", "Brannoc");
    peers.Clear();
    Dispatch(GuildMemberInfo("Brannoc", 0x0102));
    Dispatch(GuildMemberInfo("Halvard", 0x0103));
    EXPECT_TRUE(Frames(0, 0x36).empty()); // sent when the guild was made
    EXPECT_EQ(Frames(0, 0x35).size(), 2u);
    LogIn(2, 3);
    peers.Clear();
    Dispatch(GuildMemberInfo("Brannoc", 0x0102));
    Dispatch(GuildMemberInfo("Brannoc", 0x0102));
    EXPECT_EQ(Frames(2, 0x36).size(), 1u);
    Bytes info = LastTo(1, 0x35);
    EXPECT_EQ(GetText(info, 12, 11), "Brannoc");
    // Nobody without guild row, and no guild in memory for a row: nothing is answered.
    peers.Clear();
    Dispatch(GuildMemberInfo("Nobody", 1));
    Sql("INSERT INTO vyronline.GuildMember (Name, G_Name) VALUES ('Eskild', 'Ghosts')");
    Dispatch(GuildMemberInfo("Eskild", 1));
    EXPECT_TRUE(peers.All().empty());
    EXPECT_TRUE(log.Has("[Send Guild Member Info] No info returned from DB."));
    EXPECT_TRUE(log.Has("[Send Guild Member Info] error: Guild [Ghosts] not found."));
}

TEST_F(Guilds, ScoresAndNoticesAreRelayedOnlyAfterTheDatabaseTookThem)
{
    Create("Wolves", "Halvard");
    peers.Clear();
    Bytes score = C1Frame(0x37, 16);
    PutText(score, 3, "Wolves");
    PutLe<int32_t>(score, 12, 4200);
    Dispatch(score);
    EXPECT_EQ(LastTo(0, 0x37), score);
    EXPECT_EQ(LastTo(1, 0x37), score);
    EXPECT_EQ(Sql("SELECT G_Score FROM vyronline.Guild"), "4200");
    // A longer frame is relayed as what was read, with its own size: the receivers stay in step.
    Bytes longer = C1Frame(0x37, 40);
    PutText(longer, 3, "Wolves");
    PutLe<int32_t>(longer, 12, 4300);
    std::fill(longer.begin() + 16, longer.end(), 0xC1);
    peers.Clear();
    Dispatch(longer);
    Bytes relayed(longer.begin(), longer.begin() + 16);
    relayed[1] = 16;
    EXPECT_EQ(LastTo(1, 0x37), relayed);
    // A guild the registry lacks is no success.
    PutText(score, 3, "Ghost");
    peers.Clear();
    Dispatch(score);
    EXPECT_TRUE(peers.All().empty());

    Bytes notice = C1Frame(0x38, 140);
    PutText(notice, 3, "Wolves");
    PutText(notice, 12, "Hunt at dawn");
    peers.Clear();
    Dispatch(notice);
    EXPECT_EQ(LastTo(1, 0x38), notice);
    EXPECT_EQ(Sql("SELECT length(G_Notice) || ' ' || convert_from(rtrim(G_Notice, '\\x00'::bytea), 'UTF8') FROM "
                  "vyronline.Guild"),
              "128 Hunt at dawn");
    // A world server's frame with a 90-byte text field is stored and relayed the same way.
    Bytes shorter = C1Frame(0x38, 102);
    PutText(shorter, 3, "Wolves");
    PutText(shorter, 12, "Rest until noon");
    peers.Clear();
    Dispatch(shorter);
    EXPECT_EQ(LastTo(1, 0x38), shorter);
    EXPECT_EQ(Sql("SELECT length(G_Notice) || ' ' || convert_from(rtrim(G_Notice, '\\x00'::bytea), 'UTF8') FROM "
                  "vyronline.Guild"),
              "128 Rest until noon");
    PutText(notice, 12, "100% ready");
    peers.Clear();
    Dispatch(notice);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(Sql("SELECT position('\\x25'::bytea in G_Notice) FROM vyronline.Guild"), "0");
}

TEST_F(Guilds, StatusAndTypeAnswerTheAskerAndOnSuccessTheOthers)
{
    Create("Wolves", "Halvard");
    Join("Wolves", "Brannoc");
    Bytes status = C1Frame(0xE1, 28);
    PutLe<uint16_t>(status, 4, 77);
    status[6] = 1;
    status[7] = 64;
    PutText(status, 8, "Wolves");
    PutText(status, 17, "Brannoc");
    peers.Clear();
    Dispatch(status);
    Bytes mine = LastTo(0, 0xE1);
    ASSERT_EQ(mine.size(), 30u);
    EXPECT_EQ(mine[3], 1);
    EXPECT_EQ(GetLe<uint16_t>(mine, 4), 77);
    EXPECT_EQ(mine[6], 1);
    EXPECT_EQ(mine[7], 1);
    EXPECT_EQ(mine[8], 64);
    EXPECT_EQ(GetText(mine, 18, 11), "Brannoc");
    EXPECT_EQ(LastTo(1, 0xE1)[3], 0);
    EXPECT_EQ(Sql("SELECT G_Status FROM vyronline.GuildMember WHERE Name = 'Brannoc'"), "64");
    PutText(status, 17, "Nobody\0\0\0\0");
    peers.Clear();
    Dispatch(status);
    EXPECT_EQ(LastTo(0, 0xE1)[7], 0);
    EXPECT_TRUE(peers.SentTo(1).empty());

    Bytes type = C1Frame(0xE2, 16);
    PutLe<uint16_t>(type, 4, 78);
    type[6] = 3;
    PutText(type, 7, "Wolves");
    peers.Clear();
    Dispatch(type);
    Bytes t = LastTo(0, 0xE2);
    ASSERT_EQ(t.size(), 18u);
    EXPECT_EQ(t[3], 1);
    EXPECT_EQ(t[6], 3);
    EXPECT_EQ(t[7], 1);
    EXPECT_EQ(GetText(t, 8, 9), "Wolves");
    EXPECT_EQ(LastTo(1, 0xE2)[3], 0);
    EXPECT_EQ(Sql("SELECT G_Type FROM vyronline.Guild"), "3");
}

TEST_F(Guilds, PeriodBuffsReachEveryMemberOfAKnownGuild)
{
    Create("Wolves", "Halvard");
    Join("Wolves", "Brannoc");
    Bytes buff = C1Frame(0x53, 32);
    buff[3] = 0x01;
    PutText(buff, 4, "Wolves");
    PutLe<uint16_t>(buff, 14, 140);
    buff[16] = 5;
    buff[17] = 6;
    PutLe<int32_t>(buff, 20, 3600);
    PutLe<int64_t>(buff, 24, 1800000000);
    Dispatch(buff);
    EXPECT_EQ(Sql("SELECT string_agg(Name || ':' || BuffIndex || ':' || ExpireDate, ' ' ORDER BY Name) FROM "
                  "vyronline.PeriodBuffInfo"),
              "Brannoc:140:1800000000 Halvard:140:1800000000");
    PutText(buff, 4, "Ghosts");
    Dispatch(buff);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PeriodBuffInfo"), "2");

    int32_t number = std::stoi(Sql("SELECT Number FROM vyronline.Guild"));
    Bytes del = C1Frame(0x53, 8);
    del[3] = 0x02;
    del[4] = 1;
    PutLe<uint16_t>(del, 6, static_cast<uint16_t>(number));
    Dispatch(del);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PeriodBuffInfo"), "0");
    // A count beyond the frame is refused.
    del[4] = 3;
    Dispatch(del);
    EXPECT_TRUE(log.Has("error-L2"));
}

TEST_F(Guilds, FramesFromAPeerThatIsNoWorldServerChangeNothing)
{
    peers.Add(5, ST_EXKESTRIN);
    Dispatch(GuildCreate("Wolves", "Halvard"), 5);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Guild"), "0");
    EXPECT_TRUE(log.Has("[Quorin] Head 0x30 from slot 5 dropped"));
}

namespace
{
// Guilds in the database before the service starts: one with 85 member rows, a union and a rivalry.
struct LoadedGuilds : QuorinDb
{
    void BeforeStart() override
    {
        Sql("INSERT INTO vyronline.Guild (Number, G_Name, G_Master, G_Score, G_Type, G_Union, G_Rival) VALUES "
            "(7, 'Wolves', 'Halvard', 50, 1, 7, 9), (8, 'Bears', 'Brannoc', 0, 0, 7, 0), "
            "(9, 'Ravens', 'Cadell', 0, 0, 0, 7)");
        Sql("INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Halvard', 'Wolves', 128), "
            "('Brannoc', 'Bears', 128), ('Cadell', 'Ravens', 128)");
        Sql("INSERT INTO vyronline.GuildMember (Name, G_Name) SELECT 'm' || lpad(i::text, 3, '0'), 'Wolves' FROM "
            "generate_series(1, 84) i");
    }
};
}

TEST_F(LoadedGuilds, StartUpLoadsGuildsMembersUnionsAndRivals)
{
    EXPECT_TRUE(log.Has("[VyrOnlineDB] GuildData Loaded in"));
    EXPECT_EQ(protocol->Registry().Count(), 3u);
    KsGuildInfo* wolves = protocol->Registry().FindGuildByNumber(7);
    ASSERT_NE(wolves, nullptr);
    EXPECT_EQ(wolves->Members.size(), 80u);
    EXPECT_EQ(wolves->TotalScore, 50);
    EXPECT_EQ(*protocol->Registry().RelationShip(7), (std::vector<int32_t>{7, 8}));

    Dispatch(GuildMemberInfo("m001", 0x0001));
    Bytes list = LastTo(1, 0x36);
    ASSERT_EQ(list.size(), 88u + 14u * 80u);
    EXPECT_EQ(list[85], 80);
    EXPECT_EQ(GetLe<int32_t>(list, 68), 7);
    EXPECT_EQ(GetLe<int32_t>(list, 72), 9);
    EXPECT_EQ(GetText(list, 76, 9), "Ravens");
    // The union list names the union; the rival list holds the rival's union.
    auto lists = Frames(0, 0xE7);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].size(), 420u);
    EXPECT_EQ(lists[0][5], 1);
    EXPECT_EQ(lists[0][6], 2);
    EXPECT_EQ(GetText(lists[0], 7, 9), "Wolves");
    EXPECT_EQ(GetLe<int32_t>(lists[0], 20), 7);
    EXPECT_EQ(GetLe<int32_t>(lists[0], 24), 8);
    EXPECT_EQ(lists[1][5], 2);
    EXPECT_EQ(lists[1][6], 1);
    EXPECT_EQ(GetLe<int32_t>(lists[1], 20), 9);
}

TEST_F(LoadedGuilds, DestroyingKeepsUnionsWholeAndNeedsTheGuildsOwnMaster)
{
    // A union master cannot be ended; its rivalry is broken all the same.
    peers.Clear();
    Dispatch(GuildNameAndMember(0x31, "Wolves", "Halvard"));
    EXPECT_EQ(LastTo(0, 0x31)[3], 3);
    EXPECT_EQ(LastTo(1, 0x31)[3], 3);
    EXPECT_EQ(Sql("SELECT G_Rival FROM vyronline.Guild WHERE Number IN (7, 9) ORDER BY Number"), "0\n0");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Guild"), "3");

    // Only the guild's own master may end it.
    peers.Clear();
    Dispatch(GuildNameAndMember(0x31, "Bears", "Cadell"));
    EXPECT_EQ(LastTo(0, 0x31)[3], 3);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Guild WHERE G_Name = 'Bears'"), "1");

    // A guild registered for the castle siege stays.
    Sql("INSERT INTO vyronline.SiegeGuildList VALUES ('Ravens')");
    peers.Clear();
    Dispatch(GuildNameAndMember(0x31, "Ravens", "Cadell"));
    EXPECT_EQ(LastTo(0, 0x31)[3], 3);

    // A union member leaves the union first, then ends.
    peers.Clear();
    Dispatch(GuildNameAndMember(0x31, "Bears", "Brannoc"));
    Bytes ans = LastTo(1, 0x31);
    ASSERT_EQ(ans.size(), 27u);
    EXPECT_EQ(ans[3], 4);
    EXPECT_EQ(ans[4], 0);
    EXPECT_EQ(GetText(ans, 7, 9), "Bears");
    EXPECT_EQ(GetText(ans, 16, 11), "Brannoc");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Guild WHERE G_Name = 'Bears'"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.GuildMember WHERE G_Name = 'Bears'"), "0");
    EXPECT_EQ(Sql("SELECT G_Union FROM vyronline.Guild WHERE Number = 7"), "0");
    EXPECT_EQ(protocol->Registry().FindGuild("Bears"), nullptr);
    EXPECT_FALSE(Frames(0, 0xE8).empty()); // the union dissolved
}

// A status change whose UPDATE waits on the database (here: a row another session holds) leaves the registry free
// for the window timer and the storage queue meanwhile.
TEST_F(Guilds, AStatusChangeWaitingOnTheDatabaseLeavesTheRegistryFree)
{
    Create("Wolves", "Halvard");
    Join("Wolves", "Brann");
    // Other sessions only: the asking query's own text matches what it looks for.
    const std::string others = "datname = '" + db->Name() + "' AND pid <> pg_backend_pid() AND ";
    auto waitFor = [&](const std::string& where) {
        for (int i = 0; i < 200; ++i)
        {
            if (Sql("SELECT count(*) FROM pg_stat_activity WHERE " + others + where) != "0")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    // The holder keeps the row until it is cancelled, so a slow machine cannot end the wait before it is seen.
    std::thread holder([this] {
        Sql("BEGIN; SELECT Name FROM vyronline.GuildMember WHERE Name = 'Brann' FOR UPDATE; SELECT pg_sleep(60); COMMIT;");
    });
    ASSERT_TRUE(waitFor("query LIKE '%pg_sleep(60)%' AND state = 'active'"));
    std::atomic<int> result{-1};
    std::thread update([&] { result = protocol->UpdateGuildMemberStatus("Wolves", "Brann", 32); });
    const bool waiting = waitFor("wait_event_type = 'Lock' AND query ILIKE '%g_status%'");
    const bool free = protocol->Registry().Lock().TryLock();
    if (free)
        protocol->Registry().Lock().Unlock();
    Sql("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE " + others + "query LIKE '%pg_sleep(60)%'");
    update.join();
    holder.join();
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(free);
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(Sql("SELECT G_Status FROM vyronline.GuildMember WHERE Name = 'Brann'"), "32");
    EXPECT_EQ(protocol->Registry().FindMember("Wolves", "Brann")->Status, 32);
}
