// The order in which the features and events react when a player dies: the kill points, the event map's own
// steps for the dead, the penalties (which the events of some maps and states spare him), the player-kill
// rules, the death shown and the fortress's log. One table of cases; each names the log lines and frames in
// their order.
#include "tests/world/objects/death_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "platform/crt_random.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/objects/object_death.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlayerDeathOrderTest : public DeathFixture
{
protected:
    static constexpr int kVictim = kFirstUser;
    static constexpr int kPlayerKiller = kFirstUser + 1;
    static constexpr int kMonsterKiller = 0;

    void SetUp() override
    {
        DeathFixture::SetUp();
        arcaState_ = g_ArcaBattle.State;
        siegeState_ = g_CastleSiege.State;
        acheron_ = g_AcheronGuardianEvent.PlayFlag;
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        g_ArcaBattle.State = arcaState_;
        g_CastleSiege.State = siegeState_;
        g_AcheronGuardianEvent.PlayFlag = acheron_;
        DeathFixture::TearDown();
    }

    EffectTrace trace_;
    int arcaState_ = 0;
    int siegeState_ = 0;
    uint8_t acheron_ = 0;
};

struct Case
{
    const char* name;
    int serverType;
    int map;
    bool byPlayer;    // else a monster of the class below
    int monsterClass;
    bool masterKiller;
    uint8_t acheron;
    int victimAuthority;
    std::vector<std::string> heads;
};

