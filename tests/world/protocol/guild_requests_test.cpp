// Guild joining, leaving and creation, guild wars and the union messages, through the client handlers.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/handlers/client/guild_requests.h"
#include "world/social/guild_senders.h"
#include "world/handlers/client/guild_union_requests.h"
#include "world/handlers/client/guild_war.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/data/social/guild_union.h"

#include <utility>

namespace
{
class GuildRequestsTest : public ClientMessagesTest
{
public:
    static constexpr int A = kFirstUser;
    static constexpr int B = kFirstUser + 1;
    static constexpr int C = kFirstUser + 2;
    static constexpr int D = kFirstUser + 3;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        gConfigArdo.MaxGuildMember = 80;
        gConfigArdo.GuildDestroy = 1;
        gConfigArdo.AllianceMinGuildMember = 20;
        gConfigArdo.AllianceMaxGuilds = 5;
        g_GensSystem.CanJoinGuildWhileOppositeGens = 0;
        const char* names[] = {"Aldric", "Corvin", "Edda", "Frey"};
        for (int i = A; i <= D; ++i)
        {
            OBJECT_DATA& o = Player(i, names[i - A]);
            o.Level = 200;
            o.m_Option = 3;
            o.lpUserData->GensInfluence = 1;
            std::strcpy(o.lpUserData->PersonalCode, "1234567");
        }
    }
    void TearDown() override
    {
        gGuildClass.Clear();
        UnionManager.DelAllUnion();
        ClientMessagesTest::TearDown();
    }
    // A guild of these online members (the first its master) and as many more offline ones.
    GUILD_DATA* Guild(int32_t number, const char* name, std::initializer_list<int> online, int offline = 0)
    {
        GUILD_DATA* g = gGuildClass.AddGuild(number, name, nullptr, gObj[*online.begin()].Name, 0);
        int status = 128;
        for (int index : online)
        {
            gGuildClass.AddMember(name, gObj[index].Name, index, 0, status, 0);
            gObj[index].lpUserData->lpGuild = g;
            gObj[index].lpUserData->GuildNumber = number;
            gObj[index].lpUserData->GuildStatus = status;
            status = 0;
        }
        for (int i = 0; i < offline; ++i)
            gGuildClass.AddMember(name, ("Away" + std::to_string(i)).c_str(), -1, 0, 0, 255);
        GuildRecount(*g);
        return g;
    }
    void Send(void (*handler)(const uint8_t*, int, int), const Bytes& f, int from)
    {
        Advance(400);
        handler(f.data(), static_cast<int>(f.size()), from);
    }
    void AskToJoin(int from, int master)
    {
        Send(CGGuildRequestRecv, {0xC1, 0x05, 0x50, static_cast<uint8_t>(master >> 8), static_cast<uint8_t>(master)},
             from);
    }
    Bytes Leave(const char* member, const char* code)
    {
        Bytes f = C1Frame(0x53, 33);
        std::memcpy(f.data() + 3, member, strnlen(member, 10));
        std::memcpy(f.data() + 13, code, strnlen(code, 20));
        return f;
    }
};

