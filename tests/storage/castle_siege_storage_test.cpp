// The castle's lists and single statements on a real database: a union list that meets a guild without rows
// answers 0 with what it gathered, the siege guild list is stored whole or not at all, and a statement that
// cannot run answers 0, never a number a world could take for a done change.
#include "ks_storage_fixture.h"

#include <string>
#include <vector>

namespace
{
constexpr uint16_t kGroup = 3;

struct CastleSiegeStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_CASTLE_SIEGE});
        Sql("DELETE FROM vyronline.Guild WHERE G_Name IN ('Alpha', 'Beta', 'Gamma') OR G_Name LIKE 'U%'");
        Sql("INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('Alpha', 'Ma'), ('Beta', 'Mb'), ('Gamma', 'Mc')");
        Sql("UPDATE vyronline.Guild SET G_Union = (SELECT Number FROM vyronline.Guild WHERE G_Name = 'Alpha') "
            "WHERE G_Name IN ('Alpha', 'Beta')");
        Sql("DELETE FROM vyronline.VyrCastle_SIEGE_GUILDLIST");
    }
    // 0x86: group at 4, count at 8, entries of a guild name (8) and an id value from 12.
    Bytes UnionList(const std::vector<std::string>& guilds)
    {
        Bytes f = C2Frame(0x86, static_cast<int>(12 + 12 * guilds.size()));
        PutLe<uint16_t>(f, 4, kGroup);
        PutLe<int32_t>(f, 8, static_cast<int32_t>(guilds.size()));
        for (size_t i = 0; i < guilds.size(); ++i)
        {
            PutText(f, 12 + 12 * i, guilds[i]);
            PutLe<int32_t>(f, 12 + 12 * i + 8, static_cast<int32_t>(100 + i));
        }
        return Ask(f, 0x86);
    }
    static std::vector<std::string> Rows(const Bytes& a)
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < GetLe<int32_t>(a, 12); ++i)
            rows.push_back(GetText(a, 16 + 12 * i, 8) + "/" + std::to_string(GetLe<int32_t>(a, 16 + 12 * i + 8)));
        return rows;
    }
    // 0x87: group at 4, count at 6, entries of a guild name (8), id, involved flag and score from 10.
    int32_t SaveGuilds(const std::vector<std::string>& guilds)
    {
        Bytes f = C2Frame(0x87, static_cast<int>(10 + 20 * guilds.size()));
        PutLe<uint16_t>(f, 4, kGroup);
        PutLe<int32_t>(f, 6, static_cast<int32_t>(guilds.size()));
        for (size_t i = 0; i < guilds.size(); ++i)
        {
            PutText(f, 10 + 20 * i, guilds[i]);
            PutLe<int32_t>(f, 10 + 20 * i + 8, static_cast<int32_t>(i + 1));
            PutLe<int32_t>(f, 10 + 20 * i + 12, 1);
        }
        const Bytes a = Ask(f, 0x87);
        EXPECT_EQ(a.size(), 12u);
        return a.size() == 12 ? GetLe<int32_t>(a, 4) : -99;
    }
    std::string StoredGuilds()
    {
        return Sql("SELECT coalesce(string_agg(GUILD_NAME, ' ' ORDER BY GUILD_ID), '') FROM "
                   "vyronline.VyrCastle_SIEGE_GUILDLIST WHERE MAP_SVR_GROUP = " + std::to_string(kGroup));
    }
};
}

