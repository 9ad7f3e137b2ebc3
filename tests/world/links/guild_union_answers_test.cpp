// The guild and union answers of the extended storage service on this server's registry and players.
#include "tests/world/protocol/protocol_fixture.h"
#include "world/handlers/links/guild_answers.h"
#include "world/handlers/links/union_answers.h"
#include "world/social/guild_class.h"
#include "world/data/social/guild_union.h"

namespace
{
class GuildAnswerTest : public ProtocolFixture
{
protected:
    void TearDown() override
    {
        gGuildClass.Clear();
        UnionManager.DelAllUnion();
        ProtocolFixture::TearDown();
    }
    // A guild whose members are online here at the given indexes.
    GUILD_DATA* Guild(int32_t number, const char* name, std::initializer_list<std::pair<const char*, int>> members)
    {
        gGuildClass.AddGuild(number, name, nullptr, members.begin()->first, 0);
        for (const auto& [member, index] : members)
        {
            gGuildClass.AddMember(name, member, index, 0, 0, 0);
            if (index >= 0)
            {
                Playing(index, member);
                gObj[index].lpUserData->lpGuild = gGuildClass.FindGuildByName(name);
            }
        }
        return gGuildClass.FindGuildByName(name);
    }
    static void Put(Bytes& f, size_t at, const std::string& text) { std::copy(text.begin(), text.end(), f.begin() + at); }
    static void Put32(Bytes& f, size_t at, int32_t v) { std::memcpy(f.data() + at, &v, 4); }
    static void Put16(Bytes& f, size_t at, int v)
    {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    static void Run(void (*handler)(const uint8_t*, int), const Bytes& f)
    {
        handler(f.data(), static_cast<int>(f.size()));
    }
};
} // namespace

TEST_F(GuildAnswerTest, ANoticeWithAPercentSignIsKeptButOnlyTheFirstMemberHearsTextFiveThirtySeven)
{
    GUILD_DATA* guild = Guild(5, "Wardens", {{"Aldric", kFirstUser}, {"Corvin", kFirstUser + 1}});
    Bytes f = C1Frame(0x38, 102);
    Put(f, 3, "Wardens");
    Put(f, 12, "fees are 10% now");
    Run(QuorinAnsGuildNotice, f);
    EXPECT_STREQ(guild->Notice, "fees are 10% now");
    EXPECT_EQ(SentTo(kFirstUser, 0x0D).size(), 1u);
    EXPECT_TRUE(SentTo(kFirstUser + 1, 0x0D).empty());

    sent_.clear();
    Put(f, 12, "muster at dawn  ");
    Run(QuorinAnsGuildNotice, f);
    EXPECT_EQ(SentTo(kFirstUser, 0x0D).size(), 1u);
    EXPECT_EQ(SentTo(kFirstUser + 1, 0x0D).size(), 1u);
}

TEST_F(GuildAnswerTest, TheMasterRemovingAMemberHearsFiveAndTheMemberLeavingHimselfTheServicesResult)
{
    struct Case
    {
        const char* what;
        int requester;
        uint8_t expected;
    };
    for (const Case& c : {Case{"the master removes Corvin", kFirstUser, 5}, Case{"Corvin leaves", kFirstUser + 1, 1}})
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        GUILD_DATA* guild = Guild(5, "Wardens", {{"Aldric", kFirstUser}, {"Corvin", kFirstUser + 1}});
        gObj[kFirstUser + 1].lpUserData->GuildNumber = 5;
        Bytes f = C1Frame(0x33, 26);
        f[3] = 1;
        f[4] = 1;
        f[5] = static_cast<uint8_t>(c.requester >> 8);
        f[6] = static_cast<uint8_t>(c.requester);
        Put(f, 7, "Wardens");
        Put(f, 16, "Corvin");
        Run(QuorinAnsGuildMemberDel, f);
        const auto answers = SentTo(c.requester, 0x53);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], (Bytes{0xC1, 0x04, 0x53, c.expected}));
        EXPECT_EQ(guild->MemberCount, 1);
        EXPECT_EQ(gObj[kFirstUser + 1].lpUserData->lpGuild, nullptr);
        gGuildClass.Clear();
        gObjDel(kFirstUser);
        gObjDel(kFirstUser + 1);
    }
}