TEST_F(GuildRequestsTest, AJoinRequestIsRefusedWithTheAnswerOfTheFirstRuleItBreaks)
{
    struct Case
    {
        const char* what;
        void (*arrange)(GuildRequestsTest&);
        uint8_t answer;
    };
    const Case cases[] = {
        {"the requester is level 5", [](GuildRequestsTest&) { gObj[B].Level = 5; }, 7},
        {"the requester is in a guild", [](GuildRequestsTest& t) { t.Guild(9, "Others", {B}); }, 5},
        {"the master takes no requests", [](GuildRequestsTest&) { gObj[A].m_Option = 0; }, 0},
        {"the target is a plain member", [](GuildRequestsTest& t) { t.Guild(3, "Wolves", {C, A}); }, 4},
        {"the guild is at war", [](GuildRequestsTest&) { gObj[A].lpUserData->lpGuild->WarState = 1; }, 6},
        {"the level rule is full (200 / 10 = 20)", [](GuildRequestsTest& t) { t.Guild(5, "Ravens", {A}, 19); }, 2},
        {"the configured size is lower", [](GuildRequestsTest&) { gConfigArdo.MaxGuildMember = 1; }, 2},
        {"the requester is in no faction", [](GuildRequestsTest&) { gObj[B].lpUserData->GensInfluence = 0; }, 0xA3},
        {"the master is in another faction", [](GuildRequestsTest&) { gObj[A].lpUserData->GensInfluence = 2; }, 0xA2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gGuildClass.Clear();
        for (int i = A; i <= D; ++i)
        {
            gObj[i].lpUserData->lpGuild = nullptr;
            gObj[i].lpUserData->GuildNumber = 0;
            gObj[i].lpUserData->GensInfluence = 1;
            gObj[i].Level = 200;
            gObj[i].m_Option = 3;
            gObj[i].m_IfState.use = 0;
        }
        gConfigArdo.MaxGuildMember = 80;
        Guild(4, "Ravens", {A});
        c.arrange(*this);
        sent_.clear();
        AskToJoin(B, A);
        EXPECT_EQ(SentTo(B, 0x51), (std::vector<Bytes>{{0xC1, 0x04, 0x51, c.answer}}));
        EXPECT_TRUE(SentTo(A, 0x50).empty());
    }
}

TEST_F(GuildRequestsTest, TheMasterIsAskedAndOnlyAnAnswerToThatRequestCounts)
{
    Guild(4, "Ravens", {A});
    AskToJoin(B, A);
    EXPECT_EQ(SentTo(A, 0x50), (std::vector<Bytes>{{0xC1, 0x05, 0x50, 0x00, static_cast<uint8_t>(B)}}));
    EXPECT_TRUE(Logged("[Corvin][Corvin] Guild Request - Join : Ravens"));

    // An answer naming a player who never asked takes no one in.
    Send(CGGuildRequestResultRecv, {0xC1, 0x06, 0x51, 1, 0x00, static_cast<uint8_t>(C)}, A);
    EXPECT_TRUE(Logged("Guild Request - answer to no pending request"));
    Send(CGGuildRequestResultRecv, {0xC1, 0x06, 0x51, 0, 0x00, static_cast<uint8_t>(B)}, A);
    EXPECT_EQ(SentTo(B, 0x51), (std::vector<Bytes>{{0xC1, 0x04, 0x51, 0}}));
    EXPECT_EQ(gObj[A].m_IfState.use, 0u);
    EXPECT_EQ(gObj[B].m_IfState.use, 0u);
}

TEST_F(GuildRequestsTest, TheMemberListHoldsTheUsedSlotsInOrder)
{
    GUILD_DATA* g = Guild(4, "Ravens", {A, B});
    g->TotalScore = 0x01020304;
    g->PlayScore = 7;
    Send([](const uint8_t*, int, int index) { GCGuildMemberListSend(index); }, {}, B);
    const std::vector<Bytes> lists = SentTo(B, 0x52);
    ASSERT_EQ(lists.size(), 1u);
    const Bytes& f = lists[0];
    ASSERT_EQ(f.size(), 56u + 2 * 13);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 13), (Bytes{0xC2, 0, 82, 0x52, 1, 2, 0, 0, 4, 3, 2, 1, 7}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[56])), "Aldric");
    EXPECT_EQ(f[66], 0);
    EXPECT_EQ(f[67], 0x80);
    EXPECT_EQ(f[68], 128);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[69])), "Corvin");
    EXPECT_EQ(f[81], 0);

    // Without a guild: the header alone, result 0.
    sent_.clear();
    Send([](const uint8_t*, int, int index) { GCGuildMemberListSend(index); }, {}, C);
    ASSERT_EQ(SentTo(C, 0x52).size(), 1u);
    Bytes empty(56, 0);
    empty[0] = 0xC2;
    empty[2] = 56;
    empty[3] = 0x52;
    EXPECT_EQ(SentTo(C, 0x52)[0], empty);
}

