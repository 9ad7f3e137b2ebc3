// What the events put into a user's viewport: the fight mark of his PK nibble while the team match runs, the
// castle owner's mark of his guild, and the boss of the lake's zone seen from anywhere inside the zone. One table
// of cases each, with every frame the user is sent.
#include "tests/world/objects/effect_trace.h"
#include "tests/world/objects/world_objects_fixture.h"

#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/world/nixies_lake.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class ViewportEventMarksTest : public WorldObjectsTest
{
protected:
    static constexpr int kAlice = kFirstUser;
    static constexpr int kLakeMap = 113;

    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        arena_ = g_TvTEvent.Arenas[0];
        std::memcpy(owner_, g_CastleSiegeSync.OwnerGuild, sizeof(owner_));
        zoneActive_ = g_NixiesLakeBossZone.ZoneActive;
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[kLakeMap], dir_, kLakeMap));
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        g_TvTEvent.Arenas[0] = arena_;
        std::memcpy(g_CastleSiegeSync.OwnerGuild, owner_, sizeof(owner_));
        g_NixiesLakeBossZone.ZoneActive = zoneActive_;
        WorldObjectsTest::TearDown();
    }

    EffectTrace trace_;
    TvTArena arena_;
    char owner_[sizeof(g_CastleSiegeSync.OwnerGuild)] = {};
    uint8_t zoneActive_ = 0;
    GUILD_DATA guild_;
};
} // namespace

TEST_F(ViewportEventMarksTest, TheEventsMarkAUsersOwnRecordAndHisGuild)
{
    // His own record (the PK nibble after his cell), his guild mark (the owner's mark after the master's bit) and
    // his faction's.
    auto frames = [](const char* pkNibble, const char* ownerMark) {
        return std::vector<std::string>{
            std::string("client 6: C2 00 41 12 01 00 06 64 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                        "61 6C 69 63 65 00 00 00 00 00 64 64 ") +
                pkNibble + " 00 FF FF 00 FF FF 00 FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
            std::string("client 6: C2 00 11 65 01 02 01 00 00 FF 00 00 80 06 ") + ownerMark + " 00 00",
            "client 6: C1 18 F8 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF"};
    };
    const struct Case
    {
        const char* name;
        std::function<void(OBJECT_DATA&)> setUp;
        std::vector<std::string> lines;
    } cases[] = {
        {"no event", [](OBJECT_DATA&) {}, frames("03", "00")},
        {"he fights in the team match", [](OBJECT_DATA& o) {
             TvTArena& arena = g_TvTEvent.Arenas[0];
             arena.Frame.State = TVT_STATE_PLAYING;
             arena.EventMap = 0;
             arena.Players[0] = {o.m_Index, TVT_TEAM_BLUE, 0, 0};
         },
         frames("06", "00")},
        {"his guild holds the castle", [](OBJECT_DATA&) { std::strcpy(g_CastleSiegeSync.OwnerGuild, "Lions"); },
         frames("03", "01")},
        {"another guild holds the castle", [](OBJECT_DATA&) { std::strcpy(g_CastleSiegeSync.OwnerGuild, "Bears"); },
         frames("03", "00")},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& alice = User(kAlice, "alice", 0, 100, 100);
        alice.PkLevel = 3;
        guild_ = GUILD_DATA{};
        guild_.Number = 0x0102;
        std::strcpy(guild_.Name, "Lions");
        std::strcpy(guild_.MemberName[0], "alice");
        alice.lpUserData->lpGuild = &guild_;
        alice.lpUserData->GuildNumber = guild_.Number;
        std::strcpy(alice.lpUserData->GuildName, "Lions");
        c.setUp(alice);
        trace_.Clear();
        gObjViewportListProtocolCreate(&alice);
        EXPECT_EQ(trace_.Lines(), c.lines) << c.name;
        alice.lpUserData->lpGuild = nullptr;
        g_TvTEvent.Arenas[0] = arena_;
        std::memcpy(g_CastleSiegeSync.OwnerGuild, owner_, sizeof(owner_));
    }
}

TEST_F(ViewportEventMarksTest, TheLakesBossIsSeenFromAnywhereInItsZoneWhileTheZoneIsOpen)
{
    const struct Case
    {
        const char* name;
        uint8_t zoneActive;
        int x;
        int y;
        bool seen;
    } cases[] = {
        {"the zone open, he inside it", 1, 16, 204, true},
        {"the zone closed", 0, 16, 204, false},
        {"the zone open, he outside it", 1, 60, 204, false},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& boss = Monster(0, 746, kLakeMap, 45, 234);
        OBJECT_DATA& alice = User(kAlice, "alice", kLakeMap, c.x, c.y);
        g_NixiesLakeBossZone.ZoneActive = c.zoneActive;
        gObjViewportScanAddAll();
        EXPECT_EQ(gObjIsInViewport(alice.m_Index, boss.m_Index) != 0, c.seen) << c.name;
        gObjViewportScanRemove(alice.m_Index);
        EXPECT_EQ(gObjIsInViewport(alice.m_Index, boss.m_Index) != 0, c.seen) << c.name << ", after the removal scan";
        gObjResetViewportLists(&alice);
        gObjResetViewportLists(&boss);
    }
}