TEST_F(PlayerDeathOrderTest, TheEventsReactInTheOrderOfTheDeath)
{
    const std::vector<Case> cases = {
        {"killed by a monster", SERVER_TYPE_NORMAL, 0, false, 14, false, 0, 0,
         {"client 6: C1 05 B8 01",
          "client 6: C1 10 01 00",
          "log: [Bertil][Bertil] Killed [Monster][Wolf] Pos:(0,100,100)",
          "log: [Bertil][Bertil] Death reduces Experience 319580 - 628",
          "log: [Bertil][Bertil] Death reduces money 1000 - 50",
          "client 6: C1 09 17 00"}},
        {"killed by a player", SERVER_TYPE_NORMAL, 0, true, 0, false, 0, 0,
         {"client 7: C1 05 B8 01",
          "client 6: C1 05 B8 01",
          "log: [Aldric][Aldric] (PkLevel = 3) Killed [Bertil][Bertil] (PkLevel = 3) Pos:(0,100,100)",
          "log: Killed by User State Victim:[Bertil][Bertil], Murderer:[Aldric][Aldric], Dead State (Duel:0, GuildWar:0, SeldDefense:0, GensWar:0)",
          "client 7: C1 07 F3 08",
          "client 7: C1 1A 0D 01",
          "log: [Aldric][Aldric] PK Info Set (Killed Player) Origin(PkLevel:3, PkCount:0) Changed(PkLevel:4, PkCount:1)",
          "client 6: C1 09 17 00"}},
        {"killed in the devil square", SERVER_TYPE_NORMAL, 9, false, 14, false, 0, 0,
         {"client 6: C1 05 B8 01",
          "log: [DevilSquare] Dead In DevilSquare [Bertil][Bertil][Wolf]",
          "client 6: C1 09 17 00"}},
        {"killed in a blood castle", SERVER_TYPE_NORMAL, 11, false, 14, false, 0, 0,
         {"client 6: C1 05 B8 01",
          "client 6: C1 09 17 00"}},
        {"killed in the tournament's arena", SERVER_TYPE_BATTLEFIELD, 102, false, 14, false, 0, 0,
         {"client 6: C1 05 B8 01",
          "client 6: C1 10 01 00",
          "log: [Bertil][Bertil] Killed [Monster][Wolf] Pos:(102,100,100)",
          "log: [Bertil][Bertil] Death reduces Experience 319580 - 628",
          "log: [Bertil][Bertil] Death reduces money 1000 - 50",
          "client 6: C1 09 17 00"}},
        {"killed in the illusion temple", SERVER_TYPE_NORMAL, 45, true, 0, false, 0, 0,
         {"client 7: C1 05 B8 01",
          "client 6: C1 05 B8 01",
          "log: [Aldric][Aldric] (PkLevel = 3) Killed [Bertil][Bertil] (PkLevel = 3) Pos:(45,100,100)",
          "log: Killed by User State Victim:[Bertil][Bertil], Murderer:[Aldric][Aldric], Dead State (Duel:0, GuildWar:0, SeldDefense:0, GensWar:0)",
          "client 6: C1 09 17 00"}},
        {"killed in a chaos castle", SERVER_TYPE_NORMAL, 18, true, 0, false, 0, 0,
         {"client 7: C1 05 B8 01",
          "log: [Chaos Castle] (1) [Bertil][Bertil] User Dead In Chaos Castle : Killed by [Aldric][Aldric]",
          "client 6: C1 05 B8 01",
          "client 7: C1 1B 0D 01",
          "client 6: C1 09 17 00"}},
        {"killed on the survival map", SERVER_TYPE_NORMAL, 97, true, 0, false, 0, 0,
         {"client 7: C1 05 B8 01",
          "log: [Chaos Castle Survival] [Bertil][Bertil] User Dead In Chaos Castle Survival : Killed by [Aldric][Aldric]",
          "log: [Chaos Castle Survival] [gObjLifeCheck] NAME :Bertil, Index :6 ",
          "client 6: C1 05 B8 01",
          "client 7: C1 1B 0D 01",
          "client 6: C1 09 17 00"}},
        {"killed in the obelisk war", SERVER_TYPE_OBELISK_WAR, 0, true, 0, false, 0, 0,
         {"client 7: C1 05 B8 01",
          "client 6: C1 05 B8 01",
          "client 6: C1 09 17 00"}},
        {"killed in the siege's field", SERVER_TYPE_CASTLE_SIEGE, 30, true, 0, false, 0, 0,
         {"client 7: C1 05 B8 01",
          "client 6: C1 05 B8 01",
          "client 7: C1 1B 0D 01",
          "client 6: C1 09 17 00"}},
        {"killed by a master on the doppelganger maps", SERVER_TYPE_NORMAL, 82, true, 0, true, 0, 0,
         {"client 7: C1 05 B8 01",
          "log: [EventMap_INTGRTN][Dopple][PCKill] ACC:Aldric, NAME:Aldric, AllPnt:10, AddPnt:10",
          "client 6: C1 05 B8 01",
          "log: [Aldric][Aldric] (PkLevel = 3) Killed [Bertil][Bertil] (PkLevel = 3) Pos:(82,100,100)",
          "log: Killed by User State Victim:[Bertil][Bertil], Murderer:[Aldric][Aldric], Dead State (Duel:0, GuildWar:0, SeldDefense:0, GensWar:0)",
          "client 7: C1 1B 0D 01",
          "client 6: C1 09 17 00"}},
        {"killed by the fortress's trap", SERVER_TYPE_NORMAL, 69, false, 523, false, 0, 0,
         {"client 6: C1 05 B8 01",
          "client 6: C1 10 01 00",
          "log: [Bertil][Bertil] Killed [Monster][Wolf] Pos:(69,100,100)",
          "log: [Bertil][Bertil] Death reduces Experience 319580 - 628",
          "log: [Bertil][Bertil] Death reduces money 1000 - 50",
          "client 6: C1 09 17 00",
          "log: [IMPERIALGUARDIAN] Player Killed by Trap [AccountID]:Bertil, [NAME]:Bertil, [ZONE]:-1"}},
        {"killed while the guardians' event plays", SERVER_TYPE_NORMAL, 0, false, 14, false, 1, 0,
         {"client 6: C1 05 B8 01",
          "client 6: C1 09 17 00"}},
        {"a game master killed", SERVER_TYPE_NORMAL, 0, false, 14, false, 0, 16,
         {"client 6: C1 05 B8 01",
          "client 6: C1 09 17 00"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        g_ArcaBattle.State = 7;
        g_CastleSiege.State = 7;
        g_AcheronGuardianEvent.PlayFlag = c.acheron;
        OBJECT_DATA& victim = Player(kVictim, "Bertil", 30);
        victim.MapNumber = static_cast<uint16_t>(c.map);
        victim.Money = 1000;
        victim.Authority = c.victimAuthority;
        OBJECT_DATA* killer = nullptr;
        if (c.byPlayer)
        {
            killer = &Player(kPlayerKiller, "Aldric", c.masterKiller ? MAX_CHARACTER_LEVEL : 20);
            killer->ChangeUp = c.masterKiller ? 2 : 0;
            killer->EventMapPoints = 0;
        }
        else
        {
            killer = &Wolf(kMonsterKiller, 10, 100);
            killer->Class = static_cast<uint16_t>(c.monsterClass);
        }
        killer->MapNumber = static_cast<uint16_t>(c.map);
        victim.Life = 0;
        platform::srand(1);
        trace_.Clear();
        gObjLifeCheck(&victim, killer, 100, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
        EXPECT_EQ(trace_.Heads(), c.heads);
    }
}
} // namespace
