// A reload of the monsters frees every monster slot and refills it with the spawn table's monsters before the
// events start again: an event that held objects before it takes down only its own, never the newcomers in their
// slots.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/worm_trainer.h"
#include "world/quests/quest_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kHound = 2;
const char* const kMasterSettings = "<DailyQuest Enable=\"1\" EventTime=\"10\"><NPC NpcID=\"577\">"
                                    "<Info NpcMap=\"0\" NpcX=\"20\" NpcY=\"21\" NpcDir=\"3\" /></NPC>"
                                    "<Schedule><Time Year=\"-1\" Month=\"-1\" Day=\"-1\" DayOfWeek=\"-1\" "
                                    "Hour=\"-1\" Minute=\"-1\" Second=\"-1\" /></Schedule></DailyQuest>";

class ReloadHeldObjectsTest : public ScheduledEventTest
{
public:
    using ScheduledEventTest::Write;

protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(kHound, "Hound") + MonsterRow(577, "Master"));
    }
    void TearDown() override
    {
        g_WormTrainer = CWormTrainer();
        g_NixiesLakeBossZone.Enable = 0;
        g_NixiesLakeBossZone.ObjectIndex = -1;
        g_FereaBossZone = FereaBossZone();
        g_CoreMagriffi = CCoreMagriffi();
        g_KanturuMonsterMng.Objects.clear();
        g_KanturuMonsterMng.MayaIndex = -1;
        g_Kanturu.BattleOfMaya.MayaIndex = -1;
        g_QuestSystem.LoadDailyQuest(Write("DailyQuest.xml", "<DailyQuest Enable=\"0\" />"));
        g_QuestSystem.Init();
        ScheduledEventTest::TearDown();
    }
    static int MonstersInPlay()
    {
        int n = 0;
        for (int i = 0; i < kMonsters; ++i)
            n += gObj[i].Connected == PLAYER_PLAYING ? 1 : 0;
        return n;
    }
    // An object the event puts up its own way, on map 0.
    static int PutUp(int x)
    {
        return PutUpEventObject({0, x, 40, x, 40, 0, kHound});
    }
};

TEST_F(ReloadHeldObjectsTest, TheEventsStartingAfterAReloadLeaveItsNewcomersAlive)
{
    const struct
    {
        const char* name;
        int column;
        void (*hold)(ReloadHeldObjectsTest& t); // the event up and holding its objects
        void (*start)(); // its step of the event start that follows the reload
        bool (*nobodyHeld)() = nullptr; // what the event keeps after it names nobody
    } cases[] = {
        {"the daily quest master", EVENT_SWITCH_DAILY_QUEST,
         [](ReloadHeldObjectsTest& t) {
             g_QuestSystem.LoadDailyQuest(t.Write("DailyQuest.xml", kMasterSettings));
             g_QuestSystem.Init();
             g_QuestSystem.SpawnNpc();
         },
         [] { g_QuestSystem.Init(); }},
        {"the worm trainer", EVENT_SWITCH_WORM_TRAINER,
         [](ReloadHeldObjectsTest&) {
             g_WormTrainer.Enable = 1;
             g_WormTrainer.MonsterIndexes = {PutUp(10), PutUp(12)};
         },
         [] { g_WormTrainer.Init(); }},
        {"the lake's boss", EVENT_SWITCH_NIXIE_LAKE,
         [](ReloadHeldObjectsTest&) {
             g_NixiesLakeBossZone.Enable = 1;
             g_NixiesLakeBossZone.ObjectIndex = PutUp(10);
         },
         [] { g_NixiesLakeBossZone.Init(); }},
        {"the Ferea zone's boss", EVENT_SWITCH_FEREA,
         [](ReloadHeldObjectsTest&) {
             g_FereaBossZone.Enable = 1;
             g_FereaBossZone.ObjectIndex = PutUp(10);
         },
         [] { g_FereaBossZone.Init(); }},
        {"Core Magriffi and its illusions", EVENT_SWITCH_CORE_MAGRIFFI,
         [](ReloadHeldObjectsTest&) {
             g_CoreMagriffi.Enable = 1;
             g_CoreMagriffi.ObjectIndex = PutUp(10);
             g_CoreMagriffi.RealIllusion = PutUp(12);
             g_CoreMagriffi.FakeIllusion = PutUp(14);
         },
         [] { g_CoreMagriffi.Init(); }},
        {"the doppelganger's treasure boxes", EVENT_SWITCH_DOPPELGANGER,
         [](ReloadHeldObjectsTest&) {
             DoppelgangerPartySlot& s = g_DoppleganerEvent.Room(0).Slots[0];
             s.MiddleBoxes[0] = PutUp(10);
             s.MiddleBoxes[1] = PutUp(12);
             s.MiddleBoxes[2] = PutUp(14);
             s.LastBox = PutUp(16);
         },
         [] { g_DoppleganerEvent.Init(); }},
        {"Kanturu's monster set and Maya", EVENT_SWITCH_KANTURU,
         [](ReloadHeldObjectsTest&) {
             g_KanturuMonsterMng.Objects = {PutUp(10), PutUp(12)};
             g_KanturuMonsterMng.MayaIndex = PutUp(14);
             g_Kanturu.BattleOfMaya.MayaIndex = g_KanturuMonsterMng.MayaIndex;
         },
         [] { g_KanturuMonsterMng.ResetRegenMonsterObjData(); }, // the battle's next state
         [] { return g_Kanturu.BattleOfMaya.MayaIndex == -1; }}, // no skill of Maya's from a newcomer
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before left newcomers in every slot: each event puts up its objects in an empty range.
        for (int i = 0; i < kMonsters; ++i)
            if (gObj[i].Connected > PLAYER_EMPTY)
                gObjDel(i);
        gObjMonsterCursor = 0;
        Switch(c.column, 1);
        c.hold(*this);
        ASSERT_GT(MonstersInPlay(), 0) << "the event holds objects";
        const std::vector<int> newcomers = ReloadMonsterRange(kHound);
        ASSERT_EQ(newcomers.size(), static_cast<size_t>(kMonsters));
        c.start();
        EXPECT_TRUE(AllInPlay(newcomers, kHound));
        if (c.nobodyHeld != nullptr)
        {
            EXPECT_TRUE(c.nobodyHeld());
        }
        Switch(c.column, 0);
    }
}
} // namespace
