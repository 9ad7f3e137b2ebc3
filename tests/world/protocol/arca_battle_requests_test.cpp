// The obelisk war's client requests: the registrations and the entry each refused in their phases with the
// storage answers' own messages, or passed on to the storage service; the pass, and the mark count.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/items/item_attribute.h"
#include "world/objects/gate.h"
#include "world/objects/user_data.h"
#include "world/protocol/arca_battle_requests.h"
#include "world/social/guild_class.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class ArcaBattleRequestsTest : public ClientMessagesTest
{
protected:
    static constexpr int U = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        kept_ = g_ArcaBattle;
        g_ArcaBattle.MinGuildMember = 2;
        arca::SetStorageObserverForTest([this](const uint8_t* f, int n) { storage_.emplace_back(f, f + n); });
        wolves_ = gGuildClass.AddGuild(7, "Wolves", nullptr, "Aldric", 0);
        ASSERT_NE(wolves_, nullptr);
        Player(U, "Aldric");
    }
    void TearDown() override
    {
        gObj[U].lpUserData->lpGuild = nullptr;
        gGuildClass.DelGuild("Wolves");
        arca::SetStorageObserverForTest({});
        g_ArcaBattle = kept_;
        ClientMessagesTest::TearDown();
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

    CArcaBattle kept_;
    GUILD_DATA* wolves_ = nullptr;
    std::vector<Bytes> storage_;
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

TEST_F(ArcaBattleRequestsTest, TheGuildRegistration)
{
    const std::vector<RegistrationCase> cases = {
        {"no guild", -1, 0, 3, 1, {}},
        {"outside the guild registration", 128, 5, 4, 5, {}},
        {"not the master", 32, 5, 3, 1, {}},
        {"too few members", 128, 1, 3, 2, {}},
        {"a master with members enough asks for the ranking", 128, 2, 3, -1, GuildRequest(0x54)},
    };
    for (const RegistrationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Aldric(c.status, c.members);
        g_ArcaBattle.State = c.state;
        Clear();
        Request(CGArcaGuildJoinRecv, 0x30);
        const std::vector<Bytes> told =
            c.refusal < 0 ? std::vector<Bytes>{} : std::vector<Bytes>{{0xC1, 0x05, 0xF8, 0x31, uint8_t(c.refusal)}};
        EXPECT_EQ(SentTo(U, 0xF8), told);
        EXPECT_EQ(storage_, c.storage.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.storage});
    }
}

TEST_F(ArcaBattleRequestsTest, TheMemberRegistration)
{
    Bytes join(32, 0);
    join[0] = 0xC1, join[1] = 0x20, join[2] = 0xF8, join[3] = 0x32;
    std::memcpy(&join[4], "Aldric", 6);
    std::memcpy(&join[15], "Wolves", 6);
    join[24] = 7;
    join[28] = static_cast<uint8_t>(U);
    const std::vector<RegistrationCase> cases = {
        {"no guild", -1, 0, 4, 7, {}},
        {"the master is registered with his guild", 128, 5, 4, 13, {}},
        {"before the member registration", 32, 5, 3, 14, {}},
        {"after it", 32, 5, 7, 10, {}},
        {"in the member registration", 32, 5, 4, -1, join},
        {"still in the entry phase", 32, 5, 6, -1, join},
    };
    for (const RegistrationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Aldric(c.status, c.members);
        g_ArcaBattle.State = c.state;
        Clear();
        Request(CGArcaMemberJoinRecv, 0x32);
        const std::vector<Bytes> told =
            c.refusal < 0 ? std::vector<Bytes>{} : std::vector<Bytes>{{0xC1, 0x05, 0xF8, 0x33, uint8_t(c.refusal)}};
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
