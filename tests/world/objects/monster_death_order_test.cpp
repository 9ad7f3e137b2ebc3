// The order in which the features and events react when a monster dies: the kill's credit, the monster's death
// message and the event that runs on its map, the death shown, then the kill points, the eggs and the gold
// monsters, and last the experience. One table of cases; each names the log lines and frames in their order.
#include "tests/world/objects/death_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "world/events/siege/arca_battle.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/raklion.h"
#include "platform/crt_random.h"
#include "world/objects/object_death.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MonsterDeathOrderTest : public DeathFixture
{
protected:
    static constexpr int kKiller = kFirstUser;

    void SetUp() override
    {
        DeathFixture::SetUp();
        arcaState_ = g_ArcaBattle.State;
        derconActive_ = gEledoradoEvent.DerconActive;
        kethotumReward_ = g_KethotumEvent.RewardOn;
        eggs_ = g_Raklion.BossEggCount;
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        g_ArcaBattle.State = arcaState_;
        gEledoradoEvent.DerconActive = derconActive_;
        g_KethotumEvent.RewardOn = kethotumReward_;
        g_Raklion.BossEggCount = eggs_;
        DeathFixture::TearDown();
    }

    EffectTrace trace_;
    int arcaState_ = 0;
    int derconActive_ = 0;
    uint8_t kethotumReward_ = 0;
    int eggs_ = 0;
};

struct Case
{
    const char* name;
    int serverType;
    int monsterClass;
    int map;
    int attribute;      // the monster's
    bool master;        // the killer is a master
    int killerAttribute;
    std::vector<std::string> heads;
};

// The experience lines of a kill, and what follows them: the experience frame, the monster's figures, the
// killer's hunting record.
std::vector<std::string> Experience(const char* kind, int map, int cls, int gain)
{
    return {"log: [" + std::string(kind) + "] Experience : Map[NONE (" + std::to_string(map) +
                ")]-(100,100) [Aldric][Aldric](20) Experience: 101080 + " + std::to_string(gain) +
                "  MonsterClass : " + std::to_string(cls),
            "client 6: C3 0C 9C 00", "client 6: C1 12 FA 05", "client 6: C1 12 FA 05", "client 6: C1 0E EC 10"};
}
std::vector<std::string> MasterExperience(int map, int cls, int gain)
{
    return {"log: Master Experience : Map[NONE (" + std::to_string(map) + ")]-(100,100) [Aldric][Aldric](400)(0) 0 + " +
                std::to_string(gain) + " MonsterClass : " + std::to_string(cls),
            "client 6: C3 0C 9C 00", "client 6: C1 12 FA 05", "client 6: C1 12 FA 05", "client 6: C1 0E EC 10"};
}