TEST_F(GuildAnswerTest, AGuildLineFromAnotherServerReachesTheMembersStillHoldingTheirSlots)
{
    Guild(5, "Wardens", {{"Aldric", kFirstUser}, {"Corvin", kFirstUser + 1}, {"Away", -1}});
    std::strcpy(gObj[kFirstUser + 1].Name, "Replaced"); // the slot changed hands
    Bytes f = C1Frame(0x50, 108);
    Put32(f, 4, 5);
    Put(f, 8, "Brenna");
    Put(f, 18, "@on my way");
    Run(QuorinAnsGuildChat, f);
    Bytes expected(103, 0);
    expected[0] = 0xC1;
    expected[1] = 103;
    std::copy_n("Brenna", 6, expected.begin() + 3);
    std::copy_n("@on my way", 10, expected.begin() + 13);
    ASSERT_EQ(SentTo(kFirstUser, 0x00).size(), 1u);
    EXPECT_EQ(SentTo(kFirstUser, 0x00)[0], expected);
    EXPECT_TRUE(SentTo(kFirstUser + 1, 0x00).empty());

    sent_.clear();
    Put32(f, 4, 6);
    Run(QuorinAnsGuildChat, f);
    EXPECT_TRUE(sent_.empty()) << "a guild not loaded here";
}

TEST_F(GuildAnswerTest, ASuccessfulCreationAnswerClosesTheCreationWindow)
{
    const int user = Playing(kFirstUser, "Aldric");
    gObj[user].m_IfState.use = 1;
    gObj[user].m_IfState.type = 5;
    Bytes f = C1Frame(0x30, 67);
    f[12] = static_cast<uint8_t>(user >> 8);
    f[13] = static_cast<uint8_t>(user);
    f[66] = 2;
    Run(QuorinAnsGuildCreate, f);
    EXPECT_EQ(SentTo(user, 0x56)[0], (Bytes{0xC1, 0x05, 0x56, 0, 2}));
    EXPECT_EQ(gObj[user].m_IfState.use, 0u);
}

TEST_F(GuildAnswerTest, AUnionJoinChangesTheRegistryOnlyWhenTheRelationResultSaysSo)
{
    struct Case
    {
        uint8_t relation;
        bool changes;
    };
    for (const Case& c : {Case{0x00, false}, Case{0x10, false}, Case{0x01, true}, Case{0x11, true}})
    {
        SCOPED_TRACE(c.relation);
        sent_.clear();
        GUILD_DATA* member = Guild(5, "Wardens", {{"Aldric", kFirstUser}});
        GUILD_DATA* master = Guild(9, "Crowns", {{"Corvin", kFirstUser + 1}});
        Bytes f = C1Frame(0xE5, 37);
        f[3] = 1;
        Put16(f, 4, kFirstUser);
        Put16(f, 6, kFirstUser + 1);
        f[8] = c.relation;
        f[9] = 1;
        Put32(f, 12, 5);
        Put32(f, 16, 9);
        Run(QuorinAnsRelationShipJoin, f);
        EXPECT_EQ(SentTo(kFirstUser, 0xE6)[0],
                  (Bytes{0xC1, 0x08, 0xE6, 1, 1, c.relation, 0, static_cast<uint8_t>(kFirstUser + 1)}));
        EXPECT_EQ(SentTo(kFirstUser + 1, 0xE6).size(), 1u);
        EXPECT_EQ(member->UnionNumber, c.changes ? 9 : 0);
        EXPECT_EQ(master->UnionNumber, c.changes ? 9 : 0);
        EXPECT_EQ(member->RelationVersion, c.changes ? 1 : 0);
        gGuildClass.Clear();
        gObjDel(kFirstUser);
        gObjDel(kFirstUser + 1);
    }
}

