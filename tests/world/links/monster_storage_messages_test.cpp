// What the monsters and the event start-up tell the storage service: a listed kill, and the obelisk war's
// state for the server group.
#include "link_fixture.h"

#include "support/temp_dir.h"
#include "world/events/siege/arca_battle.h"
#include "world/app/monster_placement.h"
#include "world/wire/links/monster_kill_count.h"

#include <cstring>

using namespace links_test;

TEST_F(LinksFixture, AKillOfAListedClassIsReportedWithTheKillersNameField)
{
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return KestrinAuthenticated == 1; }));
    TempDir dir;
    LoadMonsterKillCount(dir.Write("MonsterKillCount.xml", "<MonsterKillCount><Monster Index=\"275\" Enable=\"1\" />"
                                                           "</MonsterKillCount>"));
    OBJECT_DATA& killer = gObj[kFirstUser];
    std::memcpy(killer.Name, "Tenletters", 10);
    OnLoop([&] {
        GDReqMonsterKillCountSave(13, &killer); // not listed
        GDReqMonsterKillCountSave(275, &killer);
    });
    const Bytes expected = {0xC1, 20, 0xFC, 0, 'T', 'e', 'n', 'l', 'e', 't', 't', 'e', 'r', 's', 0, 0, 0x13, 0x01, 0, 0};
    EXPECT_EQ(kestrin_.ReadFrame(), expected);
    EXPECT_TRUE(kestrin_.Quiet()) << "one report only";
    LoadMonsterKillCount(dir.File("none.xml"));
}

TEST_F(LinksFixture, TheEventStartUpTellsTheStorageServiceTheObeliskWarState)
{
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return KestrinAuthenticated == 1; }));
    const uint8_t savedEnable = g_ArcaBattle.Enable;
    g_ArcaBattle.Enable = 1;
    OnLoop([] {
        for (const EventStartStep& step : EventStartSteps())
            if (std::string(step.name) == "CArcaBattle")
                step.run();
    });
    // The ordinary world has no obelisk war: state 0, and no map-server entry here: group -1.
    EXPECT_EQ(kestrin_.ReadFrame(), (Bytes{0xC1, 0x08, 0xF8, 0x3E, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(g_ArcaBattle.Enable, 0);
    g_ArcaBattle.Enable = savedEnable;
}
