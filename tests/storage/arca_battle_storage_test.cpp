// The guild obelisk war in the storage service: registrations with their results, winners and state
// relayed to a server group, guild marks and their ranking, the full lists.
#include "ks_storage_fixture.h"

namespace
{
constexpr int kAsker = 1; // a world server of group 3

struct ArcaBattleStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_ARCA_BATTLE});
        peers.Add(kAsker, ST_KESTRIN, 3);
        peers.Add(2, ST_KESTRIN, 3);
        peers.Add(3, ST_KESTRIN, 4);
        peers.Add(4, ST_PELLAM, 3);
    }

    static Bytes Sub(uint8_t sub, int size)
    {
        Bytes f = C1Frame(0xF8, size);
        f[3] = sub;
        return f;
    }
    Bytes AskFrom(const Bytes& f)
    {
        peers.Clear();
        Dispatch(f, kAsker);
        auto sent = peers.SentTo(kAsker);
        return sent.empty() ? Bytes{} : sent.back().bytes;
    }
    std::vector<int> RelayedTo()
    {
        std::vector<int> slots;
        for (const auto& s : peers.All())
            slots.push_back(s.slot);
        return slots;
    }
    static Bytes Join(uint8_t sub, const std::string& name, const std::string& guild, uint32_t number)
    {
        Bytes f = Sub(sub, 30);
        PutText(f, 4, name);
        PutText(f, 15, guild);
        PutLe<uint32_t>(f, 24, number);
        PutLe<uint16_t>(f, 28, 0x0102);
        return f;
    }
    static Bytes Guild(uint8_t sub, uint32_t number)
    {
        Bytes f = Sub(sub, 12);
        PutLe<uint16_t>(f, 4, 0x0304);
        PutLe<uint32_t>(f, 8, number);
        return f;
    }
    static Bytes MarkReg(const std::string& guild, uint32_t number, uint32_t marks)
    {
        Bytes f = Sub(0x4F, 36);
        PutLe<uint16_t>(f, 4, 0x0304);
        PutText(f, 6, "Master");
        PutText(f, 17, guild);
        PutLe<uint32_t>(f, 28, marks);
        PutLe<uint32_t>(f, 32, number);
        return f;
    }
};

TEST_F(ArcaBattleStorage, RegistrationsAnswerTheProceduresResult)
{
    struct Case
    {
        Bytes request;
        uint8_t answerSub;
        uint8_t result;
    };
    const Case cases[] = {
        {Join(0x30, "Master", "Wolves", 11), 0x31, 0},
        {Join(0x30, "Other", "Wolves", 12), 0x31, 4},  // the name is taken
        {Join(0x32, "Ann", "Wolves", 11), 0x33, 0},
        {Join(0x32, "Ann", "Wolves", 11), 0x33, 8},    // registered already
        {Join(0x32, "Bob", "Bears", 13), 0x33, 7},     // the guild is not registered
        {Join(0x32, "Master", "Wolves", 11), 0x33, 8}, // the master came with the guild
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskFrom(c.request), (Bytes{0xC1, 8, 0xF8, c.answerSub, c.result, 0, 0x02, 0x01}))
            << GetText(c.request, 4, 11) << " sub " << int(c.request[3]);

    auto enter = [this](const std::string& name) {
        Bytes f = Sub(0x34, 18);
        PutText(f, 4, name);
        f[15] = 1;
        PutLe<uint16_t>(f, 16, 0x0506);
        return AskFrom(f);
    };
    EXPECT_EQ(enter("Ann"), (Bytes{0xC1, 8, 0xF8, 0x35, 0, 1, 0x06, 0x05}));
    EXPECT_EQ(enter("Nobody"), (Bytes{0xC1, 8, 0xF8, 0x35, 11, 1, 0x06, 0x05}));

    Sql("DROP FUNCTION vyronline.Zolt_ArcaBattleMemberSelect");
    EXPECT_EQ(enter("Ann")[4], 255) << "no row: no stale value of an earlier statement";
}

