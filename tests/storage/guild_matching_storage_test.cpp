// Guild matching of the extended service on a database of its own: listings in pages, applications,
// the master's decision, and the notices to present masters and applicants, each by the bytes the
// message tables give.
#include "quorin_db_fixture.h"

#include <string>

namespace
{
Bytes Req(uint8_t sub, int size, int32_t index)
{
    Bytes f = C1Frame(0xA3, size);
    f[3] = sub;
    PutLe<int32_t>(f, 4, index);
    return f;
}

Bytes Register(const std::string& guild, const std::string& master, int32_t number, uint8_t gens = 1)
{
    Bytes f = Req(0x02, 92, 7);
    PutText(f, 8, "Hunters at dusk");
    PutText(f, 8 + 41, master);
    PutText(f, 8 + 52, guild);
    f[8 + 61] = 4;  // members
    f[8 + 62] = 12; // class byte
    f[8 + 63] = 1;
    f[8 + 64] = 2;
    f[8 + 65] = 3;
    PutLe<int32_t>(f, 8 + 68, 250);
    PutLe<int32_t>(f, 8 + 76, number);
    f[8 + 80] = gens;
    return f;
}

Bytes Apply(const std::string& name, int32_t number, int32_t index = 31)
{
    Bytes f = Req(0x04, 32, index);
    PutLe<int32_t>(f, 8, number);
    PutText(f, 12, name);
    f[23] = 3;
    PutLe<int32_t>(f, 24, 120);
    return f;
}

Bytes Decide(const std::string& name, const std::string& guild, int32_t decision, int32_t index = 11)
{
    Bytes f = Req(0x06, 32, index);
    PutLe<int32_t>(f, 8, decision);
    PutText(f, 12, name);
    PutText(f, 23, guild);
    return f;
}

struct GuildMatching : QuorinDb
{
    int32_t wolves = -1;

    void BeforeStart() override
    {
        Sql("INSERT INTO vyronline.Guild (G_Name, G_Master) VALUES ('Wolves', 'Halvard')");
        Sql("INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Halvard', 'Wolves', 128)");
        Sql("INSERT INTO vyronline.Zolt_Gens (Name, Influence) VALUES ('Halvard', 1), ('Brannoc', 1), "
            "('Corwen', 2)");
        wolves = std::stoi(Sql("SELECT Number FROM vyronline.Guild WHERE G_Name = 'Wolves'"));
    }
    // The character plays on world server slot + 1.
    void Enter(const std::string& name, uint16_t index, int slot)
    {
        Dispatch(FriendEnter(name, index, static_cast<uint8_t>(slot + 1)), slot);
    }
    Bytes Ask(const Bytes& f, int slot = 0)
    {
        peers.Clear();
        Dispatch(f, slot);
        return LastTo(slot, 0xA3);
    }
    // The A3 frames of a sub code sent to the slot.
    std::vector<Bytes> Sub(int slot, uint8_t sub)
    {
        std::vector<Bytes> out;
        for (Bytes& f : Frames(slot, 0xA3))
            if (f[0] == 0xC1 && f[3] == sub)
                out.push_back(f);
        return out;
    }
    void Listings(int count)
    {
        Sql("INSERT INTO vyronline.GuildMatchingList (GuildNum, GuildName, GuildMasterName) SELECT 1000 + g, "
            "'G' || g, 'M' || g FROM generate_series(1, " +
            std::to_string(count) + ") g");
    }
};

Bytes ListPage(int32_t page)
{
    Bytes f = Req(0x00, 12, 5);
    PutLe<int32_t>(f, 8, page);
    return f;
}
}