TEST_F(GuildRequestsTest, LeavingAsksForTheWholePersonalCode)
{
    Guild(4, "Ravens", {A, B});
    struct Case
    {
        const char* what;
        int from;
        const char* member;
        const char* code;
        bool notice525;
        const char* logged;
        int leaveAnswer; // -1 none
    };
    const Case cases[] = {
        {"a member with a wrong code", B, "Corvin", "7654321", true, "[Corvin][Corvin] Guild Request - Leave : Ravens", -1},
        {"a member with an empty code", B, "Corvin", "", true, "Guild Request - Leave", -1},
        {"a member with a shortened code", B, "Corvin", "1234", true, "Guild Request - Leave", -1},
        {"a member naming another", B, "Aldric", "1234567", false, nullptr, 0},
        {"the master with a shortened code", A, "Corvin", "123", false, nullptr, 0},
        {"the master naming a stranger", A, "Nobody", "1234567", false, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        lines_.clear();
        Send(CGGuildLeaveRecv, Leave(c.member, c.code), c.from);
        EXPECT_EQ(!SentTo(c.from, 0x0D).empty(), c.notice525);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(Logged(c.logged));
        }
        EXPECT_FALSE(Logged("Dismiss All"));
        if (c.leaveAnswer >= 0)
        {
            EXPECT_EQ(SentTo(c.from, 0x53),
                      (std::vector<Bytes>{{0xC1, 0x04, 0x53, static_cast<uint8_t>(c.leaveAnswer)}}));
        }
    }
    Send(CGGuildLeaveRecv, Leave("Corvin", "1234567"), A);
    EXPECT_TRUE(Logged("[Aldric][Aldric] Guild Request - Dismiss All : Ravens"));
    gConfigArdo.GuildDestroy = 0;
    sent_.clear();
    Send(CGGuildLeaveRecv, Leave("Corvin", "1234567"), B);
    EXPECT_EQ(SentTo(B, 0x53), (std::vector<Bytes>{{0xC1, 0x04, 0x53, 3}}));
}

TEST_F(GuildRequestsTest, AGuildNameOutsideThreeToEightCharactersIsRefused)
{
    struct Case
    {
        const char* name;
        bool refused;
    };
    for (const Case& c : {Case{"", true}, Case{"Ab", true}, Case{"Abc", false}, Case{"Abcdefgh", false}})
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        Bytes f = C1Frame(0x55, 44);
        std::memcpy(f.data() + 4, c.name, std::strlen(c.name));
        Send(CGGuildCreateRecv, f, A);
        const std::vector<Bytes> refusal = {{0xC1, 0x05, 0x56, 0x02, 0x00}};
        EXPECT_EQ(SentTo(A, 0x56), c.refused ? refusal : std::vector<Bytes>{});
    }
}

TEST_F(GuildRequestsTest, TheCreateWindowOpensFromTheConfiguredLevel)
{
    gConfigArdo.GuildCreateLevel = 150;
    gObj[A].Level = 149;
    Send(CGGuildMasterAnswerRecv, {0xC1, 0x04, 0x54, 1}, A);
    EXPECT_TRUE(SentTo(A, 0x55).empty());
    gObj[A].Level = 150;
    Send(CGGuildMasterAnswerRecv, {0xC1, 0x04, 0x54, 1}, A);
    EXPECT_EQ(SentTo(A, 0x55), (std::vector<Bytes>{{0xC1, 0x03, 0x55}}));
}

TEST_F(GuildRequestsTest, TheGuildMarkGoesToTheUserAndHisViewers)
{
    Guild(0x0A0B, "Ravens", {A});
    Sees(B, A);
    GCGuildViewportInfoSend(A, "Ravens", 1);
    const Bytes expected = {0xC2, 0, 17, 0x65, 1, 0x0B, 0x0A, 0, 0, 0x80, 0, 0, 0x80, static_cast<uint8_t>(A), 0, 0, 0};
    EXPECT_EQ(SentTo(A, 0x65), std::vector<Bytes>{expected});
    EXPECT_EQ(SentTo(B, 0x65), std::vector<Bytes>{expected});
    GCGuildViewportDeleteSend(A);
    EXPECT_EQ(SentTo(B, 0x5D), (std::vector<Bytes>{{0xC1, 0x05, 0x5D, 0, static_cast<uint8_t>(A)}}));
}

