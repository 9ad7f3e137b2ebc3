// Party matching of the extended service on a database of its own: listings, applications, the
// leader's decision, the party table with its member lists across world servers, withdrawal and
// the end of a party, each by the bytes the message tables give.
#include "quorin_db_fixture.h"

#include <string>

namespace
{
Bytes Req(uint8_t sub, int size)
{
    Bytes f = C1Frame(0xA4, size);
    f[3] = sub;
    return f;
}

// acceptType 1: applicants join without the leader's decision.
Bytes Register(const std::string& leader, int32_t index, uint8_t acceptType = 0)
{
    Bytes f = Req(0x00, 88);
    PutLe<int32_t>(f, 4, index);
    PutText(f, 8, leader);
    PutText(f, 19, "Cave run");
    PutLe<uint16_t>(f, 66, 10);
    PutLe<uint16_t>(f, 68, 200);
    PutLe<uint16_t>(f, 70, 3);
    PutLe<uint16_t>(f, 72, 150);
    f[74] = 0x06; // wanted classes
    f[75] = acceptType;
    f[76] = 1;
    f[85] = 0;
    f[86] = 0x10;
    return f;
}

Bytes Join(const std::string& name, const std::string& leader, int32_t index)
{
    Bytes f = Req(0x02, 48);
    PutText(f, 4, name);
    PutText(f, 15, leader);
    PutLe<int32_t>(f, 32, index);
    PutLe<int32_t>(f, 40, 50);
    f[47] = 2;
    return f;
}

Bytes Decide(const std::string& leader, int32_t leaderIndex, const std::string& name, uint8_t decision)
{
    Bytes f = Req(0x05, 52);
    PutLe<int32_t>(f, 4, leaderIndex);
    f[12] = decision;
    PutText(f, 15, leader);
    PutText(f, 26, name);
    return f;
}

struct PartyMatching : QuorinDb
{
    void Enter(const std::string& name, uint16_t index, int slot)
    {
        Dispatch(FriendEnter(name, index, static_cast<uint8_t>(slot + 1)), slot);
    }
    void Leave(const std::string& name, int slot)
    {
        Bytes f = C1Frame(0x02, 22);
        PutText(f, 3, name);
        f[21] = 1;
        Dispatch(f, slot);
    }
    std::vector<Bytes> Sub(int slot, uint8_t sub)
    {
        std::vector<Bytes> out;
        for (Bytes& f : Frames(slot, 0xA4))
            if (f[0] == 0xC1 && f[3] == sub)
                out.push_back(f);
        return out;
    }
    Bytes Ask(const Bytes& f, int slot = 0)
    {
        peers.Clear();
        Dispatch(f, slot);
        return LastTo(slot, 0xA4);
    }
    // Halvard leads on server 1 (index 10); members enter on server 2 from index 20.
    void Lead()
    {
        Enter("Halvard", 10, 0);
        ASSERT_EQ(Ask(Register("Halvard", 10)), (Bytes{0xC1, 12, 0xA4, 0x00, 10, 0, 0, 0, 0, 0, 0, 0}));
    }
    int Accept(const std::string& name, int32_t index)
    {
        Enter(name, static_cast<uint16_t>(index), 1);
        Ask(Join(name, "Halvard", index), 1);
        peers.Clear();
        Dispatch(Decide("Halvard", 10, name, 1));
        std::vector<Bytes> mine = Sub(0, 0x05);
        return mine.empty() ? 99 : GetLe<int32_t>(mine.front(), 4);
    }
};
}

TEST_F(PartyMatching, AnAbsentLeaderIsNotListedAndAPresentOneIsListedOnce)
{
    peers.Clear();
    Dispatch(Register("Halvard", 10));
    EXPECT_TRUE(peers.SentTo(0).empty()) << "nothing is sent for a leader who is not in play";
    Lead();
    EXPECT_EQ(Ask(Register("Halvard", 10)), (Bytes{0xC1, 12, 0xA4, 0x00, 10, 0, 0, 0, 0, 0, 0, 0}))
        << "registering again keeps the party and still answers 0";
    EXPECT_EQ(protocol->PartyMatching().Count(), 1u);

    Bytes list = Req(0x01, 36);
    PutLe<int32_t>(list, 4, 77);
    PutLe<int32_t>(list, 8, 1);
    Bytes a = Ask(list, 1);
    ASSERT_EQ(a.size(), 532u);
    EXPECT_EQ(Slice(a, 0, 5), (Bytes{0xC2, 0x02, 0x14, 0xA4, 0x01}));
    EXPECT_EQ(GetLe<int32_t>(a, 8), 77);
    EXPECT_EQ(GetLe<int32_t>(a, 12), 1);
    EXPECT_EQ(GetLe<int32_t>(a, 20), 1);
    EXPECT_EQ(GetText(a, 28, 11), "Halvard");
    EXPECT_EQ(GetText(a, 28 + 11, 41), "Cave run");
    EXPECT_EQ(GetLe<uint16_t>(a, 28 + 52), 10);
    EXPECT_EQ(GetLe<uint16_t>(a, 28 + 54), 200);
    EXPECT_EQ(GetLe<int32_t>(a, 28 + 60), 150);
    EXPECT_EQ(a[28 + 64], 0x10);
    EXPECT_EQ(a[28 + 65], 0x06);
    EXPECT_EQ(GetLe<int32_t>(a, 28 + 76), 2) << "the leader's server code plus 1";
}