TEST_F(GuildMatching, PagesCountNineListingsEachAndAnEmptyListAnswersMinusOne)
{
    struct Case
    {
        int listings;
        int32_t page, pages, count, result;
    } cases[] = {{0, 1, 0, 0, -1}, {9, 1, 1, 9, 0}, {14, 1, 2, 9, 0}, {14, 2, 2, 5, 0}, {18, 3, 2, 0, -1}};
    for (const Case& c : cases)
    {
        Sql("DELETE FROM vyronline.GuildMatchingList");
        Listings(c.listings);
        Bytes a = Ask(ListPage(c.page));
        ASSERT_EQ(a.size(), 784u) << c.listings;
        EXPECT_EQ(Slice(a, 0, 5), (Bytes{0xC2, 0x03, 0x10, 0xA3, 0x00}));
        EXPECT_EQ(GetLe<int32_t>(a, 8), 5);
        EXPECT_EQ(GetLe<int32_t>(a, 12), c.page);
        EXPECT_EQ(GetLe<int32_t>(a, 16), c.pages) << c.listings;
        EXPECT_EQ(GetLe<int32_t>(a, 20), c.count) << c.listings << " page " << c.page;
        EXPECT_EQ(GetLe<int32_t>(a, 24), c.result) << c.listings;
    }
}

TEST_F(GuildMatching, ARegisteredListingComesBackInTheListAndTheSearchCountsTheWholeList)
{
    Listings(12);
    Bytes reg = Ask(Register("Wolves", "Halvard", wolves));
    EXPECT_EQ(reg, (Bytes{0xC1, 12, 0xA3, 0x02, 7, 0, 0, 0, 0, 0, 0, 0}));

    Bytes search = Req(0x01, 24, 6);
    PutLe<int32_t>(search, 8, 1);
    PutText(search, 12, "wOLv");
    Bytes a = Ask(search);
    ASSERT_EQ(a.size(), 784u);
    EXPECT_EQ(a[4], 0x00) << "a search answers with the list's sub code";
    EXPECT_EQ(GetLe<int32_t>(a, 16), 2) << "13 listings in all";
    EXPECT_EQ(GetLe<int32_t>(a, 20), 1);
    const size_t e = 28;
    EXPECT_EQ(GetText(a, e, 41), "Hunters at dusk");
    EXPECT_EQ(GetText(a, e + 41, 11), "Halvard");
    EXPECT_EQ(GetText(a, e + 52, 9), "Wolves");
    EXPECT_EQ(Slice(a, e + 61, 5), (Bytes{4, 12, 1, 2, 3}));
    EXPECT_EQ(GetLe<int32_t>(a, e + 68), 250);
    EXPECT_GT(GetLe<int32_t>(a, e + 72), 0) << "the listing's key";
    EXPECT_EQ(GetLe<int32_t>(a, e + 76), wolves);
    EXPECT_EQ(a[e + 80], 1);
}