TEST_F(CastleSiegeStorage, AUnionListEndsWithResultZeroAtTheFirstGuildWithoutRows)
{
    const struct
    {
        std::vector<std::string> guilds;
        int32_t result;
        std::vector<std::string> rows;
    } cases[] = {
        {{"Alpha", "Gamma"}, 1, {"Alpha/100", "Beta/100", "Gamma/101"}},
        {{"Alpha", "Ghost", "Gamma"}, 0, {"Alpha/100", "Beta/100"}},
        {{"Ghost"}, 0, {}},
        {{}, 1, {}},
    };
    for (const auto& c : cases)
    {
        const Bytes a = UnionList(c.guilds);
        ASSERT_GE(a.size(), 16u);
        EXPECT_EQ(GetLe<int32_t>(a, 4), c.result) << c.guilds.size();
        EXPECT_EQ(GetLe<uint16_t>(a, 8), kGroup);
        EXPECT_EQ(Rows(a), c.rows) << c.guilds.size();
        EXPECT_EQ(a.size(), 16 + 12 * c.rows.size());
    }
}

TEST_F(CastleSiegeStorage, AUnionListIsCutAtItsLimits)
{
    // U0 leads a union of 104 guilds: from the 101st row on a guild adds its first row only.
    Sql("INSERT INTO vyronline.Guild (G_Name, G_Master) SELECT 'U' || i, 'M' || i FROM generate_series(0, 103) i");
    Sql("UPDATE vyronline.Guild SET G_Union = (SELECT Number FROM vyronline.Guild WHERE G_Name = 'U0') "
        "WHERE G_Name LIKE 'U%'");
    Bytes a = UnionList({"U0", "Gamma"});
    EXPECT_EQ(GetLe<int32_t>(a, 4), 1);
    ASSERT_EQ(GetLe<int32_t>(a, 12), 102);
    EXPECT_EQ(Rows(a).back(), "Gamma/101");

    // The answer holds 300 rows: a request that needs more is refused with what fitted.
    std::vector<std::string> many{"U0"};
    for (int i = 0; i < 206; ++i)
        many.push_back("Gamma");
    a = UnionList(many);
    EXPECT_EQ(GetLe<int32_t>(a, 4), 0);
    EXPECT_EQ(GetLe<int32_t>(a, 12), 300);
    EXPECT_EQ(log.Count("[CastleSiege] union list of 207 guilds needs more than 300 rows"), 1);
}

TEST_F(CastleSiegeStorage, TheSiegeGuildListIsStoredWholeOrNotAtAll)
{
    FailWrites("VyrCastle_SIEGE_GUILDLIST", "INSERT OR UPDATE", "NEW.GUILD_NAME = 'Beta'");
    EXPECT_EQ(SaveGuilds({"Alpha", "Beta", "Gamma"}), 0);
    AllowWrites("VyrCastle_SIEGE_GUILDLIST");
    EXPECT_EQ(StoredGuilds(), "");

    EXPECT_EQ(SaveGuilds({"Alpha", "Beta", "Gamma"}), 1);
    EXPECT_EQ(StoredGuilds(), "Alpha Beta Gamma");
    EXPECT_EQ(SaveGuilds({}), 1);
}