TEST_F(ArcaBattleStorage, WinnersAreStoredAndRelayedToTheGroup)
{
    Bytes f = Sub(0x38, 8 + 40);
    f[4] = 2;
    PutLe<uint16_t>(f, 6, 3);
    PutText(f, 8, "Wolves");
    PutLe<int32_t>(f, 20, 11);
    PutLe<int16_t>(f, 24, 2);
    PutLe<int16_t>(f, 26, 1);
    PutText(f, 28, "Bears");
    PutLe<int32_t>(f, 40, 13);
    PutLe<int16_t>(f, 44, 4);
    PutLe<int16_t>(f, 46, 2);
    peers.Clear();
    Dispatch(f, kAsker);

    Bytes expected = Sub(0x3A, 108);
    expected[4] = 2;
    std::memcpy(expected.data() + 8, f.data() + 8, 40);
    EXPECT_EQ(RelayedTo(), (std::vector<int>{1, 2}));
    EXPECT_EQ(peers.Last(0xF8), expected);
    EXPECT_EQ(Sql("SELECT string_agg(G_Name || ':' || OuccupyObelisk || ':' || ObeliskGroup, ',' ORDER BY G_Number) "
                  "FROM vyronline.Zolt_ARCA_BATTLE_WIN_GUILD"),
              "Wolves:2:1,Bears:4:2");
    EXPECT_EQ(AskFrom(Sub(0x39, 4)), expected);

    f[4] = 6; // more than five winners
    peers.Clear();
    Dispatch(f, kAsker);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_TRUE(log.Has("6 winners refused"));
}

TEST_F(ArcaBattleStorage, TheStateIsStoredEvenWhenNoServerOfTheGroupHearsIt)
{
    Bytes state = Sub(0x3E, 7);
    PutLe<uint16_t>(state, 4, 3);
    state[6] = 5;
    peers.Clear();
    Dispatch(state, kAsker);
    EXPECT_EQ(RelayedTo(), (std::vector<int>{1, 2}));
    EXPECT_EQ(peers.Last(0xF8), (Bytes{0xC1, 5, 0xF8, 0x40, 5}));

    PutLe<uint16_t>(state, 4, 9);
    state[6] = 7;
    peers.Clear();
    Dispatch(state, kAsker);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(AskFrom(Sub(0x3F, 4)), (Bytes{0xC1, 5, 0xF8, 0x40, 7}));

    Bytes acheron = Sub(0xF0, 7);
    PutLe<uint16_t>(acheron, 4, 4);
    acheron[6] = 1;
    peers.Clear();
    Dispatch(acheron, kAsker);
    EXPECT_EQ(RelayedTo(), (std::vector<int>{3}));
    EXPECT_EQ(peers.Last(0xF8), (Bytes{0xC1, 5, 0xF8, 0xF1, 1}));

    Bytes buffs = Sub(0x47, 6);
    PutLe<uint16_t>(buffs, 4, 3);
    peers.Clear();
    Dispatch(buffs, kAsker);
    EXPECT_EQ(RelayedTo(), (std::vector<int>{1, 2}));
    EXPECT_EQ(peers.Last(0xF8), (Bytes{0xC1, 4, 0xF8, 0x48}));
}

TEST_F(ArcaBattleStorage, GuildsShortOfMembersAreListedAndRemoved)
{
    AskFrom(Join(0x30, "Master", "Wolves", 11));
    AskFrom(Join(0x32, "Ann", "Wolves", 11));
    AskFrom(Join(0x30, "Chief", "Bears", 13));

    Bytes under = Sub(0x41, 6);
    PutLe<uint16_t>(under, 4, 3);
    peers.Clear();
    Dispatch(under, kAsker);
    Bytes listed = Sub(0x42, 65);
    listed[4] = 2;
    listed[5] = 2;
    PutText(listed, 6, "Wolves");
    listed[15] = 1;
    PutText(listed, 16, "Bears");
    EXPECT_EQ(peers.Last(0xF8), listed);
    EXPECT_EQ(AskFrom(Guild(0x45, 11)), (Bytes{0xC1, 8, 0xF8, 0x46, 0x04, 0x03, 2, 0}));

    Bytes removal = Sub(0x43, 8);
    removal[4] = 1;
    PutLe<uint16_t>(removal, 6, 3);
    peers.Clear();
    Dispatch(removal, kAsker);
    EXPECT_EQ(peers.Last(0xF8)[4], 0) << "no guild under one member";

    removal[4] = 2;
    peers.Clear();
    Dispatch(removal, kAsker);
    Bytes removed = Sub(0x44, 59);
    removed[4] = 1;
    PutText(removed, 5, "Bears");
    EXPECT_EQ(peers.Last(0xF8), removed);
    EXPECT_EQ(Sql("SELECT string_agg(G_Name, ',') FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO"), "Wolves");
    EXPECT_EQ(Sql("SELECT string_agg(Name, ',' ORDER BY Name) FROM vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO"),
              "Ann,Master");
}