TEST_F(GuildMatching, ApplyingTwiceIsRefusedUntilCancelledAndThePresentMasterIsTold)
{
    Ask(Register("Wolves", "Halvard", wolves));
    Enter("Halvard", 11, 1);
    Bytes first = Ask(Apply("Brannoc", wolves));
    EXPECT_EQ(first, (Bytes{0xC1, 12, 0xA3, 0x04, 31, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Sub(1, 0x10), (std::vector<Bytes>{{0xC1, 12, 0xA3, 0x10, 11, 0, 0, 0, 0, 0, 0, 0}}))
        << "the master's world server hears of the applicant";
    EXPECT_EQ(GetLe<int32_t>(Ask(Apply("Brannoc", wolves)), 8), -1);

    Bytes cancel = Req(0x05, 24, 31);
    PutLe<int32_t>(cancel, 8, 0x55);
    PutText(cancel, 12, "Brannoc");
    EXPECT_EQ(Ask(cancel), (Bytes{0xC1, 16, 0xA3, 0x05, 31, 0, 0, 0, 0x55, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetLe<int32_t>(Ask(Apply("Brannoc", wolves)), 8), 0);
}

TEST_F(GuildMatching, TheMastersDecisionIsStoredAnsweredAndToldToThePresentApplicant)
{
    struct Case
    {
        const char* applicant;
        const char* guild;
        int32_t decision;
        int32_t result;
        int state;
    } cases[] = {
        {"Brannoc", "Wolves", 1, 0, 1},  // accepted
        {"Dunmore", "Wolves", 0, 0, 2},  // rejected
        {"Corwen", "Wolves", 1, -5, 2},  // of the other faction
        {"Brannoc", "Ravens", 1, -6, 2}, // no guild of that name
    };
    Ask(Register("Wolves", "Halvard", wolves));
    for (const Case& c : cases)
    {
        Sql("DELETE FROM vyronline.GuildMatchingWaitList");
        Ask(Apply(c.applicant, wolves));
        Enter(c.applicant, 40, 1);
        Bytes a = Ask(Decide(c.applicant, c.guild, c.decision));
        ASSERT_EQ(a.size(), 36u) << c.applicant;
        EXPECT_EQ(GetLe<int32_t>(a, 4), 11);
        EXPECT_EQ(GetLe<int32_t>(a, 8), c.decision);
        EXPECT_EQ(GetText(a, 12, 11), c.applicant);
        EXPECT_EQ(GetText(a, 23, 9), c.guild);
        EXPECT_EQ(GetLe<int32_t>(a, 32), c.result) << c.applicant << " " << c.guild;
        EXPECT_EQ(Sql("SELECT State FROM vyronline.GuildMatchingWaitList WHERE ApplicantName = '" +
                      std::string(c.applicant) + "'"),
                  std::to_string(c.state));
        Bytes notice{0xC1, 12, 0xA3, 0x09, 40, 0, 0, 0, static_cast<uint8_t>(c.state), 0, 0, 0};
        EXPECT_EQ(Sub(1, 0x09), std::vector<Bytes>{notice}) << c.applicant;
    }
}

TEST_F(GuildMatching, ADecisionWithoutAWaitingApplicationOrForAMemberStoresNothing)
{
    Ask(Register("Wolves", "Halvard", wolves));
    EXPECT_EQ(GetLe<int32_t>(Ask(Decide("Brannoc", "Wolves", 1)), 32), -3);
    EXPECT_EQ(GetLe<int32_t>(Ask(Decide("Halvard", "Wolves", 1)), 32), -4);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.GuildMatchingWaitList"), "0");
}

TEST_F(GuildMatching, AnAcceptanceWhoseFactionsCannotBeReadStoresNothingAndTellsTheApplicantNothing)
{
    Ask(Register("Wolves", "Halvard", wolves));
    Ask(Apply("Corwen", wolves)); // of the other faction
    Enter("Corwen", 40, 1);
    const std::string waiting = Sql("SELECT State FROM vyronline.GuildMatchingWaitList WHERE ApplicantName = 'Corwen'");
    Sql("ALTER FUNCTION vyronline.Zolt_GensLoad RENAME TO Zolt_GensLoad_gone");
    const Bytes a = Ask(Decide("Corwen", "Wolves", 1));
    Sql("ALTER FUNCTION vyronline.Zolt_GensLoad_gone RENAME TO Zolt_GensLoad");
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(GetLe<int32_t>(a, 32), -2) << "not decided, not accepted as of one faction";
    EXPECT_EQ(Sql("SELECT State FROM vyronline.GuildMatchingWaitList WHERE ApplicantName = 'Corwen'"), waiting);
    EXPECT_TRUE(Sub(1, 0x09).empty()) << "the applicant was told a decision";
    EXPECT_TRUE(log.Has("[GuildMatching] the gens factions of [Corwen] and of [Halvard] could not be read"));

    // Read, the same decision is the other faction's refusal.
    EXPECT_EQ(GetLe<int32_t>(Ask(Decide("Corwen", "Wolves", 1)), 32), -5);
}

TEST_F(GuildMatching, RemovingAListingTellsEveryPresentApplicantThenAnswers)
{
    Ask(Register("Wolves", "Halvard", wolves));
    const char* names[] = {"Brannoc", "Dunmore", "Elspeth", "Fenwick", "Garrick"};
    for (int i = 0; i < 5; ++i)
    {
        Ask(Apply(names[i], wolves, 50 + i));
        Enter(names[i], static_cast<uint16_t>(50 + i), 1);
    }
    peers.Clear();
    Bytes remove = Req(0x03, 12, 11);
    PutLe<int32_t>(remove, 8, wolves);
    Dispatch(remove);
    std::vector<Bytes> notices = Sub(1, 0x09);
    ASSERT_EQ(notices.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(notices[static_cast<size_t>(i)],
                  (Bytes{0xC1, 12, 0xA3, 0x09, static_cast<uint8_t>(50 + i), 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(Sub(0, 0x03), (std::vector<Bytes>{{0xC1, 12, 0xA3, 0x03, 11, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.GuildMatchingList"), "0");
    EXPECT_EQ(GetLe<int32_t>(Ask(Apply("Brannoc", 77)), 8), 0) << "an application to a removed listing lapses";
}

TEST_F(GuildMatching, TheApplicantListHoldsTheFirstEightyAndAnEmptyOneAnswersMinusThree)
{
    Bytes ask = Req(0x07, 12, 11);
    PutLe<int32_t>(ask, 8, wolves);
    Bytes none = Ask(ask);
    ASSERT_EQ(none.size(), 1940u);
    EXPECT_EQ(GetLe<int32_t>(none, 12), 0);
    EXPECT_EQ(GetLe<int32_t>(none, 16), -3);

    Sql("INSERT INTO vyronline.GuildMatchingWaitList (ApplicantName, GuildNum, ApplicantClass, ApplicantLevel) "
        "SELECT 'App' || g, " +
        std::to_string(wolves) + ", 2, g FROM generate_series(1, 81) g");
    Bytes full = Ask(ask);
    ASSERT_EQ(full.size(), 1940u);
    EXPECT_EQ(Slice(full, 0, 5), (Bytes{0xC2, 0x07, 0x94, 0xA3, 0x07}));
    EXPECT_EQ(GetLe<int32_t>(full, 12), 80);
    EXPECT_EQ(GetLe<int32_t>(full, 16), 0);
    EXPECT_EQ(GetText(full, 20 + 4, 11), "App1");
    EXPECT_EQ(full[20 + 15], 2);
    EXPECT_EQ(GetLe<int32_t>(full, 20 + 79 * 24 + 16), 80);
}

TEST_F(GuildMatching, OwnApplicationAndTheDecidedStateOnEntry)
{
    Bytes own = Req(0x08, 20, 31);
    PutText(own, 8, "Brannoc");
    Bytes none = Ask(own);
    EXPECT_EQ(none.size(), 32u);
    EXPECT_EQ(GetLe<int32_t>(none, 28), -2);

    Ask(Register("Wolves", "Halvard", wolves));
    Ask(Apply("Brannoc", wolves));
    Bytes mine = Ask(own);
    EXPECT_EQ(GetText(mine, 4, 11), "Halvard");
    EXPECT_EQ(GetText(mine, 15, 9), "Wolves");
    EXPECT_EQ(GetLe<int32_t>(mine, 24), 31);
    EXPECT_EQ(GetLe<int32_t>(mine, 28), 0);

    Ask(Decide("Brannoc", "Wolves", 0));
    peers.Clear();
    Enter("Brannoc", 44, 1);
    EXPECT_EQ(Sub(1, 0x09), (std::vector<Bytes>{{0xC1, 12, 0xA3, 0x09, 44, 0, 0, 0, 2, 0, 0, 0}}));
    peers.Clear();
    Enter("Brannoc", 44, 1);
    EXPECT_TRUE(Sub(1, 0x09).empty()) << "a decision is told once";
}

TEST_F(GuildMatching, TheMemberCountOfAListingFollowsTheGuild)
{
    Ask(Register("Wolves", "Halvard", wolves));
    peers.Clear();
    Dispatch(GuildMemberAdd("Wolves", "Brannoc"));
    EXPECT_EQ(Sql("SELECT GuildMemberCnt FROM vyronline.GuildMatchingList"), "2");
}