TEST_F(CastleSiegeStorage, AStatementThatCannotRunAnswersZero)
{
    Sql("DELETE FROM vyronline.VyrCastle_DATA WHERE MAP_SVR_GROUP = 3");
    Sql("INSERT INTO vyronline.VyrCastle_DATA (MAP_SVR_GROUP, SIEGE_START_DATE, SIEGE_END_DATE, MONEY) "
        "VALUES (3, CURRENT_DATE, CURRENT_DATE + 7, 5000)");
    Sql("DELETE FROM vyronline.VyrCastle_NPC WHERE MAP_SVR_GROUP = 3");
    Sql("INSERT INTO vyronline.VyrCastle_NPC VALUES (3, 277, 1, 0, 0, 1000, 500, 10, 10, 1)");
    Sql("DELETE FROM vyronline.VyrCastle_REG_SIEGE WHERE MAP_SVR_GROUP = 3");
    Sql("INSERT INTO vyronline.VyrCastle_REG_SIEGE VALUES (3, 'Alpha', 4, 0, 1)");
    // Each request as the world sends it (sub, size, fields after the group), the table its procedure writes
    // and the answer's size.
    const struct
    {
        uint8_t sub;
        int size;
        std::vector<std::pair<size_t, int32_t>> fields;
        const char* guild;
        const char* table;
        const char* event;
        size_t answer;
    } cases[] = {
        {0x04, 24, {{12, 277}, {16, 1}, {20, 100}}, nullptr, "VyrCastle_NPC", "UPDATE", 36},
        {0x05, 32, {{12, 277}, {16, 1}, {20, 1}, {24, 2}}, nullptr, "VyrCastle_NPC", "UPDATE", 36},
        {0x07, 20, {{12, 1}, {16, 2}}, nullptr, "VyrCastle_DATA", "UPDATE", 24},
        {0x08, 16, {{12, -100}}, nullptr, "VyrCastle_DATA", "UPDATE", 32},
        {0x0B, 12, {{8, 1}}, nullptr, "VyrCastle_DATA", "UPDATE", 16},
        {0x0C, 20, {{8, 1}}, "Alpha", "VyrCastle_DATA", "UPDATE", 24},
        {0x10, 24, {{20, 12}}, "Alpha", "VyrCastle_REG_SIEGE", "UPDATE", 32},
        {0x11, 20, {}, "Alpha", "VyrCastle_REG_SIEGE", "UPDATE", 28},
        {0x12, 24, {{20, 1}}, "Alpha", "VyrCastle_REG_SIEGE", "DELETE", 32},
        {0x16, 16, {{8, 277}, {12, 1}}, nullptr, "VyrCastle_NPC", "DELETE", 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.sub));
        Bytes f = C1Frame(0x80, c.size);
        f[3] = c.sub;
        PutLe<uint16_t>(f, 4, kGroup);
        if (c.size >= 12 && c.sub != 0x0B && c.sub != 0x0C && c.sub != 0x16)
            PutLe<int32_t>(f, 8, 42); // the player's index
        for (const auto& [at, value] : c.fields)
            PutLe<int32_t>(f, at, value);
        if (c.guild != nullptr)
            PutText(f, 12, c.guild);
        FailWrites(c.table, c.event);
        const Bytes a = Ask(f, 0x80);
        AllowWrites(c.table);
        ASSERT_EQ(a.size(), c.answer);
        EXPECT_EQ(a[3], c.sub);
        EXPECT_EQ(GetLe<int32_t>(a, 4), 0);
        EXPECT_EQ(GetLe<uint16_t>(a, 8), kGroup);
    }
    EXPECT_EQ(Sql("SELECT MONEY FROM vyronline.VyrCastle_DATA WHERE MAP_SVR_GROUP = 3"), "5000");
}

namespace
{
// One stored column of the castle and where each answer that carries it has it: the initial data (0x81)
// and the tax information (0x80 sub 0x06, -1 where it does not carry the column).
struct CastleColumn
{
    const char* set;
    size_t initAt;
    int taxAt;
    size_t width;
    int64_t value;
};
const CastleColumn kCastleColumns[] = {
    {"SIEGE_START_DATE = DATE '2031-04-09'", 10, -1, 2, 2031}, {"", 12, -1, 1, 4}, {"", 13, -1, 1, 9},
    {"SIEGE_END_DATE = DATE '2032-11-27'", 14, -1, 2, 2032},   {"", 16, -1, 1, 11}, {"", 17, -1, 1, 27},
    {"SIEGE_GUILDLIST_SETTED = 1", 18, -1, 1, 1},              {"SIEGE_ENDED = 2", 19, -1, 1, 2},
    {"CASTLE_OCCUPY = 3", 20, -1, 1, 3},                       {"MONEY = 5000000004", 32, 16, 8, 5000000004LL},
    {"TAX_RATE_CHAOS = 2", 40, 24, 4, 2},                      {"TAX_RATE_STORE = 3", 44, 28, 4, 3},
    {"TAX_HUNT_ZONE = 250007", 48, 32, 4, 250007},
};
}

