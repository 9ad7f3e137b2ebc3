// The extended storage service's guild and party matching answers as the world server passes them on, and
// the acceptance checks it makes before the service hears of a master's decision.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/handlers/links/guild_matching_answers.h"
#include "world/wire/links/matching_requests.h"
#include "world/handlers/links/party_matching_answers.h"
#include "world/handlers/client/protocol_core.h"
#include "world/data/user_data.h"

#include <cstring>

namespace
{
class MatchingAnswerTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(master, "Halvard");
        SetMatchingRequestObserverForTest(
            [this](const uint8_t* f, int n) { requests_.emplace_back(f, f + n); });
    }
    void TearDown() override
    {
        SetMatchingRequestObserverForTest(nullptr);
        ClientMessagesTest::TearDown();
    }
    static void Put32(Bytes& f, size_t at, int32_t v) { std::memcpy(f.data() + at, &v, sizeof v); }
    static Bytes Frame(uint8_t kind, size_t size, uint8_t head, uint8_t sub)
    {
        Bytes f(size, 0);
        f[0] = kind;
        if (kind == 0xC1)
        {
            f[1] = static_cast<uint8_t>(size);
            f[2] = head;
            f[3] = sub;
        }
        else
        {
            f[1] = static_cast<uint8_t>(size >> 8);
            f[2] = static_cast<uint8_t>(size & 0xFF);
            f[3] = head;
            f[4] = sub;
        }
        return f;
    }
    void Answer(void (*handler)(const uint8_t*, int), const Bytes& f)
    {
        handler(f.data(), static_cast<int>(f.size()));
    }
    const int master = kFirstUser;
    std::vector<Bytes> requests_;
};
} // namespace

