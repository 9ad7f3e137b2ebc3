// Unions and rivals of the extended service on a database of its own: join, break, kick and the
// union list, with what every world server hears and what the Guild table holds.
#include "quorin_db_fixture.h"

namespace
{
// Four guilds: 1 Wolves, 2 Bears, 3 Ravens, 4 Otters, in no union and without rivals.
struct Unions : QuorinDb
{
    void BeforeStart() override
    {
        Sql("INSERT INTO vyronline.Guild (Number, G_Name, G_Master) VALUES (1, 'Wolves', 'Halvard'), "
            "(2, 'Bears', 'Brannoc'), (3, 'Ravens', 'Cadell'), (4, 'Otters', 'Dunmore')");
    }
    uint8_t Ask(uint8_t head, uint8_t type, int32_t request, int32_t target)
    {
        peers.Clear();
        Dispatch(Relation(head, type, request, target));
        Bytes ans = LastTo(0, head);
        EXPECT_EQ(ans.size(), head == 0xE5 ? 40u : 20u);
        return ans.size() > 8 ? ans[8] : 0xFF;
    }
    std::string Stored(const char* column)
    {
        return Sql(std::string("SELECT string_agg(") + column + "::text, ' ' ORDER BY Number) FROM vyronline.Guild");
    }
};
}

TEST_F(Unions, AJoinIsStoredAndAnnouncedAndALeaveOfTheLastMemberDissolvesTheUnion)
{
    ASSERT_EQ(Ask(0xE5, 1, 2, 1), 1);
    Bytes mine = LastTo(0, 0xE5), theirs = LastTo(1, 0xE5);
    EXPECT_EQ(mine[3], 1);
    EXPECT_EQ(theirs[3], 0);
    EXPECT_EQ(GetLe<uint16_t>(mine, 4), 11);
    EXPECT_EQ(GetLe<uint16_t>(mine, 6), 12);
    EXPECT_EQ(mine[9], 1);
    EXPECT_EQ(GetLe<int32_t>(mine, 12), 2);
    EXPECT_EQ(GetLe<int32_t>(mine, 16), 1);
    EXPECT_EQ(GetText(mine, 20, 9), "Bears");
    EXPECT_EQ(GetText(mine, 29, 9), "Wolves");
    EXPECT_EQ(Stored("G_Union"), "1 1 0 0");
    Bytes note = LastTo(1, 0xE8);
    ASSERT_EQ(note.size(), 408u);
    EXPECT_EQ(note[5], 1);
    EXPECT_EQ(note[6], 2);
    EXPECT_EQ(GetLe<int32_t>(note, 8), 1);
    EXPECT_EQ(GetLe<int32_t>(note, 12), 2);

    // A guild in a union, or a member guild as target, cannot take another.
    EXPECT_EQ(Ask(0xE5, 1, 2, 3), 0);
    EXPECT_EQ(Ask(0xE5, 1, 3, 2), 0);
    EXPECT_TRUE(peers.SentTo(1).empty());

    ASSERT_EQ(Ask(0xE6, 1, 2, 1), 1);
    EXPECT_EQ(Stored("G_Union"), "0 0 0 0");
    auto notes = Frames(1, 0xE8);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front()[5], 16); // dissolved
    EXPECT_EQ(notes.front()[6], 1);
    Bytes unionList = Frames(1, 0xE7).front();
    EXPECT_EQ(unionList[5], 1);
    EXPECT_EQ(unionList[6], 1);
    EXPECT_EQ(Slice(unionList, 7, 9), Bytes(9, 0)); // no union: no master name
}

TEST_F(Unions, RivalsAreMutualAndOnlyOnce)
{
    ASSERT_EQ(Ask(0xE5, 2, 1, 3), 1);
    EXPECT_EQ(Stored("G_Rival"), "3 0 1 0");
    EXPECT_EQ(Ask(0xE5, 2, 4, 3), 0);
    EXPECT_TRUE(peers.SentTo(1).empty());
    // Breaking needs the pair itself.
    EXPECT_EQ(Ask(0xE6, 2, 1, 4), 0);
    ASSERT_EQ(Ask(0xE6, 2, 1, 3), 1);
    EXPECT_EQ(Stored("G_Rival"), "0 0 0 0");
}