TEST_F(CastleSiegeStorage, EveryStoredCastleColumnComesBackInTheAnswersThatCarryIt)
{
    Sql("DELETE FROM vyronline.VyrCastle_DATA WHERE MAP_SVR_GROUP = " + std::to_string(kGroup));
    Bytes init = C1Frame(0x81, 12);
    PutLe<uint16_t>(init, 4, kGroup);
    PutLe<int32_t>(init, 8, 7);
    Bytes first = Ask(init, 0x81);
    ASSERT_GE(first.size(), 64u);
    EXPECT_EQ(GetLe<int32_t>(first, 52), 1); // the row was made by this request
    std::string set = "OWNER_GUILD = 'Alpha'";
    for (const CastleColumn& c : kCastleColumns)
        if (*c.set)
            set += std::string(", ") + c.set;
    Sql("UPDATE vyronline.VyrCastle_DATA SET " + set + " WHERE MAP_SVR_GROUP = " + std::to_string(kGroup));

    const Bytes a = Ask(init, 0x81);
    ASSERT_GE(a.size(), 64u);
    EXPECT_EQ(GetLe<int32_t>(a, 4), 1);
    EXPECT_EQ(GetLe<uint16_t>(a, 8), kGroup);
    EXPECT_EQ(GetText(a, 21, 8), "Alpha");
    EXPECT_EQ(GetLe<int32_t>(a, 52), 0);
    Bytes taxAsk = C1Frame(0x80, 12);
    taxAsk[3] = 0x06;
    PutLe<uint16_t>(taxAsk, 4, kGroup);
    PutLe<int32_t>(taxAsk, 8, 0x1234);
    const Bytes tax = Ask(taxAsk, 0x80);
    ASSERT_EQ(tax.size(), 40u);
    EXPECT_EQ(GetLe<int32_t>(tax, 4), 1);
    EXPECT_EQ(GetLe<int32_t>(tax, 12), 0x1234);
    for (const CastleColumn& c : kCastleColumns)
    {
        Bytes value(c.width);
        std::memcpy(value.data(), &c.value, c.width);
        EXPECT_EQ(Slice(a, c.initAt, c.width), value) << c.initAt;
        if (c.taxAt >= 0)
        {
            EXPECT_EQ(Slice(tax, static_cast<size_t>(c.taxAt), c.width), value) << c.taxAt;
        }
    }
}

