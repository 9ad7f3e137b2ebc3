// The obelisk war's client requests: the registrations and the entry each refused in their phases with the
// storage answers' own messages, or passed on to the storage service; the pass, and the mark count.
#include "tests/world/protocol/arca_battle_fixture.h"
#include "world/handlers/client/arca_battle_requests.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class ArcaBattleRequestsTest : public ArcaBattleClientTest
{
protected:
    void SetUp() override
    {
        ArcaBattleClientTest::SetUp();
        g_ArcaBattle.MinGuildMember = 2;
    }
    // Aldric, in the Wolves with the status (or guildless with -1); the guild counts the members.
    OBJECT_DATA& Aldric(int status, int members)
    {
        OBJECT_DATA& o = gObj[U];
        o.X = o.Y = 100;
        o.lpUserData->lpGuild = status < 0 ? nullptr : wolves_;
        o.lpUserData->GuildStatus = status < 0 ? 0 : status;
        o.lpUserData->GuildNumber = status < 0 ? 0 : 7;
        o.lpUserData->PartyMatchingRegistered = 0;
        o.Teleport = 0;
        wolves_->MemberCount = members;
        return o;
    }
    void Request(void (*handler)(const uint8_t*, int, int), uint8_t sub, uint8_t byte4 = 0)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0xF8, sub, byte4};
        handler(frame, sizeof(frame), U);
    }
    void Clear()
    {
        sent_.clear();
        storage_.clear();
    }
    static Bytes GuildRequest(uint8_t sub)
    {
        return {0xC1, 0x0C, 0xF8, sub, static_cast<uint8_t>(U), 0, 0, 0, 7, 0, 0, 0};
    }
};

struct RegistrationCase
{
    const char* name;
    int status; // -1 no guild
    int members;
    int state;
    int refusal;   // the result the player is told, or -1
    Bytes storage; // what goes to the storage service, or empty
};
} // namespace

TEST_F(ArcaBattleRequestsTest, TheGuildAndMemberRegistrations)
{
    const Bytes join = JoinRequest(0x32);
    const struct
    {
        const char* name;
        void (*handler)(const uint8_t*, int, int);
        uint8_t sub;  // the request
        uint8_t told; // the refusal's message
        std::vector<RegistrationCase> cases;
    } families[] = {
        {"guild",
         CGArcaGuildJoinRecv,
         0x30,
         0x31,
         {{"no guild", -1, 0, 3, 1, {}},
          {"outside the guild registration", 128, 5, 4, 5, {}},
          {"not the master", 32, 5, 3, 1, {}},
          {"too few members", 128, 1, 3, 2, {}},
          {"a master with members enough asks for the ranking", 128, 2, 3, -1, GuildRequest(0x54)}}},
        {"member",
         CGArcaMemberJoinRecv,
         0x32,
         0x33,
         {{"no guild", -1, 0, 4, 7, {}},
          {"the master is registered with his guild", 128, 5, 4, 13, {}},
          {"before the member registration", 32, 5, 3, 14, {}},
          {"after it", 32, 5, 7, 10, {}},
          {"in the member registration", 32, 5, 4, -1, join},
          {"still in the entry phase", 32, 5, 6, -1, join}}},
    };
    for (const auto& family : families)
        for (const RegistrationCase& c : family.cases)
        {
            SCOPED_TRACE(std::string(family.name) + ": " + c.name);
            Aldric(c.status, c.members);
            g_ArcaBattle.State = c.state;
            Clear();
            Request(family.handler, family.sub);
            const std::vector<Bytes> told =
                c.refusal < 0 ? std::vector<Bytes>{}
                              : std::vector<Bytes>{{0xC1, 0x05, 0xF8, family.told, static_cast<uint8_t>(c.refusal)}};
            EXPECT_EQ(SentTo(U, 0xF8), told);
            EXPECT_EQ(storage_, c.storage.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.storage});
        }
}

TEST_F(ArcaBattleRequestsTest, TheEntryIsAskedFromASafeCellInTheEntryPhases)
{
    ASSERT_TRUE(TerrainFile()
                    .Fill(kWallX, 0, kWallX, 254, MAP_ATTR_WALL)
                    .Set(100, 100, MAP_ATTR_SAFE)
                    .LoadInto(MapC[0], dir_, 0, "safe.att"));
    Bytes entry(18, 0);
    entry[0] = 0xC1, entry[1] = 0x12, entry[2] = 0xF8, entry[3] = 0x34;
    std::memcpy(&entry[4], "Aldric", 6);
    entry[15] = 1;
    entry[16] = static_cast<uint8_t>(U);
    const struct
    {
        const char* name;
        int state;
        int x;
        bool matching;
        std::vector<Bytes> told;
        bool asked;
    } cases[] = {
        {"before the entry phase", 5, 100, false, {{0xC1, 0x05, 0xF8, 0x35, 12}}, false},
        {"after the fight", 8, 100, false, {{0xC1, 0x05, 0xF8, 0x35, 12}}, false},
        {"registered for party matching", 6, 100, true, {{0xC1, 0x08, 0xEF, 0x09, 0xFF, 0xFF, 0xFF, 0xFF}}, false},
        {"outside a safe cell", 7, 101, false, {}, false},
        {"on a safe cell in the entry phase", 6, 100, false, {}, true},
        {"on a safe cell during the fight", 7, 100, false, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& o = Aldric(32, 5);
        o.X = static_cast<int16_t>(c.x);
        o.lpUserData->PartyMatchingRegistered = c.matching ? 1 : 0;
        g_ArcaBattle.State = c.state;
        Clear();
        Request(CGArcaEnterRecv, 0x34, 1);
        std::vector<Bytes> told = SentTo(U, 0xF8);
        for (const Bytes& f : SentTo(U, 0xEF))
            told.push_back(f);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(storage_, c.asked ? std::vector<Bytes>{entry} : std::vector<Bytes>{});
    }
    // The entry request's byte is read: a frame without it is refused.
    Aldric(32, 5);
    Clear();
    const uint8_t shorter[4] = {0xC1, 0x04, 0xF8, 0x34};
    CGArcaEnterRecv(shorter, sizeof(shorter), U);
    EXPECT_TRUE(storage_.empty());
    EXPECT_TRUE(SentTo(U, 0xF8).empty());
}

TEST_F(ArcaBattleRequestsTest, TheMarkCountNeedsAGuild)
{
    Aldric(-1, 0);
    Request(CGArcaMarkCountRecv, 0x41);
    EXPECT_EQ(SentTo(U, 0xF8), (std::vector<Bytes>{{0xC1, 0x0C, 0xF8, 0x42, 1, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_TRUE(storage_.empty());
    Aldric(32, 5);
    Clear();
    Request(CGArcaMarkCountRecv, 0x41);
    EXPECT_TRUE(SentTo(U, 0xF8).empty());
    EXPECT_EQ(storage_, std::vector<Bytes>{GuildRequest(0x45)});
}
