// The party table: creating and filling records, reserved slots, the party's PK level and the per-second
// life-and-mana list.
#include "tests/world/protocol/protocol_fixture.h"
#include "world/wire/client/party.h"

namespace
{
class PartyTest : public ProtocolFixture
{
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        gParty.AllocPartyArray();
        for (int i = kFirstUser; i < kTotal; ++i)
        {
            Connect(i);
            OBJECT_DATA& o = gObj[i];
            o.Connected = PLAYER_PLAYING;
            o.DBNumber = 100 + i;
            o.Level = static_cast<int16_t>(10 * (i - kFirstUser + 1));
            o.PkLevel = 3;
            o.MaxLife = 200;
            o.Life = 100;
            o.MaxMana = 50;
            o.Mana = 50;
            std::snprintf(o.Name, sizeof(o.Name), "user%d", i);
        }
    }
    void TearDown() override
    {
        gParty.FreePartyArray();
        ProtocolFixture::TearDown();
    }
    int Create(int leader) { return gParty.CreateParty(leader, gObj[leader].DBNumber, gObj[leader].Level); }
    int Add(int party, int member)
    {
        return gParty.AddMember(party, member, gObj[member].DBNumber, gObj[member].Level);
    }
};

TEST_F(PartyTest, FullTableRefusesAfterOnePassAndChangesNothing)
{
    for (int i = 0; i < kPlayers; ++i)
        ASSERT_EQ(Create(kFirstUser + i), i);
    const PARTY_DATA before = *gParty.Get(0);
    EXPECT_EQ(Create(kFirstUser), -1);
    EXPECT_EQ(gParty.Get(0)->Number[0], before.Number[0]);
    EXPECT_EQ(gParty.Get(0)->Count, 1);
}

TEST_F(PartyTest, AddMemberRefusals)
{
    const int party = Create(kFirstUser);
    EXPECT_EQ(Add(party, kFirstUser + 1), 1);
    EXPECT_EQ(Add(party, kFirstUser + 1), -2) << "the same user twice";
    EXPECT_EQ(gParty.Get(party)->Count, 2);

    // a matching party whose reported member count is 5 refuses even with free slots
    gParty.Get(party)->Matching = 1;
    gParty.Get(party)->MatchingValue = 5;
    EXPECT_EQ(Add(party, kFirstUser + 2), -1);
    gParty.Get(party)->Matching = 0;

    // five members fill the record
    gParty.Get(party)->Count = MAX_PARTY_MEMBERS;
    EXPECT_EQ(Add(party, kFirstUser + 2), -1);
    EXPECT_EQ(gParty.AddMember(kPlayers + 3, kFirstUser + 2, 1, 1), -1) << "a party number outside the table";
}

TEST_F(PartyTest, LevelRangeFollowsMembersAddedOnly)
{
    const int party = Create(kFirstUser + 1); // level 20
    Add(party, kFirstUser);                   // level 10
    Add(party, kFirstUser + 3);               // level 40
    EXPECT_EQ(gParty.Get(party)->MinLevel, 10);
    EXPECT_EQ(gParty.Get(party)->MaxLevel, 40);
    gParty.DelPartyMember(party, kFirstUser + 3, gObj[kFirstUser + 3].DBNumber, 1);
    EXPECT_EQ(gParty.Get(party)->MaxLevel, 40);
}

TEST_F(PartyTest, ReservedSlotIsTakenByTheNextMember)
{
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    Add(party, kFirstUser + 2);
    ASSERT_EQ(gParty.DelPartyMember(party, kFirstUser + 1, gObj[kFirstUser + 1].DBNumber, 0), 1);
    const PARTY_DATA& p = *gParty.Get(party);
    EXPECT_EQ(p.Number[1], -1);
    EXPECT_EQ(p.WaitFlag[1], 1) << "release flag 0 keeps the place";
    EXPECT_EQ(Add(party, kFirstUser + 3), 1) << "the reserved slot before any free one";
    EXPECT_EQ(p.Count, 3);

    ASSERT_EQ(gParty.DelPartyMember(party, kFirstUser + 3, gObj[kFirstUser + 3].DBNumber, 1), 1);
    EXPECT_EQ(p.WaitFlag[1], 0);
    EXPECT_EQ(gParty.DelPartyMember(party, kFirstUser + 3, gObj[kFirstUser + 3].DBNumber, 1), -1) << "gone already";
}