TEST_F(ArcaBattleStorage, MarksAreCountedAndRanked)
{
    EXPECT_EQ(AskFrom(Guild(0x4D, 11)), (Bytes{0xC1, 12, 0xF8, 0x4E, 1, 0, 0x04, 0x03, 0, 0, 0, 0}));
    for (uint32_t number = 1; number <= 7; ++number)
        EXPECT_TRUE(AskFrom(MarkReg("G" + std::to_string(number), number, 100 - number)).empty())
            << "a stored registration is not answered";
    AskFrom(MarkReg("G1", 1, 5));
    EXPECT_EQ(AskFrom(Guild(0x4D, 1)), (Bytes{0xC1, 12, 0xF8, 0x4E, 0, 0, 0x04, 0x03, 104, 0, 0, 0}));

    Bytes rank = AskFrom(Guild(0x51, 2));
    ASSERT_EQ(rank.size(), 112u);
    EXPECT_EQ(Slice(rank, 0, 13), (Bytes{0xC1, 112, 0xF8, 0x52, 0x04, 0x03, 2, 0, 98, 0, 0, 0, 6}));
    EXPECT_EQ(rank[16], 1);
    EXPECT_EQ(GetText(rank, 17, 9), "G1");
    EXPECT_EQ(GetLe<int32_t>(rank, 28), 104);
    EXPECT_EQ(rank[16 + 5 * 16], 6);
    EXPECT_EQ(GetText(rank, 17 + 5 * 16, 9), "G6");

    Bytes unranked = Sub(0x52, 112);
    PutLe<uint16_t>(unranked, 4, 0x0304);
    EXPECT_EQ(AskFrom(Guild(0x51, 42)), unranked) << "no list without a rank of one's own";

    struct Case
    {
        uint32_t guild;
        uint8_t answer;
    };
    for (const Case& c : {Case{1, 0}, Case{6, 0}, Case{7, 6}, Case{42, 6}})
        EXPECT_EQ(AskFrom(Guild(0x54, c.guild)), (Bytes{0xC1, 8, 0xF8, 0x2B, c.answer, 0, 0x04, 0x03}))
            << "guild " << c.guild;
}

TEST_F(ArcaBattleStorage, AFailedMarkRegistrationIsLoggedAndAnswered)
{
    Sql("DROP FUNCTION vyronline.Zolt_ArcaBattleMarkInsert");
    EXPECT_EQ(AskFrom(MarkReg("Wolves", 11, 30)), (Bytes{0xC1, 6, 0xF8, 0x50, 0x04, 0x03}));
    EXPECT_TRUE(log.Has("[ArcaBattle] Error GDReqArcaBattleMarkReg() GuildName[Wolves] GuildNum[11] "
                        "GuildMaster[Master] MarkCnt[30]"));
}

TEST_F(ArcaBattleStorage, TheFullListsCarryEveryGuildAndMember)
{
    AskFrom(Join(0x30, "Master", "Wolves", 11));
    AskFrom(Join(0x32, "Ann", "Wolves", 11));
    AskFrom(MarkReg("Wolves", 11, 30));

    Bytes all = C2Frame(0xF8, 5);
    all[4] = 0xFB;
    Bytes marks = AskFrom(all);
    ASSERT_EQ(marks.size(), 4008u);
    EXPECT_EQ(Slice(marks, 0, 8), (Bytes{0xC2, 0x0F, 0xA8, 0xF8, 0xFC, 0, 1, 0}));
    EXPECT_EQ(GetText(marks, 8, 9), "Wolves");
    EXPECT_EQ(GetLe<int32_t>(marks, 20), 30);

    Bytes members = AskFrom(C1Frame(0xE5, 3));
    ASSERT_EQ(members.size(), 5608u);
    EXPECT_EQ(Slice(members, 0, 8), (Bytes{0xC2, 0x15, 0xE8, 0xE5, 2, 0, 0, 0}));
    EXPECT_EQ(GetText(members, 8, 9), "Wolves");
    EXPECT_EQ(GetLe<int32_t>(members, 20), 11);
    EXPECT_EQ(GetText(members, 24, 11), "Master");
    EXPECT_EQ(GetText(members, 24 + 28, 11), "Ann");
}

TEST_F(ArcaBattleStorage, AShortRegistrationIsRefusedAndStoresNothing)
{
    Bytes f = Join(0x30, "Master", "Wolves", 11);
    f.resize(29);
    f[1] = 29;
    EXPECT_TRUE(AskFrom(f).empty());
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO"), "0");
}
}