// On the chaos castles and the survival map the entry goes to the viewers only.
TEST_F(GuildRequestsTest, OnTheChaosCastlesTheGuildMarkGoesToTheViewersOnly)
{
    Guild(0x0A0B, "Ravens", {A});
    Sees(B, A);
    for (const auto& [map, toHimself] : {std::pair{17, true}, std::pair{18, false}, std::pair{23, false},
                                         std::pair{24, true}, std::pair{53, false}, std::pair{97, false}})
    {
        SCOPED_TRACE(map);
        sent_.clear();
        gObj[A].MapNumber = static_cast<uint16_t>(map);
        GCGuildViewportInfoSend(A, "Ravens", 0);
        EXPECT_EQ(SentTo(A, 0x65).size(), toHimself ? 1u : 0u);
        EXPECT_EQ(SentTo(B, 0x65).size(), 1u);
    }
}

// ---- guild wars

TEST_F(GuildRequestsTest, AWarIsDeclaredAnsweredAndStartedForBothGuilds)
{
    Guild(4, "Ravens", {A, C});
    Guild(5, "Wolves", {B});
    GuildWarRequest("Wolves", A, 0);
    EXPECT_EQ(SentTo(A, 0x60), (std::vector<Bytes>{{0xC1, 0x04, 0x60, 1}}));
    EXPECT_EQ(SentTo(B, 0x61), (std::vector<Bytes>{{0xC1, 0x0C, 0x61, 'R', 'a', 'v', 'e', 'n', 's', 0, 0, 0}}));
    Send(CGGuildWarRequestResultRecv, {0xC1, 0x04, 0x61, 1}, B);
    const Bytes ravens = {0xC1, 0x0D, 0x62, 'R', 'a', 'v', 'e', 'n', 's', 0, 0, 0, 0};
    const Bytes wolves = {0xC1, 0x0D, 0x62, 'W', 'o', 'l', 'v', 'e', 's', 0, 0, 0, 1};
    EXPECT_EQ(SentTo(B, 0x62), std::vector<Bytes>{ravens});
    EXPECT_EQ(SentTo(A, 0x62), std::vector<Bytes>{wolves});
    EXPECT_EQ(SentTo(C, 0x62), std::vector<Bytes>{wolves});
    EXPECT_EQ(SentTo(C, 0x64), (std::vector<Bytes>{{0xC1, 0x06, 0x64, 0, 0, 0}}));
    EXPECT_EQ(gObj[A].lpUserData->lpGuild->WarState, 1);
    EXPECT_EQ(gObj[B].lpUserData->lpGuild->WarDeclareState, 2);

    // The end: Wolves lose.
    gObj[A].lpUserData->lpGuild->PlayScore = 3;
    sent_.clear();
    GuildWarEndByName("Wolves");
    EXPECT_EQ(SentTo(B, 0x63), (std::vector<Bytes>{{0xC1, 0x0C, 0x63, 0, 'R', 'a', 'v', 'e', 'n', 's', 0, 0}}));
    EXPECT_EQ(SentTo(A, 0x63), (std::vector<Bytes>{{0xC1, 0x0C, 0x63, 1, 'W', 'o', 'l', 'v', 'e', 's', 0, 0}}));
    EXPECT_EQ(gObj[A].lpUserData->lpGuild->TargetGuild, nullptr);
}

TEST_F(GuildRequestsTest, DeclarationsThatGetNoWar)
{
    struct Case
    {
        const char* what;
        int serverType;
        const char* target;
        int from;
        std::vector<Bytes> answer;
    };
    const Case cases[] = {
        {"on the castle-siege server", SERVER_TYPE_CASTLE_SIEGE, "Wolves", A, {}},
        {"against the own guild", SERVER_TYPE_NORMAL, "Ravens", A, {}},
        {"from a plain member", SERVER_TYPE_NORMAL, "Wolves", C, {{0xC1, 0x04, 0x60, 5}}},
        {"against an unknown guild", SERVER_TYPE_NORMAL, "Nobody", A, {{0xC1, 0x04, 0x60, 0}}},
        {"without a guild", SERVER_TYPE_NORMAL, "Wolves", D, {{0xC1, 0x04, 0x60, 3}}},
    };
    Guild(4, "Ravens", {A, C});
    Guild(5, "Wolves", {B});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        gConfigread.ServerType = c.serverType;
        GuildWarRequest(c.target, c.from, 0);
        EXPECT_EQ(SentTo(c.from, 0x60), c.answer);
        EXPECT_TRUE(SentTo(B, 0x61).empty());
        EXPECT_EQ(gObj[A].lpUserData->lpGuild->WarDeclareState, 0);
    }
}