TEST_F(CastleSiegeStorage, EveryStoredGuildMarkColumnComesBackInBothMarkAnswers)
{
    Sql("DELETE FROM vyronline.VyrCastle_REG_SIEGE WHERE MAP_SVR_GROUP = " + std::to_string(kGroup));
    Sql("INSERT INTO vyronline.VyrCastle_REG_SIEGE VALUES (" + std::to_string(kGroup) + ", 'Alpha', 70001, 1, 2), (" +
        std::to_string(kGroup) + ", 'Beta', 70003, 0, 4)");
    struct Marks
    {
        const char* guild;
        int32_t marks;
        uint8_t givenUp;
        uint8_t seq;
    };
    const Marks stored[] = {{"Alpha", 70001, 1, 2}, {"Beta", 70003, 0, 4}};

    Bytes allAsk = C1Frame(0x83, 12);
    PutLe<uint16_t>(allAsk, 4, kGroup);
    const Bytes all = Ask(allAsk, 0x83);
    ASSERT_EQ(all.size(), 20u + 16 * std::size(stored));
    EXPECT_EQ(GetLe<int32_t>(all, 16), 2);
    for (size_t i = 0; i < std::size(stored); ++i)
    {
        const Marks& m = stored[i];
        SCOPED_TRACE(m.guild);
        const size_t at = 20 + 16 * i;
        EXPECT_EQ(GetText(all, at, 8), m.guild);
        EXPECT_EQ(GetLe<int32_t>(all, at + 8), m.marks);
        EXPECT_EQ(Slice(all, at + 12, 4), (Bytes{m.givenUp, m.seq, 0, 0}));

        Bytes oneAsk = C1Frame(0x80, 20);
        oneAsk[3] = 0x0A;
        PutLe<uint16_t>(oneAsk, 4, kGroup);
        PutText(oneAsk, 12, m.guild);
        const Bytes one = Ask(oneAsk, 0x80);
        ASSERT_EQ(one.size(), 32u);
        EXPECT_EQ(GetLe<int32_t>(one, 4), 1);
        EXPECT_EQ(GetText(one, 16, 8), m.guild);
        EXPECT_EQ(GetLe<int32_t>(one, 24), m.marks);
        EXPECT_EQ(Slice(one, 28, 4), (Bytes{m.givenUp, m.seq, 0, 0}));
        EXPECT_EQ(log.Count("] " + std::to_string(m.marks) + " regmarks"), 1);
    }
    // A guild without a registration: result 2, no marks and no line.
    Bytes noneAsk = C1Frame(0x80, 20);
    noneAsk[3] = 0x0A;
    PutLe<uint16_t>(noneAsk, 4, kGroup);
    PutText(noneAsk, 12, "Gamma");
    const Bytes none = Ask(noneAsk, 0x80);
    ASSERT_EQ(none.size(), 32u);
    EXPECT_EQ(GetLe<int32_t>(none, 4), 2);
    EXPECT_EQ(GetLe<int32_t>(none, 24), 0);
    EXPECT_EQ(log.Count(" regmarks"), 2);
}

// The give-up's result comes from its procedure's column "QeuryResult": the project's procedure answers by it, and one
// that names the column otherwise gives -1, its marks still read.
TEST_F(CastleSiegeStorage, AGiveUpReadsItsResultFromTheColumnQeuryResult)
{
    Sql("DELETE FROM vyronline.VyrCastle_REG_SIEGE WHERE MAP_SVR_GROUP = " + std::to_string(kGroup));
    Sql("INSERT INTO vyronline.VyrCastle_REG_SIEGE VALUES (" + std::to_string(kGroup) + ", 'Alpha', 12, 0, 1)");
    auto giveUp = [&] {
        Bytes f = C1Frame(0x80, 24);
        f[3] = 0x12;
        PutLe<uint16_t>(f, 4, kGroup);
        PutLe<int32_t>(f, 8, 42);
        PutText(f, 12, "Alpha");
        PutLe<int32_t>(f, 20, 1);
        return Ask(f, 0x80);
    };
    Bytes a = giveUp();
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(GetLe<int32_t>(a, 4), 1);
    EXPECT_EQ(GetLe<int32_t>(a, 12), 42);
    EXPECT_EQ(GetText(a, 16, 8), "Alpha");
    EXPECT_EQ(GetLe<int32_t>(a, 24), 1);
    EXPECT_EQ(GetLe<int32_t>(a, 28), 12);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.VyrCastle_REG_SIEGE WHERE REG_SIEGE_GUILD = 'Alpha'"), "0");

    Sql("DROP FUNCTION vyronline.YX_CS_ModifyGuildGiveUp(integer, varchar, integer)");
    Sql("CREATE FUNCTION vyronline.YX_CS_ModifyGuildGiveUp(p_group integer, p_guild varchar, p_flag integer) "
        "RETURNS TABLE (\"QueryResult\" integer, \"DEL_MARKS\" integer) LANGUAGE sql AS $$ SELECT 1, 7 $$");
    a = giveUp();
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(GetLe<int32_t>(a, 4), -1);
    EXPECT_EQ(GetLe<int32_t>(a, 28), 7);
}

