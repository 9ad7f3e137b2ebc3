// A reload of the monsters frees every monster slot and refills it with the spawn table's monsters before the
// events start again: an event that held objects before it takes down only its own, never the newcomers in their
// slots.
#include "tests/world/events/scheduled_event_fixture.h"
#include "platform/ticks.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/crywolf.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/worm_trainer.h"
#include "world/quests/quest_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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
    using ScheduledEventTest::Now;
    using ScheduledEventTest::User;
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
        g_Kanturu.BattleOfMaya.State = CKanturuBattleOfMaya::NONE;
        g_Kanturu.BattleOfMaya.LeftHand = g_Kanturu.BattleOfMaya.RightHand = -1;
        g_Kanturu.BattleOfNightmare.State = CKanturuBattleOfNightmare::NONE;
        g_Kanturu.BattleOfNightmare.Success = 0;
        g_Kanturu.BattleOfNightmare.NightmareObjIndex = -1;
        CKanturuBattleUserMng::ResetAllData();
        DoppelgangerPartySlot& slot = g_DoppleganerEvent.Room(0).Slots[0];
        slot.Registered = 0;
        slot.IceWalkerResolved = 1;
        std::fill(std::begin(slot.IceWalkers), std::end(slot.IceWalkers), -1);
        std::fill(std::begin(slot.Larvae), std::end(slot.Larvae), -1);
        slot.ForemostMonster = -1;
        g_Crywolf = CCrywolf{};
        g_ImperialGuardian.ZoneForTest(0).Monsters.clear();
        g_ArcaBattle.ObeliskObjects = {};
        g_ArcaBattle.Groups[0] = ArcaMonsterGroup{};
        g_AcheronGuardianEvent.Obelisks[0] = AcheronObelisk{};
        g_AcheronGuardianEvent.Groups[0].Members.fill(-1);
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
    // The reload's newcomers are as it placed them: in play, at full life, set on nobody.
    static bool Untouched(const std::vector<int>& newcomers)
    {
        return AllInPlay(newcomers, kHound) && std::all_of(newcomers.begin(), newcomers.end(), [](int i) {
                   return gObj[i].Life == gObj[i].MaxLife && gObj[i].TargetNumber == -1;
               });
    }
    // Every monster of the range dies where it stands.
    static void MonstersDie()
    {
        for (int i = 0; i < kMonsters; ++i)
            gObj[i].Live = 0;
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
        {"Kanturu's Nightmare", EVENT_SWITCH_KANTURU,
         [](ReloadHeldObjectsTest& t) {
             t.User(kFirstUser, "fighter", KANTURU_BOSS_MAP, 50, 50);
             ASSERT_EQ(CKanturuBattleUserMng::AddUser(kFirstUser), 1);
             g_Kanturu.BattleOfNightmare.State = CKanturuBattleOfNightmare::START;
             g_Kanturu.BattleOfNightmare.NightmareObjIndex = PutUp(10);
         },
         [] { g_Kanturu.BattleOfNightmare.Step(); }, // the battle goes on
         [] {
             MonstersDie();
             g_Kanturu.BattleOfNightmare.Step();
             return g_Kanturu.BattleOfNightmare.Success == 0; // a newcomer's death is not the Nightmare's
         }},
        {"Maya's hands", EVENT_SWITCH_KANTURU,
         [](ReloadHeldObjectsTest&) {
             g_Kanturu.BattleOfMaya.State = CKanturuBattleOfMaya::MAYA3;
             g_Kanturu.BattleOfMaya.LeftHand = PutUp(10);
             g_Kanturu.BattleOfMaya.RightHand = PutUp(12);
         },
         [] { g_Kanturu.BattleOfMaya.SetState(CKanturuBattleOfMaya::END_MAYA3); }}, // the hands' end
        {"Crywolf's Balgass", EVENT_SWITCH_CRYWOLF,
         [](ReloadHeldObjectsTest&) {
             g_Crywolf.BalgassSummoned = 1;
             g_Crywolf.BalgassIndex = PutUp(10);
         },
         [] { g_Crywolf.EnterEnd(); }, // the war's end
         [] { return g_Crywolf.OccupationState == CRYWOLF_OCCUPATION_DEFENDED; }}, // a newcomer is no Balgass
        {"the doppelganger's ice walkers, larvae and foremost monster", EVENT_SWITCH_DOPPELGANGER,
         [](ReloadHeldObjectsTest& t) {
             DoppelgangerPartySlot& s = g_DoppleganerEvent.Room(0).Slots[0];
             s.Registered = 1;
             s.IceWalkers[0] = PutUp(10);
             s.IceWalkerResolved = 0;
             s.IceWalkerTick = t.Now() - 60001;
             s.Larvae[0] = PutUp(12);
             s.ForemostMonster = PutUp(14);
         },
         [] {
             g_DoppleganerEvent.IceWalkerProc(0, 0); // the ice walkers' time is up
             g_DoppleganerEvent.DeleteLarvae(0, 0);  // the slot's party fails
         },
         [] { return g_DoppleganerEvent.Room(0).Slots[0].ForemostMonster == -1; }}, // no newcomer leads the slot
        {"an imperial guardian zone's monsters", EVENT_SWITCH_IMPERIAL_GUARDIAN,
         [](ReloadHeldObjectsTest& t) {
             t.User(kFirstUser, "raider", 0, 30, 40);
             g_ImperialGuardian.ZoneForTest(0).Monsters = {{PutUp(10), 1, 1}, {PutUp(12), 1, 1}};
         },
         [] {
             g_ImperialGuardian.ShareTarget(0, kFirstUser); // the zone's monsters turn on the raider
             g_ImperialGuardian.RestoreMonsterState(0);
         },
         [] {
             for (int i = 0; i < kMonsters; ++i)
                 if (g_ImperialGuardian.IsAttackableMonster(i))
                     return false; // the zone's rule for its own monsters
             return true;
         }},
        {"the obelisk war's obelisk, aura and group monster", EVENT_SWITCH_OBELISK_WAR,
         [](ReloadHeldObjectsTest&) {
             g_ArcaBattle.ObeliskObjects[0].Obelisk = PutUp(10);
             g_ArcaBattle.ObeliskObjects[0].Auras[0] = PutUp(12);
             g_ArcaBattle.Groups[0].Group = 0;
             g_ArcaBattle.Groups[0].Members[0].Object = PutUp(14);
         },
         [] {
             g_ArcaBattle.DeleteAllGroupMonsters(); // the war is over
             g_ArcaBattle.CreateObelisks();         // the next war's obelisks
         }},
        {"the Acheron guardian's obelisk and group monster", EVENT_SWITCH_ACHERON_GUARDIAN,
         [](ReloadHeldObjectsTest&) {
             g_AcheronGuardianEvent.Obelisks[0].Object = PutUp(10);
             g_AcheronGuardianEvent.Groups[0].Members[0] = PutUp(12);
         },
         [] {
             g_AcheronGuardianEvent.DeleteObelisks(); // the event's end
             g_AcheronGuardianEvent.DeleteAllGroupMonsters();
         }},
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
        EXPECT_TRUE(Untouched(newcomers));
        if (c.nobodyHeld != nullptr)
        {
            EXPECT_TRUE(c.nobodyHeld());
        }
        Switch(c.column, 0);
    }
}
} // namespace