TEST_F(GuildRequestsTest, AMurdererMasterMayNotDeclareUnlessTheRuleAllowsIt)
{
    Guild(4, "Ravens", {A});
    Guild(5, "Wolves", {B});
    gObj[A].PkLevel = 6;
    GuildWarRequest("Wolves", A, 0);
    EXPECT_EQ(SentTo(A, 0x60), (std::vector<Bytes>{{0xC1, 0x04, 0x60, 4}}));
    gConfigread.PkGuildWarFree = 1;
    sent_.clear();
    GuildWarRequest("Wolves", A, 0);
    gConfigread.PkGuildWarFree = 0;
    EXPECT_EQ(SentTo(A, 0x60), (std::vector<Bytes>{{0xC1, 0x04, 0x60, 1}}));
}

TEST_F(GuildRequestsTest, ARefusalClearsBothDeclarations)
{
    GUILD_DATA* ravens = Guild(4, "Ravens", {A});
    GUILD_DATA* wolves = Guild(5, "Wolves", {B});
    GuildWarRequest("Wolves", A, 0);
    Send(CGGuildWarRequestResultRecv, {0xC1, 0x04, 0x61, 0}, B);
    EXPECT_EQ(SentTo(A, 0x60).back(), (Bytes{0xC1, 0x04, 0x60, 6}));
    EXPECT_EQ(ravens->WarDeclareState, 0);
    EXPECT_EQ(wolves->WarDeclareState, 0);
    EXPECT_EQ(wolves->WarState, 0);
}

// Only the declared guild's master answers for it: a member's accept is answered 5 and starts nothing, and the
// declaration still waits for the master.
TEST_F(GuildRequestsTest, AMembersAnswerToAWarDeclarationIsRefusedAndTheDeclarationWaits)
{
    Guild(4, "Ravens", {A});
    GUILD_DATA* wolves = Guild(5, "Wolves", {B, D});
    GuildWarRequest("Wolves", A, 0);
    sent_.clear();
    Send(CGGuildWarRequestResultRecv, {0xC1, 0x04, 0x61, 1}, D);
    EXPECT_EQ(SentTo(D, 0x60), (std::vector<Bytes>{{0xC1, 0x04, 0x60, 5}}));
    EXPECT_EQ(SentCount(0x62), 0u) << "no war started";
    EXPECT_EQ(wolves->WarDeclareState, 1);
    EXPECT_EQ(wolves->WarState, 0);
    Send(CGGuildWarRequestResultRecv, {0xC1, 0x04, 0x61, 1}, B);
    EXPECT_EQ(wolves->WarState, 1);
}

// ---- member status and unions

TEST_F(GuildRequestsTest, TheBattleMasterLimitFollowsTheMastersLevel)
{
    struct Case
    {
        int level;
        int masterLevel;
        int already;
        bool allowed;
    };
    const Case cases[] = {{199, 0, 0, true}, {199, 0, 1, false}, {300, 100, 2, true}, {300, 100, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level + c.masterLevel);
        gGuildClass.Clear();
        GUILD_DATA* g = Guild(4, "Ravens", {A, B}, c.already);
        for (int slot = 2; slot < 2 + c.already; ++slot)
            g->MemberStatus[slot] = 32;
        gObj[A].Level = static_cast<int16_t>(c.level);
        gObj[A].mLevel = static_cast<int16_t>(c.masterLevel);
        sent_.clear();
        Bytes f = C1Frame(0xE1, 15);
        f[3] = 1;
        f[4] = 32;
        std::memcpy(f.data() + 5, "Corvin", 6);
        Send(CGGuildMemberStatusRecv, f, A);
        EXPECT_EQ(SentTo(A, 0xE1).empty(), c.allowed);
    }
}