TEST_F(PartyTest, PartyPkLevelHoldsUntilNoOutlawRemains)
{
    gObj[kFirstUser + 1].PkLevel = 6;
    gObj[kFirstUser + 2].PkLevel = 5;
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    Add(party, kFirstUser + 2);
    EXPECT_EQ(gParty.GetPartyPkLevel(party), 6);
    EXPECT_EQ(gParty.Get(party)->PkMemberCount, 2);

    gParty.DelPartyMember(party, kFirstUser + 1, gObj[kFirstUser + 1].DBNumber, 1);
    gParty.UpdatePkPartyPenalty(party);
    EXPECT_EQ(gParty.GetPartyPkLevel(party), 6) << "never lowered while an outlaw remains";
    EXPECT_EQ(gParty.Get(party)->PkMemberCount, 1);

    gParty.SetMemberPkLevel(party, kFirstUser + 2, gObj[kFirstUser + 2].DBNumber, 3);
    gParty.UpdatePkPartyPenalty(party);
    EXPECT_EQ(gParty.GetPartyPkLevel(party), 3);
}

TEST_F(PartyTest, LeaderPromotionAndSwap)
{
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    Add(party, kFirstUser + 2);
    gParty.DelMemberBySlot(party, 0);
    gParty.PromoteFirstMember(party);
    EXPECT_EQ(gParty.GetMemberIndex(party, 0), kFirstUser + 1);
    EXPECT_EQ(gParty.GetMemberIndex(party, 1), -1);

    EXPECT_TRUE(gParty.SwapLeader(party, 2));
    EXPECT_EQ(gParty.GetMemberIndex(party, 0), kFirstUser + 2);
    EXPECT_EQ(gParty.GetMemberIndex(party, 2), kFirstUser + 1);
    EXPECT_FALSE(gParty.SwapLeader(party, 3)) << "an empty slot";
}

TEST_F(PartyTest, MemberByName)
{
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    int slot = -1;
    EXPECT_EQ(gParty.GetMemberSlotByName(party, gObj[kFirstUser + 1].Name, slot), 1);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(gParty.GetMemberSlotByName(party, "nobody", slot), 0);
    EXPECT_EQ(gParty.GetMemberSlotByName(kPlayers + 50, gObj[kFirstUser].Name, slot), 0) << "outside the table";
}

TEST_F(PartyTest, RorenMarketCountsMembersOnMap79)
{
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    gObj[kFirstUser].MapNumber = 79;
    gObj[kFirstUser + 1].MapNumber = 79;
    EXPECT_EQ(gParty.GetRorenMarketUserCount(party), 2);
    EXPECT_EQ(gParty.GetRorenMarketUserCount(3), 255) << "a free record";
}

TEST_F(PartyTest, LifeListDropsMembersWhoLeftAndCountsWhatItSends)
{
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    Add(party, kFirstUser + 2);
    gObj[kFirstUser + 2].Connected = PLAYER_LOGGED;
    gObj[kFirstUser + 1].MaxLife = 0; // no division by zero
    GCPartyLifeListSend(party);

    const std::vector<Bytes> got = SentTo(kFirstUser, 0x44);
    ASSERT_EQ(got.size(), 1u);
    const Bytes& f = got[0];
    ASSERT_EQ(f.size(), 4u + 13 * 2);
    EXPECT_EQ(f[1], f.size());
    EXPECT_EQ(f[3], 2);
    EXPECT_EQ(f[4], 50) << "life percent";
    EXPECT_EQ(f[5], 100) << "mana percent";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[6])), gObj[kFirstUser].Name);
    EXPECT_EQ(f[4 + 13], 0);
    EXPECT_TRUE(SentTo(kFirstUser + 2, 0x44).empty());
    EXPECT_EQ(gParty.Get(party)->Count, 2);
    EXPECT_EQ(gParty.Get(party)->WaitFlag[2], 1) << "the reservation stays";
}

TEST_F(PartyTest, ChangeLeaderCommand)
{
    const int party = Create(kFirstUser);
    Add(party, kFirstUser + 1);
    gObj[kFirstUser].PartyNumber = gObj[kFirstUser + 1].PartyNumber = party;
    EXPECT_FALSE(gParty.ChangeLeaderCommand(kFirstUser + 1, kFirstUser)) << "not the leader";
    EXPECT_FALSE(gParty.ChangeLeaderCommand(kFirstUser, kFirstUser + 2)) << "not a member";
    EXPECT_TRUE(gParty.ChangeLeaderCommand(kFirstUser, kFirstUser + 1));
    EXPECT_EQ(gParty.GetMemberIndex(party, 0), kFirstUser + 1);
    EXPECT_FALSE(SentTo(kFirstUser, 0x0D).empty()) << "the notice";
}
} // namespace