TEST_F(Unions, RefusalsOfTheSiegeOfUnknownGuildsAndOfUnknownTypesGoToTheAskerOnly)
{
    Sql("INSERT INTO vyronline.SiegeGuildList VALUES ('Wolves')");
    struct Case
    {
        uint8_t head, type;
        int32_t request, target;
        uint8_t result;
    } cases[] = {
        {0xE5, 1, 2, 1, 16}, {0xE5, 1, 1, 2, 16}, {0xE6, 2, 1, 3, 16},
        {0xE5, 1, 2, 99, 0}, {0xE5, 3, 2, 4, 0},  {0xE6, 3, 2, 4, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Ask(c.head, c.type, c.request, c.target), c.result) << int(c.head) << " " << c.request;
        EXPECT_TRUE(peers.SentTo(1).empty());
    }
    EXPECT_EQ(Stored("G_Union"), "0 0 0 0");
    EXPECT_TRUE(log.Has("YX_CS_CheckSiegeList = 1"));
}

TEST_F(Unions, AKickTakesAMemberOutButNeverTheMasterAndTheListShowsTheUnion)
{
    ASSERT_EQ(Ask(0xE5, 1, 2, 1), 1);
    ASSERT_EQ(Ask(0xE5, 1, 3, 1), 1);

    Bytes list = C1Frame(0xE9, 12);
    PutLe<uint16_t>(list, 4, 33);
    PutLe<int32_t>(list, 8, 1);
    peers.Clear();
    Dispatch(list);
    Bytes ans = LastTo(0, 0xE9);
    ASSERT_EQ(ans.size(), 16u + 41u * 3u);
    EXPECT_EQ(ans[4], 3);
    EXPECT_EQ(ans[5], 1);
    EXPECT_EQ(GetLe<uint16_t>(ans, 6), 33);
    EXPECT_EQ(ans[13], 3);
    EXPECT_EQ(GetText(ans, 16 + 33, 8), "Wolves");
    EXPECT_EQ(GetText(ans, 16 + 41 + 33, 8), "Bears");
    EXPECT_EQ(GetText(ans, 16 + 82 + 33, 8), "Ravens");
    PutLe<int32_t>(list, 8, 0);
    peers.Clear();
    Dispatch(list);
    Bytes none = LastTo(0, 0xE9);
    ASSERT_EQ(none.size(), 16u);
    EXPECT_EQ(Slice(none, 0, 8), (Bytes{0xC2, 0, 16, 0xE9, 0, 0, 33, 0}));
    EXPECT_EQ(Slice(none, 12, 4), Bytes(4, 0));

    auto kick = [&](const char* master, const char* member) {
        Bytes f = C1Frame(0xEB, 23);
        f[3] = 0x01;
        PutLe<uint16_t>(f, 4, 44);
        f[6] = 1;
        PutText(f, 7, master);
        PutText(f, 15, member);
        peers.Clear();
        Dispatch(f);
        Bytes a = LastTo(0, 0xEB);
        EXPECT_EQ(a.size(), 28u);
        return a;
    };
    EXPECT_EQ(kick("Wolves", "Wolves")[9], 0);
    Bytes kicked = kick("Wolves", "Bears");
    EXPECT_EQ(kicked[3], 0x01);
    EXPECT_EQ(kicked[4], 1);
    EXPECT_EQ(GetLe<uint16_t>(kicked, 6), 44);
    EXPECT_EQ(kicked[8], 1);
    EXPECT_EQ(kicked[9], 1);
    EXPECT_EQ(GetText(kicked, 10, 9), "Wolves");
    EXPECT_EQ(GetText(kicked, 19, 9), "Bears");
    EXPECT_EQ(LastTo(1, 0xEB)[4], 0);
    EXPECT_EQ(Stored("G_Union"), "1 0 1 0");
    EXPECT_EQ(*protocol->Registry().RelationShip(1), (std::vector<int32_t>{1, 3}));
}

TEST_F(Unions, AFailedStoreLeavesMemoryAsTheDatabase)
{
    Sql("CREATE OR REPLACE FUNCTION vyronline.refuse_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
        "EXCEPTION 'write refused by the test'; END $$");
    Sql("CREATE TRIGGER refuse BEFORE UPDATE ON vyronline.Guild FOR EACH ROW WHEN (NEW.Number = 1) EXECUTE FUNCTION "
        "vyronline.refuse_write()");
    EXPECT_EQ(Ask(0xE5, 1, 2, 1), 0);
    EXPECT_EQ(Stored("G_Union"), "0 0 0 0");
    EXPECT_EQ(protocol->Registry().FindGuildByNumber(2)->UnionNumber, 0);
    EXPECT_EQ(protocol->Registry().FindGuildByNumber(1)->UnionNumber, 0);
    EXPECT_EQ(*protocol->Registry().RelationShip(1), (std::vector<int32_t>{1}));
}