TEST_F(PartyMatching, TheJoinableListTakesLevelAndClass)
{
    Lead();
    struct Case
    {
        int32_t level;
        uint8_t classBit;
        int32_t count;
    } cases[] = {{50, 0x02, 1}, {5, 0x02, 0}, {50, 0x01, 0}, {201, 0x04, 0}};
    for (const Case& c : cases)
    {
        Bytes list = Req(0x01, 36);
        PutLe<int32_t>(list, 12, 2);
        PutLe<int32_t>(list, 16, c.level);
        list[20] = c.classBit;
        Bytes a = Ask(list);
        EXPECT_EQ(GetLe<int32_t>(a, 12), c.count) << c.level << " " << int(c.classBit);
        EXPECT_EQ(GetLe<int32_t>(a, 20), c.count) << "pages of the joinable count";
    }
}

TEST_F(PartyMatching, ApplicationsAreRefusedByTheRulesOfTheJoin)
{
    Lead();
    EXPECT_EQ(GetLe<int32_t>(Ask(Join("Halvard", "Halvard", 10)), 8), -5);
    EXPECT_EQ(GetLe<int32_t>(Ask(Join("Brannoc", "Nobody", 21), 1), 8), -2);
    peers.Clear();
    Dispatch(Join("Brannoc", "Halvard", 21), 1);
    EXPECT_EQ(LastTo(1, 0xA4), (Bytes{0xC1, 12, 0xA4, 0x02, 21, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Sub(0, 0x08), (std::vector<Bytes>{{0xC1, 8, 0xA4, 0x08, 10, 0, 0, 0}})) << "the leader is told";
    EXPECT_EQ(GetLe<int32_t>(Ask(Join("Brannoc", "Halvard", 21), 1), 8), -4);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(GetLe<int32_t>(Ask(Join("Appl" + std::to_string(i), "Halvard", 30 + i), 1), 8), 0) << i;
    EXPECT_EQ(GetLe<int32_t>(Ask(Join("Elevnth", "Halvard", 40), 1), 8), -7);

    Bytes mine = Req(0x03, 20);
    PutLe<int32_t>(mine, 4, 21);
    PutText(mine, 8, "Brannoc");
    Bytes state = Ask(mine, 1);
    EXPECT_EQ(state.size(), 24u);
    EXPECT_EQ(GetLe<int32_t>(state, 8), 0);
    EXPECT_EQ(state[12], 1) << "the leader's server code";
    EXPECT_EQ(GetText(state, 13, 11), "Halvard");

    Bytes theirs = Req(0x04, 20);
    PutLe<int32_t>(theirs, 4, 10);
    PutText(theirs, 8, "Halvard");
    Bytes applicants = Ask(theirs);
    ASSERT_EQ(applicants.size(), 180u);
    EXPECT_EQ(GetLe<int32_t>(applicants, 12), 10);
    EXPECT_EQ(GetText(applicants, 20, 11), "Brannoc");
    EXPECT_EQ(applicants[20 + 11], 2);
    EXPECT_EQ(GetLe<int32_t>(applicants, 20 + 12), 50);
}

TEST_F(PartyMatching, FiveMembersFillAPartyAndEachMemberHearsTheList)
{
    Lead();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Accept("Member" + std::to_string(i), 20 + i), 0) << i;
    Bytes applicantCopy = Sub(1, 0x05).front();
    EXPECT_EQ(applicantCopy[17], 1);
    EXPECT_EQ(GetText(applicantCopy, 19, 11), "Member3");
    EXPECT_EQ(Accept("Sixth", 30), -2) << "a full party takes no sixth member";
    EXPECT_EQ(protocol->PartyMatching().FindByLeader("Halvard")->MemberCount, 5);
    EXPECT_EQ(Sql("SELECT CurMemberCount FROM vyronline.PartyMatchingList"), "5");

    peers.Clear();
    Bytes ask = Req(0x11, 15);
    PutText(ask, 4, "Halvard");
    Dispatch(ask);
    std::vector<Bytes> lists = Sub(1, 0x11);
    ASSERT_EQ(lists.size(), 4u) << "one list for each member on server 2";
    const Bytes& l = lists.front();
    ASSERT_EQ(l.size(), 156u);
    EXPECT_EQ(GetLe<int32_t>(l, 4), 20);
    EXPECT_EQ(GetLe<int32_t>(l, 8), 5);
    EXPECT_EQ(GetLe<int32_t>(l, 16), 1) << "slot 0 in use";
    EXPECT_EQ(GetLe<int32_t>(l, 20), 0) << "the leader plays on another server";
    EXPECT_EQ(GetText(l, 24, 11), "Halvard");
    EXPECT_EQ(GetLe<int32_t>(l, 36), 10);
    EXPECT_EQ(GetLe<int32_t>(l, 40), 2);
    EXPECT_EQ(GetLe<int32_t>(l, 16 + 28 + 4), 1) << "the member on the receiver's server";
    EXPECT_EQ(Sub(0, 0x11).size(), 1u);
}

TEST_F(PartyMatching, AOneMemberPartyGetsAnEmptyListAndChatReachesEveryPresentMember)
{
    Lead();
    peers.Clear();
    Bytes ask = Req(0x11, 15);
    PutText(ask, 4, "Halvard");
    Dispatch(ask);
    std::vector<Bytes> own = Sub(0, 0x11);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(GetLe<int32_t>(own.front(), 8), 0);
    EXPECT_EQ(Slice(own.front(), 16, 140), Bytes(140, 0));

    Accept("Brannoc", 21);
    peers.Clear();
    Bytes chat = Req(0x12, 84);
    PutLe<int32_t>(chat, 4, protocol->PartyMatching().FindByLeader("Halvard")->PartyNumber);
    PutText(chat, 8, "to the cave");
    PutText(chat, 71, "Brannoc");
    Dispatch(chat, 1);
    ASSERT_EQ(Sub(0, 0x12).size(), 1u);
    ASSERT_EQ(Sub(1, 0x12).size(), 1u);
    const Bytes relay = Sub(1, 0x12).front();
    EXPECT_EQ(relay.size(), 88u);
    EXPECT_EQ(GetLe<int32_t>(relay, 4), 21);
    EXPECT_EQ(GetText(relay, 12, 63), "to the cave");
    EXPECT_EQ(GetText(relay, 75, 11), "Brannoc");
}

TEST_F(PartyMatching, ALeaderWhoWithdrawsTellsMembersAndApplicantsApart)
{
    Lead();
    Accept("Brannoc", 21);
    Accept("Dunmore", 22);
    for (int i = 0; i < 3; ++i)
    {
        Enter("Appl" + std::to_string(i), static_cast<uint16_t>(30 + i), 1);
        Ask(Join("Appl" + std::to_string(i), "Halvard", 30 + i), 1);
    }
    peers.Clear();
    Bytes withdraw = Req(0x06, 20);
    PutText(withdraw, 5, "Halvard");
    PutLe<int32_t>(withdraw, 16, 10);
    Dispatch(withdraw);
    std::vector<Bytes> notices = Sub(1, 0x06);
    ASSERT_EQ(notices.size(), 5u);
    int members = 0, applicants = 0;
    for (const Bytes& n : notices)
        (GetLe<int32_t>(n, 12) == 0 ? members : applicants) += 1;
    EXPECT_EQ(members, 2);
    EXPECT_EQ(applicants, 3);
    EXPECT_EQ(Sub(0, 0x06), (std::vector<Bytes>{{0xC1, 16, 0xA4, 0x06, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(protocol->PartyMatching().Count(), 0u);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PartyMatchingList"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PartyMatchingWaitList"), "0");
    EXPECT_EQ(GetLe<int32_t>(Ask(withdraw), 12), -1) << "no party of that leader any more";
}

TEST_F(PartyMatching, APartyEndsWhenItsLastPresentMemberLeavesAndARestartStartsEmpty)
{
    Lead();
    Accept("Brannoc", 21);
    Enter("Appl", 30, 1);
    Ask(Join("Appl", "Halvard", 30), 1);
    Leave("Brannoc", 1);
    EXPECT_EQ(protocol->PartyMatching().Count(), 1u);
    Leave("Halvard", 0);
    EXPECT_EQ(protocol->PartyMatching().Count(), 0u);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PartyMatchingList"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PartyMatchingWaitList"), "0");

    Enter("Halvard", 10, 0);
    Ask(Register("Halvard", 10));
    Start();
    EXPECT_EQ(protocol->PartyMatching().Count(), 0u);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PartyMatchingList"), "0");
}

TEST_F(PartyMatching, AnAutomaticPartyPlacesTheApplicantAndRemovalTellsBothSides)
{
    Enter("Halvard", 10, 0);
    Ask(Register("Halvard", 10, 1));
    Enter("Brannoc", 21, 0);
    peers.Clear();
    Dispatch(Join("Brannoc", "Halvard", 21));
    std::vector<Bytes> placed = Sub(0, 0x05);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0][16], 2);
    EXPECT_EQ(placed[0][17], 0);
    EXPECT_EQ(placed[1][17], 1);
    EXPECT_EQ(Sub(0, 0x10), (std::vector<Bytes>{{0xC1, 12, 0xA4, 0x10, 10, 0, 0, 0, 21, 0, 0, 0}}))
        << "leader and member on one server join there";
    EXPECT_TRUE(Sub(0, 0x02).empty()) << "no join answer after a placement";

    peers.Clear();
    Bytes remove = Req(0x07, 20);
    PutText(remove, 4, "Brannoc");
    PutLe<int32_t>(remove, 16, 10);
    Dispatch(remove);
    std::vector<Bytes> removal = Sub(0, 0x07);
    ASSERT_EQ(removal.size(), 2u);
    EXPECT_EQ(removal[0], (Bytes{0xC1, 20, 0xA4, 0x07, 10, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(removal[1][16], 1);
    EXPECT_EQ(protocol->PartyMatching().FindByLeader("Halvard")->MemberCount, 1);
}

TEST_F(PartyMatching, ARejectedApplicantOnTheLeadersServerIsNotPlacedInTheLocalParty)
{
    Lead();
    Enter("Brannoc", 21, 0);
    Ask(Join("Brannoc", "Halvard", 21));
    peers.Clear();
    Dispatch(Decide("Halvard", 10, "Brannoc", 0));
    std::vector<Bytes> copies = Sub(0, 0x05);
    ASSERT_EQ(copies.size(), 2u);
    for (const Bytes& c : copies)
        EXPECT_EQ(GetLe<int32_t>(c, 4), 0);
    EXPECT_TRUE(Sub(0, 0x10).empty()) << "no join-here message for a rejection";
    EXPECT_EQ(protocol->PartyMatching().FindByLeader("Halvard")->MemberCount, 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.PartyMatchingWaitList"), "0");
}

TEST(PartyMatchingTable, APartyNumberStaysDistinctAfterAnEarlierPartyEnded)
{
    CPartyMatchingTable table;
    ASSERT_TRUE(table.CreateParty(1, 0, 10, "Halvard"));
    ASSERT_TRUE(table.CreateParty(1, 0, 11, "Brannoc"));
    EXPECT_FALSE(table.CreateParty(1, 0, 10, "Halvard")) << "one party per leader";
    table.DeleteParty("Halvard");
    ASSERT_TRUE(table.CreateParty(2, 1, 12, "Corwen"));
    EXPECT_NE(table.FindByLeader("Corwen")->PartyNumber, table.FindByLeader("Brannoc")->PartyNumber);

    struct Case
    {
        const char* member;
        int result;
    } cases[] = {{"Dunmore", 0}, {"Dunmore", -4}, {"Elspeth", 0}, {"Fenwick", 0}, {"Garrick", 0}, {"Hollis", -2}};
    for (const Case& c : cases)
        EXPECT_EQ(table.AddMember("Corwen", c.member, 30, 2, 1), c.result) << c.member;
    EXPECT_EQ(table.AddMember("Nobody", "Hollis", 30, 2, 1), -1);
    EXPECT_EQ(table.DelMember("Corwen", "Hollis"), -2);
    EXPECT_EQ(table.DelMember("Corwen", "Elspeth"), 0);
    EXPECT_EQ(table.FindByLeader("Corwen")->MemberCount, 4);
    EXPECT_EQ(table.MemberConnected("Nobody", 1, 1, 1), -1);
}