TEST_F(MonsterDeathOrderTest, TheEventsReactInTheOrderOfTheDeath)
{
    const std::string died = "client 6: C1 09 17 00";
    const std::vector<Case> cases = {
        {"a plain monster", SERVER_TYPE_NORMAL, 14, 0, 0, false, 0, Joined({{died}, Experience("Single", 0, 14, 145)})},
        // the doppelganger's points for the kill before its own step, both before the death is shown
        {"the doppelganger's ice walker", SERVER_TYPE_NORMAL, 531, 82, 0, true, 0,
         Joined({{"log: [EventMap_INTGRTN][Dopple][PCKill] ACC:Aldric, NAME:Aldric, AllPnt:10, AddPnt:10",
                  "log: [Doppelganger] Iceworker Die", died},
                 MasterExperience(82, 531, 6)})},
        // the arena's kill points, then no experience on its maps
        {"a monster of the tournament arena", SERVER_TYPE_BATTLEFIELD, 14, 102, 0, false, 0,
         {"log: [DSF][MonsterKill][Aldric][][Aldric][0] MonsterType:14, KillPoint:0", died}},
        {"a boss egg", SERVER_TYPE_NORMAL, 460, 58, 0, false, 0,
         Joined({{died, "log: [RAKLION] BossEggDieCount Error : (0)", "client 6: C1 06 D1 15"},
                 Experience("Single", 58, 460, 145)})},
        // the obelisk war's error ends the death before it is shown
        {"a kill by an obelisk owner in the obelisk war", SERVER_TYPE_OBELISK_WAR, 14, 0, 0, false, 100,
         {"log: [ArcaBattle] IsOccupyObelisk - Error lpGuild Is NULL  [Aldric][Aldric] MonIndex[14]",
          "log: [ArcaBattle] Error gObjLifeCheck()"}},
        {"the illusion boss of the core", SERVER_TYPE_NORMAL, 716, 0, 0, false, 0,
         Joined({{died}, Experience("Single", 0, 716, 145)})},
        // the guardian's log before the event-map points
        {"an imperial guardian boss of the sunday zone", SERVER_TYPE_NORMAL, 504, 72, 0, true, 0,
         Joined({{died, "log: [IMPERIALGUARDIAN] Monster Dead [TYPE]: 504,[NAME]: Wolf, [ZONE]:-1",
                  "log: [EventMap_INTGRTN][IG][SunBoosKill] ACC:Aldric, NAME:Aldric, AllPnt:100, AddPoint:100 "},
                 MasterExperience(72, 504, 6)})},
        {"the blood castle's door", SERVER_TYPE_NORMAL, 131, 11, 0, true, 0,
         Joined({{died, "log: [EventMap_INTGRTN][BC][DoorKill] ACC:Aldric, NAME:Aldric, AllPnt:100, AddPnt:100"},
                 MasterExperience(11, 131, 3)})},
        // the castle map's boss: its log and notice before the death is shown, no experience
        {"the castle map's boss", SERVER_TYPE_CASTLE_SIEGE, 295, 0, 62, false, 0,
         {"log: [CastleDeep Event] [Aldric][Aldric] Boss Monster Killed : Wolf", "client 6: C1 1B 0D 00", died}},
        {"a monster of the devil square", SERVER_TYPE_NORMAL, 14, 9, 0, false, 0,
         Joined({{died}, Experience("Devil Square Monster (Single)", 9, 14, 157)})},
        {"a game master's monster", SERVER_TYPE_NORMAL, 618, 0, 0, false, 0,
         Joined({{"log: [GM Monster] [Wolf] Die [Aldric][Aldric] [0/101/101]", died}, Experience("Single", 0, 618, 145)})},
        // the gold monster's map state after the death is shown, before the experience
        {"the gold dercon", SERVER_TYPE_NORMAL, 79, 0, 0, false, 0,
         Joined({{died, "client 6: C1 05 0B 00"}, Experience("Single", 0, 79, 145)})},
        {"a monster of the kethotum map", SERVER_TYPE_NORMAL, 14, 116, 0, false, 0,
         Joined({{died}, Experience("Single", 116, 14, 348)})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        g_ArcaBattle.State = 7;
        gEledoradoEvent.DerconActive = 1;
        g_KethotumEvent.RewardOn = 1;
        g_Raklion.BossEggCount = 0;
        g_EventMapPointIntegration.Enable = 1;
        OBJECT_DATA& killer = Player(kKiller, "Aldric", c.master ? MAX_CHARACTER_LEVEL : 20);
        killer.ChangeUp = c.master ? 2 : 0;
        killer.mlNextExp = 1000000; // no master level-up in the trace
        killer.Attribute = static_cast<int16_t>(c.killerAttribute);
        killer.EventMapPoints = 0;
        OBJECT_DATA& m = Wolf(0, 10, 100);
        m.Class = static_cast<uint16_t>(c.monsterClass);
        m.Attribute = static_cast<int16_t>(c.attribute);
        m.MapNumber = static_cast<uint16_t>(c.map);
        killer.MapNumber = static_cast<uint16_t>(c.map);
        m.SightList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(kKiller), static_cast<uint8_t>(OBJ_USER)};
        m.WatcherList[0] = m.SightList[0];
        Hit(m, 0, kKiller, 100);
        m.Life = 0;
        platform::srand(1);
        trace_.Clear();
        gObjLifeCheck(&m, &killer, 100, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
        EXPECT_EQ(trace_.Heads(), c.heads);
    }
}
} // namespace