TEST_F(CastleSiegeStorage, EveryStoredSiegeGuildColumnComesBackInTheList)
{
    struct Entry
    {
        const char* guild;
        int32_t id, involved, score;
    };
    const Entry entries[] = {{"Alpha", 70001, 1, 900001}, {"Gamma", 70002, 0, 900002}};
    Bytes f = C2Frame(0x87, static_cast<int>(10 + 20 * std::size(entries)));
    PutLe<uint16_t>(f, 4, kGroup);
    PutLe<int32_t>(f, 6, static_cast<int32_t>(std::size(entries)));
    for (size_t i = 0; i < std::size(entries); ++i)
    {
        const size_t at = 10 + 20 * i;
        PutText(f, at, entries[i].guild);
        PutLe<int32_t>(f, at + 8, entries[i].id);
        PutLe<int32_t>(f, at + 12, entries[i].involved);
        PutLe<int32_t>(f, at + 16, entries[i].score);
    }
    const Bytes saved = Ask(f, 0x87);
    ASSERT_EQ(saved.size(), 12u);
    ASSERT_EQ(GetLe<int32_t>(saved, 4), 1);

    Bytes ask = C1Frame(0x88, 12);
    PutLe<uint16_t>(ask, 4, kGroup);
    const Bytes a = Ask(ask, 0x88);
    ASSERT_EQ(a.size(), 16u + 20 * std::size(entries));
    EXPECT_EQ(GetLe<int32_t>(a, 4), 1);
    EXPECT_EQ(GetLe<int32_t>(a, 12), 2);
    for (size_t i = 0; i < std::size(entries); ++i)
    {
        SCOPED_TRACE(entries[i].guild);
        EXPECT_EQ(Slice(a, 16 + 20 * i, 20), Slice(f, 10 + 20 * i, 20));
    }
}

TEST_F(CastleSiegeStorage, AGroupWithoutAStoredSiegeGuildListLoadsResultZero)
{
    Bytes ask = C1Frame(0x88, 12);
    PutLe<uint16_t>(ask, 4, kGroup);
    const Bytes a = Ask(ask, 0x88);
    EXPECT_EQ(a, (Bytes{0xC2, 0, 16, 0x88, 0, 0, 0, 0, kGroup, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CastleSiegeStorage, EveryColumnOfAStandingRegistrationComesBackInTheCalculationList)
{
    Sql("DELETE FROM vyronline.VyrCastle_REG_SIEGE WHERE MAP_SVR_GROUP = " + std::to_string(kGroup));
    Sql("INSERT INTO vyronline.VyrCastle_REG_SIEGE VALUES (" + std::to_string(kGroup) + ", 'Alpha', 70001, 0, 7), (" +
        std::to_string(kGroup) + ", 'Beta', 70003, 1, 8)");
    Sql("DELETE FROM vyronline.GuildMember WHERE G_Name = 'Alpha'");
    Sql("INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Aldric', 'Alpha', 128), "
        "('Brenna', 'Alpha', 0)");
    Sql("UPDATE vyronline.Guild SET G_Master = 'Aldric' WHERE G_Name = 'Alpha'");
    Bytes ask = C1Frame(0x85, 6);
    PutLe<uint16_t>(ask, 4, kGroup);
    const Bytes a = Ask(ask, 0x85);
    ASSERT_EQ(a.size(), 16u + 24);
    EXPECT_EQ(GetLe<int32_t>(a, 4), 1);
    EXPECT_EQ(GetLe<int32_t>(a, 12), 1); // the guild that gave up is left out
    EXPECT_EQ(GetText(a, 16, 8), "Alpha");
    EXPECT_EQ(GetLe<int32_t>(a, 24), 70001);
    EXPECT_EQ(GetLe<int32_t>(a, 28), 2);
    EXPECT_EQ(GetLe<int32_t>(a, 32), std::stoi(Sql("SELECT cLevel FROM vyronline.Character WHERE Name = 'Aldric'")));
    EXPECT_EQ(GetLe<int32_t>(a, 36), 7);
}
