// The queued messages a monster hands to the event it belongs to: an attacked guardian of the imperial fortress
// calls its group, and the boss zones' own message codes reach their boss.
#include "monster_fixture.h"

#include "tests/world/store_reset.h"
#include "world/events/world/ferea_boss_zone.h"

namespace
{
constexpr const char* kGroupCallLog = "error : ImperialGuardian.cpp";

class MonsterEventMessagesTest : public MonsterTest
{
protected:
    static constexpr int kSender = 1;

    void TearDown() override
    {
        RebuildStores(g_FereaBoss);
        MonsterTest::TearDown();
    }

    // A monster of the class on the map hit by a sender that has left the world (the group's call refuses him,
    // and says so in the log), the sender this many cells away.
    void Attacked(int cls, int map, int cells)
    {
        OBJECT_DATA& m = Monster(0, cls, map, 60, 42);
        m.Attribute = 1;
        m.Life = 100;
        m.MaxLife = 100;
        OBJECT_DATA& s = Monster(kSender, 7, map, 60 + cells, 42);
        s.Live = 1;
        s.STATE = OBJ_STATE_PRESENT;
        s.Connected = PLAYER_EMPTY;
        gObjMonsterMessageProc(&m, MONSTER_MSG_ATTACKED, kSender, 0);
    }
};

struct GroupCase
{
    const char* name;
    int cls;
    int map;
    int cells;
    int calls; // the group calls made
};

const GroupCase kGroupCases[] = {
    {"a guardian hit from near", 504, 0, 0, 1},
    {"a guardian hit from afar outside the fortress", 504, 0, 10, 1},
    {"a guardian hit from afar in the fortress", 504, 69, 10, 2},
    {"the last guardian class in the last fortress map", 521, 72, 10, 2},
    {"the class after the guardians", 522, 0, 10, 0},
    {"a plain monster", 7, 0, 10, 0},
};
} // namespace

TEST_F(MonsterEventMessagesTest, AnAttackedGuardianCallsItsGroupOnItsAttacker)
{
    for (const GroupCase& c : kGroupCases)
    {
        SCOPED_TRACE(c.name);
        const int before = LoggedCount(kGroupCallLog);
        Attacked(c.cls, c.map, c.cells);
        EXPECT_EQ(LoggedCount(kGroupCallLog) - before, c.calls);
    }
}

TEST_F(MonsterEventMessagesTest, TheFereaRoarMessageReachesTheFereaBossOnly)
{
    struct Case
    {
        const char* name;
        int code;
        int roars; // the roar count after the message
    };
    for (const Case& c : {Case{"the roar", MONSTER_MSG_FEREA, 1}, Case{"the nixie boss's message", MONSTER_MSG_NIXIE, 5},
                          Case{"the nixie boss's death debuff", MONSTER_MSG_NIXIE_DEATH, 5},
                          Case{"a code of no one", 250, 5}})
    {
        SCOPED_TRACE(c.name);
        RebuildStores(g_FereaBoss);
        g_FereaBoss.RoarCount = 5;
        OBJECT_DATA& m = Monster(0, 734, FEREA_MAP, 60, 42);
        gObjMonsterMessageProc(&m, c.code, -1, 0);
        EXPECT_EQ(g_FereaBoss.RoarCount, c.roars);
    }
}