TEST_F(MatchingAnswerTest, AGuildListPassesItsRecordsOnlyForACountOfOneToNine)
{
    struct Case
    {
        int32_t count;
        size_t records;
    } cases[] = {{1, 1}, {9, 9}, {10, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        sent_.clear();
        Bytes f = Frame(0xC2, 28 + 84 * 9, 0xA3, 0x00);
        Put32(f, 8, master);
        Put32(f, 12, 2);
        Put32(f, 16, 3);
        Put32(f, 20, c.count);
        for (size_t i = 0; i < 9; ++i)
            f[28 + 84 * i] = static_cast<uint8_t>('a' + i);
        Answer(QuorinAnsGuildMatchingList, f);
        auto out = SentTo(master, 0xED, 0x00);
        ASSERT_EQ(out.size(), 1u) << c.count;
        const Bytes& l = out.front();
        ASSERT_EQ(l.size(), 24 + 84 * c.records) << c.count;
        EXPECT_EQ(Bytes(l.begin(), l.begin() + 5), (Bytes{0xC2, static_cast<uint8_t>(l.size() >> 8),
                                                          static_cast<uint8_t>(l.size() & 0xFF), 0xED, 0x00}));
        EXPECT_EQ(GetLE32(l.data() + 8), 2u);
        EXPECT_EQ(GetLE32(l.data() + 12), 3u);
        EXPECT_EQ(static_cast<int32_t>(GetLE32(l.data() + 16)), c.count);
        if (c.records > 0)
        {
            EXPECT_EQ(l[24 + 84 * (c.records - 1)], 'a' + c.records - 1);
        }
        EXPECT_EQ(gObj[master].lpUserData->GuildMatchingState, 1);
    }
}

TEST_F(MatchingAnswerTest, AConfirmedAcceptanceAddsTheMemberOnEveryServerAndTellsTheMaster)
{
    Bytes f = Frame(0xC1, 36, 0xA3, 0x06);
    Put32(f, 4, master);
    Put32(f, 8, 1);
    std::memcpy(f.data() + 12, "Brannoc", 7);
    std::memcpy(f.data() + 23, "Wolves", 6);
    Answer(QuorinAnsAllowJoinGuildMatching, f);
    Bytes add = {0xC1, 23, 0x39, 'W', 'o', 'l', 'v', 'e', 's', 0, 0, 0, 'B', 'r', 'a', 'n', 'n', 'o', 'c', 0, 0, 0, 0};
    EXPECT_EQ(requests_, std::vector<Bytes>{add});
    Bytes told = {0xC1, 24, 0xED, 0x06, 'B', 'r', 'a', 'n', 'n', 'o', 'c', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SentTo(master, 0xED, 0x06), std::vector<Bytes>{told});

    requests_.clear();
    Put32(f, 32, -5);
    Answer(QuorinAnsAllowJoinGuildMatching, f);
    EXPECT_TRUE(requests_.empty()) << "a refused acceptance adds nobody";
}

TEST_F(MatchingAnswerTest, AMasterOnABattleMapIsRefusedHereAndTheServiceHearsNothing)
{
    gObj[master].MapNumber = 46;
    GDReqAllowJoinGuildMatching(master, 1, "Brannoc", "Wolves");
    EXPECT_TRUE(requests_.empty());
    Bytes refused = {0xC1, 24, 0xED, 0x06, 'B', 'r', 'a', 'n', 'n', 'o', 'c', 0, 0, 0, 0, 0,
                     1, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(SentTo(master, 0xED, 0x06), std::vector<Bytes>{refused});

    GDReqAllowJoinGuildMatching(master, 0, "Brannoc", "Wolves");
    ASSERT_EQ(requests_.size(), 1u) << "a refusal needs no checks";
    EXPECT_EQ(requests_[0][3], 0x06);
}

TEST_F(MatchingAnswerTest, AnAutomaticAcceptanceSendsNothingAndAnEndedPartyIsToldToAMember)
{
    Bytes accept = Frame(0xC1, 32, 0xA4, 0x05);
    Put32(accept, 8, master);
    accept[18] = 1;
    Answer(QuorinAnsAcceptMemberJoin, accept);
    EXPECT_TRUE(SentTo(master, 0xEF).empty());

    USER_DATA& u = *gObj[master].lpUserData;
    u.PartyMatchingRegistered = 1;
    Bytes list = Frame(0xC1, 156, 0xA4, 0x11);
    Put32(list, 4, master);
    Answer(QuorinAnsPartyMatchingMemberList, list);
    EXPECT_EQ(u.PartyMatchingRegistered, 0);
    EXPECT_EQ(SentTo(master, 0x43), (std::vector<Bytes>{{0xC1, 0x04, 0x43, 0x01}}));
    EXPECT_EQ(SentTo(master, 0x42), (std::vector<Bytes>{{0xC1, 0x05, 0x42, 0x00, 0x00}}));
}

// A list of no entry may end after its 16 bytes of head: nothing past them is read (the sanitized run tells).
TEST_F(MatchingAnswerTest, AListWithoutEntriesIsReadNoFurtherThanItsHead)
{
    gObj[master].lpUserData->PartyMatchingLeader = 1;
    Bytes list = Frame(0xC1, 16, 0xA4, 0x11);
    Put32(list, 4, master);
    Answer(QuorinAnsPartyMatchingMemberList, list);
    EXPECT_EQ(SentTo(master, 0x42), (std::vector<Bytes>{{0xC1, 0x05, 0x42, 0x00, 0x00}}));
}

TEST_F(MatchingAnswerTest, AMemberOnAnotherServerIsListedWithoutFigures)
{
    Bytes list = Frame(0xC1, 156, 0xA4, 0x11);
    Put32(list, 4, master);
    Put32(list, 8, 2);
    Put32(list, 12, 7);
    for (int i = 0; i < 2; ++i)
    {
        const size_t e = 16 + 28 * static_cast<size_t>(i);
        Put32(list, e, 1);
        Put32(list, e + 4, i == 0 ? 1 : 0);
        std::memcpy(list.data() + e + 8, i == 0 ? "Halvard" : "Brannoc", 7);
        Put32(list, e + 20, i == 0 ? master : 3);
        Put32(list, e + 24, 5);
    }
    gObj[master].Life = 90;
    gObj[master].MaxLife = 100;
    Answer(QuorinAnsPartyMatchingMemberList, list);
    auto out = SentTo(master, 0x42);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 85u);
    EXPECT_EQ(out[0][4], 2);
    EXPECT_EQ(GetLE32(out[0].data() + 5 + 16), 90u);
    const uint8_t* other = out[0].data() + 45;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(other), 7), "Brannoc");
    EXPECT_EQ(other[10], 1);
    EXPECT_EQ(GetLE32(other + 16), 0u);
    EXPECT_EQ(GetLE32(other + 24), 5u) << "the server value from the service";
    EXPECT_EQ(gObj[master].lpUserData->PartyMatchingNumber, 7);
}

TEST_F(MatchingAnswerTest, AnAnswerForAnIndexNotInPlayIsDropped)
{
    Bytes f = Frame(0xC1, 12, 0xA3, 0x02);
    Put32(f, 4, kFirstUser + 3);
    Answer(QuorinAnsRegGuildMatching, f);
    EXPECT_TRUE(SentTo(kFirstUser + 3, 0xED).empty());
    EXPECT_TRUE(Logged("error-L2 : Index guild_matching_answers"));
}

