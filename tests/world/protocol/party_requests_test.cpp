// Party requests, the member lists and leaving, through the client handlers.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/handlers/client/party_requests.h"
#include "world/wire/client/party_senders.h"

namespace
{
class PartyRequestsTest : public ClientMessagesTest
{
protected:
    static constexpr int A = kFirstUser;
    static constexpr int B = kFirstUser + 1;
    static constexpr int C = kFirstUser + 2;
    static constexpr int D = kFirstUser + 3;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        gParty.AllocPartyArray();
        const char* names[] = {"Aldric", "Corvin", "Edda", "Frey"};
        for (int i = A; i <= D; ++i)
        {
            OBJECT_DATA& o = Player(i, names[i - A]);
            o.DBNumber = 500 + i;
            o.Level = 30;
            o.m_Option = 3;
            o.MaxLife = 100;
            o.Life = 80;
        }
    }
    void TearDown() override
    {
        gParty.FreePartyArray();
        ClientMessagesTest::TearDown();
    }
    void Ask(int from, int to)
    {
        Advance(400);
        const Bytes f = {0xC1, 0x05, 0x40, static_cast<uint8_t>(to >> 8), static_cast<uint8_t>(to)};
        CGPartyRequestRecv(f.data(), static_cast<int>(f.size()), from);
    }
    void Answer(int from, int requester, uint8_t yes)
    {
        Advance(400);
        const Bytes f = {0xC1, 0x06, 0x41, yes, static_cast<uint8_t>(requester >> 8), static_cast<uint8_t>(requester)};
        CGPartyRequestResultRecv(f.data(), static_cast<int>(f.size()), from);
    }
    void Leave(int from, uint8_t slot)
    {
        const Bytes f = {0xC1, 0x04, 0x43, slot};
        CGPartyLeaveRecv(f.data(), static_cast<int>(f.size()), from, true);
    }
    void Join(int leader, int member)
    {
        Ask(leader, member);
        Answer(member, leader, 1);
    }
    Bytes LastList(int index) const
    {
        const std::vector<Bytes> lists = SentTo(index, 0x42);
        return lists.empty() ? Bytes{} : lists.back();
    }
};

TEST_F(PartyRequestsTest, RequestAndAnswerFormAPartyThatBothSee)
{
    Ask(A, B);
    ASSERT_EQ(SentTo(B, 0x40).size(), 1u);
    EXPECT_EQ(SentTo(B, 0x40)[0], (Bytes{0xC1, 0x05, 0x40, 0x00, static_cast<uint8_t>(A)}));
    Answer(B, A, 1);
    ASSERT_GE(gObj[A].PartyNumber, 0);
    EXPECT_EQ(gObj[B].PartyNumber, gObj[A].PartyNumber);
    for (int who : {A, B})
    {
        const Bytes list = LastList(who);
        ASSERT_EQ(list.size(), 5u + 2 * 40) << who;
        EXPECT_EQ(list[3], 1);
        EXPECT_EQ(list[4], 2);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[5]), 6), "Aldric");
        EXPECT_EQ(list[5 + 10], 0) << "slot of the leader";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[45]), 6), "Corvin");
        EXPECT_EQ(list[45 + 10], 1);
    }
    EXPECT_EQ(gObj[A].PartyRequestPartner, -1) << "the request is closed";
    EXPECT_EQ(gObj[B].m_IfState.use, 0u);
}

TEST_F(PartyRequestsTest, RefusedAnswersAndBusyTargets)
{
    Ask(A, B);
    Answer(B, A, 0);
    EXPECT_EQ(SentTo(A, 0x41).back(), (Bytes{0xC1, 0x04, 0x41, 1}));
    EXPECT_EQ(gObj[A].PartyNumber, -1);

    Join(C, D);
    Ask(A, D);
    EXPECT_EQ(SentTo(A, 0x41).back(), (Bytes{0xC1, 0x04, 0x41, 4})) << "already in a party, without asking";
    EXPECT_TRUE(SentTo(D, 0x40).size() == 1u);

    gObj[B].m_Option = 2;
    Ask(A, B);
    EXPECT_EQ(SentTo(A, 0x41).back(), (Bytes{0xC1, 0x04, 0x41, 1})) << "the party option is off";
}

TEST_F(PartyRequestsTest, SecondMemberLeavingDissolvesAPartyOfTwo)
{
    Join(A, B);
    const int party = gObj[A].PartyNumber;
    Leave(B, 1);
    for (int who : {A, B})
    {
        ASSERT_FALSE(SentTo(who, 0x43).empty()) << who;
        EXPECT_EQ(SentTo(who, 0x43).back(), (Bytes{0xC1, 0x04, 0x43, 0}));
        EXPECT_EQ(gObj[who].PartyNumber, -1);
    }
    EXPECT_FALSE(gParty.IsParty(party));
}

TEST_F(PartyRequestsTest, LeaderLeavingAPartyOfFourLeavesThreeWithANewLeader)
{
    Join(A, B);
    Join(A, C);
    Join(A, D);
    const int party = gObj[A].PartyNumber;
    ASSERT_EQ(gParty.Get(party)->Count, 4);
    Leave(A, 0);
    EXPECT_EQ(gObj[A].PartyNumber, -1);
    EXPECT_EQ(SentTo(A, 0x43).back(), (Bytes{0xC1, 0x04, 0x43, 0}));
    EXPECT_EQ(gParty.Get(party)->Count, 3);
    EXPECT_EQ(gParty.GetMemberIndex(party, 0), B);
    EXPECT_EQ(LastList(C)[4], 3);
}

TEST_F(PartyRequestsTest, OnlyTheLeaderRemovesOthers)
{
    Join(A, B);
    Join(A, C);
    const int party = gObj[A].PartyNumber;
    Leave(B, 2);
    EXPECT_EQ(gParty.GetMemberIndex(party, 2), C) << "a member may not take out another";
    EXPECT_TRUE(Logged("may not remove slot 2"));
    Leave(A, 2);
    EXPECT_EQ(gParty.GetMemberIndex(party, 2), -1);
    EXPECT_EQ(gObj[C].PartyNumber, -1);
    EXPECT_EQ(gParty.Get(party)->Count, 2);
}

TEST_F(PartyRequestsTest, OneUserListShowsAddedLifeAllMembersListDoesNot)
{
    Join(A, B);
    gObj[A].AddLife = 50;
    GCPartyListSendAllMembers(gObj[A].PartyNumber);
    int32_t maxLife = 0;
    std::memcpy(&maxLife, &LastList(B)[5 + 20], 4);
    EXPECT_EQ(maxLife, 100);
    Advance(400);
    GCPartyListSend(B);
    std::memcpy(&maxLife, &LastList(B)[5 + 20], 4);
    EXPECT_EQ(maxLife, 150);
}

TEST_F(PartyRequestsTest, ClosingMemberLeavesHisParty)
{
    Join(A, B);
    Join(A, C);
    gObjPartyLeaveOnClose(C);
    EXPECT_EQ(gObj[C].PartyNumber, -1);
    EXPECT_EQ(gParty.Get(gObj[A].PartyNumber)->Count, 2);
}

TEST_F(PartyRequestsTest, ShortLeaveFrameIsRefused)
{
    Join(A, B);
    const Bytes f = {0xC1, 0x03, 0x43};
    CGPartyLeaveRecv(f.data(), static_cast<int>(f.size()), B, true);
    EXPECT_EQ(gObj[B].PartyNumber, gObj[A].PartyNumber);
    EXPECT_TRUE(Logged("CGPartyLeaveRecv"));
}
} // namespace
