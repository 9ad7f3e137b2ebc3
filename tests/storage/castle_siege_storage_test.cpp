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