TEST_F(MatchingAnswerTest, AListWhoseEntriesDoNotFitItsFrameIsDropped)
{
    Bytes f = Frame(0xC2, 28 + 84, 0xA4, 0x01);
    Put32(f, 8, master);
    Put32(f, 12, 5);
    Answer(QuorinAnsPartyMatchingList, f);
    EXPECT_TRUE(SentTo(master, 0xEF).empty());
    EXPECT_TRUE(Logged("5 entries do not fit a frame of 112 bytes"));
}

TEST_F(MatchingAnswerTest, TheClientsApplicationsAreCheckedBeforeTheyGoOn)
{
    OBJECT_DATA& o = gObj[master];
    o.Class = 1;
    o.ChangeUp = 1;
    o.Level = 200;
    o.mLevel = 30;
    struct Case
    {
        const char* what;
        Bytes frame;
        int32_t guildNumber;
        uint8_t pkLevel;
        Bytes refusal; // empty: forwarded
    } cases[] = {
        {"a guild member", C1(0xED, 0x04, {7, 0, 0, 0}), 5, 0, {0xC1, 0x08, 0xED, 0x04, 0xFD, 0xFF, 0xFF, 0xFF}},
        {"an outlaw", C1(0xED, 0x04, {7, 0, 0, 0}), 0, 4, {0xC1, 0x08, 0xED, 0x04, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"a short frame", C1(0xED, 0x04, {7, 0}), 0, 0, {}},
        {"a guildless player", C1(0xED, 0x04, {7, 0, 0, 0}), 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        sent_.clear();
        requests_.clear();
        o.lpUserData->GuildNumber = c.guildNumber;
        o.PkLevel = c.pkLevel;
        ProtocolCore(0xED, c.frame.data(), static_cast<int>(c.frame.size()), master, 0);
        if (!c.refusal.empty())
        {
            EXPECT_EQ(SentTo(master, 0xED, 0x04), std::vector<Bytes>{c.refusal}) << c.what;
            EXPECT_TRUE(requests_.empty()) << c.what;
        }
        else if (c.frame.size() < 8)
        {
            EXPECT_TRUE(requests_.empty()) << c.what;
        }
        else
        {
            Bytes apply = {0xC1, 0x20, 0xA3, 0x04, static_cast<uint8_t>(master), 0, 0, 0, 7, 0, 0, 0,
                           'H',  'a',  'l',  'v',  'a',  'r',  'd',  0,    0,    0,    0,
                           0x09, 230,  0,    0,    0,    0,    0,    0,    0};
            EXPECT_EQ(requests_, std::vector<Bytes>{apply}) << c.what;
        }
    }
}

TEST_F(MatchingAnswerTest, TheServicesMemberCountFillsTheMatchingPartyUpToFive)
{
    USER_DATA& u = *gObj[master].lpUserData;
    gParty.AllocPartyArray();
    // The leader's party from before he advertised it is no matching party yet.
    const int party = gParty.CreateParty(master, gObj[master].DBNumber, gObj[master].Level);
    ASSERT_GE(party, 0);
    gObj[master].PartyNumber = party;
    ASSERT_EQ(gParty.Get(party)->Matching, 0);
    u.PartyMatchingRegistered = 1;
    u.PartyMatchingLeader = 1;
    const auto joinHere = [this](int member) {
        Bytes join = Frame(0xC1, 12, 0xA4, 0x10);
        Put32(join, 4, master);
        Put32(join, 8, member);
        Answer(QuorinAnsFixAddPartyMember, join);
    };
    Player(kFirstUser + 1, "Brannoc");
    joinHere(kFirstUser + 1);
    EXPECT_EQ(gObj[kFirstUser + 1].PartyNumber, party);
    EXPECT_EQ(gParty.Get(party)->Matching, 1);

    // Five members by the service, three of them on other servers: the party is full for matching.
    Bytes list = Frame(0xC1, 156, 0xA4, 0x11);
    Put32(list, 4, master);
    Put32(list, 8, 5);
    Put32(list, 12, 7);
    Answer(QuorinAnsPartyMatchingMemberList, list);
    EXPECT_EQ(gParty.Get(party)->MatchingValue, 5);
    EXPECT_EQ(u.PartyMatchingCount, 5);
    Player(kFirstUser + 2, "Cedric");
    joinHere(kFirstUser + 2);
    EXPECT_EQ(gObj[kFirstUser + 2].PartyNumber, -1);
    EXPECT_EQ(SentTo(master, 0x41), (std::vector<Bytes>{{0xC1, 0x04, 0x41, 0x02}}));
    EXPECT_EQ(SentTo(kFirstUser + 2, 0x41), (std::vector<Bytes>{{0xC1, 0x04, 0x41, 0x02}}));
    for (int i : {master, kFirstUser + 1})
        gObj[i].PartyNumber = -1;
    gParty.FreePartyArray();
}