TEST_F(GuildAnswerTest, AJoinOfGuildsNotLoadedHereStillTellsBothMastersWithResultZero)
{
    Playing(kFirstUser, "Aldric");
    Playing(kFirstUser + 1, "Corvin");
    Bytes f = C1Frame(0xE5, 37);
    f[3] = 1;
    Put16(f, 4, kFirstUser);
    Put16(f, 6, kFirstUser + 1);
    f[8] = 0x01;
    f[9] = 2;
    Run(QuorinAnsRelationShipJoin, f);
    EXPECT_EQ(SentTo(kFirstUser, 0xE6)[0][5], 0);
    EXPECT_EQ(SentTo(kFirstUser + 1, 0xE6)[0][5], 0);
}

TEST_F(GuildAnswerTest, BreakingARivalryClearsBothSidesAndLeavingAUnionOnlyTheLeaver)
{
    GUILD_DATA* own = Guild(5, "Wardens", {{"Aldric", kFirstUser}});
    GUILD_DATA* other = Guild(9, "Crowns", {{"Corvin", kFirstUser + 1}});
    own->RivalNumber = 9;
    std::strcpy(own->RivalName, "Crowns");
    other->RivalNumber = 5;
    std::strcpy(other->RivalName, "Wardens");
    Bytes f = C1Frame(0xE6, 20);
    f[8] = 0x01;
    f[9] = 2;
    Put32(f, 12, 5);
    Put32(f, 16, 9);
    Run(QuorinAnsRelationShipBreakOff, f);
    for (const GUILD_DATA* g : {own, other})
    {
        EXPECT_EQ(g->RivalNumber, 0);
        EXPECT_STREQ(g->RivalName, "");
    }

    own->UnionNumber = 9;
    other->UnionNumber = 9;
    f[9] = 1;
    Run(QuorinAnsRelationShipBreakOff, f);
    EXPECT_EQ(own->UnionNumber, 0);
    EXPECT_EQ(other->UnionNumber, 9);
}

TEST_F(GuildAnswerTest, AUnionListOfMoreThanAHundredGuildsIsDropped)
{
    const int user = Playing(kFirstUser, "Aldric");
    for (int count : {2, 101})
    {
        sent_.clear();
        const int size = 16 + 41 * count;
        Bytes f(static_cast<size_t>(size), 0);
        f[0] = 0xC2;
        f[1] = static_cast<uint8_t>(size >> 8);
        f[2] = static_cast<uint8_t>(size);
        f[3] = 0xE9;
        f[4] = static_cast<uint8_t>(count);
        Put16(f, 6, user);
        Run(QuorinAnsUnionList, f);
        EXPECT_EQ(SentTo(user, 0xE9).size(), count == 2 ? 1u : 0u) << count;
    }
}

TEST(UnionTable, RelationsAndMemberLists)
{
    TUnion table;
    EXPECT_EQ(table.AddUnion(9, "Crowns"), 1);
    EXPECT_EQ(table.AddUnion(9, "Renamed"), 0);
    char name[8] = {};
    ASSERT_TRUE(table.GetUnionName(9, name));
    EXPECT_EQ(std::string(name, 7), "Renamed");
    const int32_t members[] = {9, 5};
    const int32_t rivals[] = {12, 5};
    table.SetUnionMembers(9, 2, members);
    table.SetUnionRivals(9, 2, rivals);
    EXPECT_EQ(table.GetGuildRelation(9, 5), 1) << "a guild in both lists is a member";
    EXPECT_EQ(table.GetGuildRelation(9, 12), 2);
    EXPECT_EQ(table.GetGuildRelation(9, 77), 0);
    EXPECT_EQ(table.GetGuildRelation(4, 5), 0);
    table.SetUnionMembers(9, 0, members);
    int count = 0;
    int32_t list[100] = {};
    EXPECT_EQ(table.GetGuildUnionMemberList(9, count, list), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table.DelUnion(4), -1);
    EXPECT_EQ(table.DelUnion(9), 1);
    EXPECT_EQ(table.SearchUnion(9), nullptr);
}