TEST_F(GuildRequestsTest, UnionRequestsKeepTheirGateAndTheirRules)
{
    Guild(4, "Ravens", {A});
    Guild(5, "Wolves", {B}, 18); // 19 members
    const Bytes ask = {0xC1, 0x07, 0xE5, 1, 1, 0x00, static_cast<uint8_t>(B)};
    Send(CGUnionRequestRecv, ask, A);
    EXPECT_EQ(SentTo(A, 0xE6), (std::vector<Bytes>{{0xC1, 0x08, 0xE6, 1, 1, 29, 0x00, static_cast<uint8_t>(B)}}));

    // 200 ms later the same request is dropped without an answer.
    sent_.clear();
    Advance(200);
    CGUnionRequestRecv(ask.data(), static_cast<int>(ask.size()), A);
    EXPECT_TRUE(SentTo(A, 0xE6).empty());

    gGuildClass.AddMember("Wolves", "Late", -1, 0, 0, 255);
    GuildRecount(*gGuildClass.FindGuildByName("Wolves"));
    sent_.clear();
    Send(CGUnionRequestRecv, ask, A);
    EXPECT_TRUE(SentTo(A, 0xE6).empty());
    EXPECT_EQ(SentTo(B, 0xE5), (std::vector<Bytes>{{0xC1, 0x07, 0xE5, 1, 1, 0x00, static_cast<uint8_t>(A)}}));

    // A refusal reaches the requester; an answer with no request behind it does nothing.
    Send(CGUnionAnswerRecv, {0xC1, 0x08, 0xE6, 1, 1, 0, 0x00, static_cast<uint8_t>(A)}, B);
    EXPECT_EQ(SentTo(A, 0xE6), (std::vector<Bytes>{{0xC1, 0x08, 0xE6, 1, 1, 32, 0x00, static_cast<uint8_t>(B)}}));
    Send(CGUnionAnswerRecv, {0xC1, 0x08, 0xE6, 1, 1, 1, 0x00, static_cast<uint8_t>(A)}, B);
    EXPECT_TRUE(Logged("union answer to no pending request"));
}

// A guild in no union keeps its rivals under its own number: a union asked of such a rival answers 22.
TEST_F(GuildRequestsTest, AUnionWithTheRivalOfAGuildWithoutUnionIsRefusedAsRelated)
{
    Guild(4, "Ravens", {A});
    Guild(5, "Wolves", {B}, 19);
    const int32_t rivals[] = {4};
    UnionManager.AddUnion(5, "Wolves");
    UnionManager.SetUnionRivals(5, 1, rivals);
    Send(CGUnionRequestRecv, {0xC1, 0x07, 0xE5, 1, 1, 0x00, static_cast<uint8_t>(B)}, A);
    EXPECT_EQ(SentTo(A, 0xE6), (std::vector<Bytes>{{0xC1, 0x08, 0xE6, 1, 1, 22, 0x00, static_cast<uint8_t>(B)}}));
    EXPECT_TRUE(SentTo(B, 0xE5).empty());
}

TEST_F(GuildRequestsTest, GuildInfoNamesTheGuildAndItsMark)
{
    uint8_t mark[32];
    for (int i = 0; i < 32; ++i)
        mark[i] = static_cast<uint8_t>(i);
    gGuildClass.AddGuild(7, "Ravens", mark, "Aldric", 0);
    Bytes f = C1Frame(0x66, 8);
    f[4] = 7;
    Send(CGGuildViewportInfoRecv, f, B);
    const std::vector<Bytes> info = SentTo(B, 0x66);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].size(), 0x3Cu);
    EXPECT_EQ(info[0][4], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&info[0][17]), 6), "Ravens");
    EXPECT_EQ(Bytes(info[0].begin() + 25, info[0].end() - 3), Bytes(mark, mark + 32));
    f[4] = 8;
    Send(CGGuildViewportInfoRecv, f, B);
    EXPECT_TRUE(Logged("GuildViewportInfo Fail : [Corvin] GuildNumber : 8"));
}
} // namespace
