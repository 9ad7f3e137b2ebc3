// A monster between its creation and its death: the hit-damage list, the answer to an attack, the moods of
// its act, roaming, the walk and the attack it sends through the client requests, and its respawn.
#include "monster_fixture.h"

#include "world/objects/object_state.h"

namespace
{
class MonsterBehaviourTest : public MonsterTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        MonsterTest::SetUp();
        LoadMonsters(MonsterRow(7, "Wolf") + MonsterRow(8, "Statue", "Attribute=\"0\"") +
                     MonsterRow(9, "Brave", "Attribute=\"2\"") + MonsterRow(459, "Boss") +
                     MonsterRow(12, "Sprite", "PentagramMainAttrib=\"6\""));
    }

    // A monster of the list in play on map 0.
    OBJECT_DATA& Live(int index, int cls, int x, int y)
    {
        OBJECT_DATA& o = Monster(index, cls, 0, x, y);
        o.PosNum = -1;
        EXPECT_EQ(gObjInitMonsterByClass(index, cls), 1);
        o.STATE = OBJ_STATE_PRESENT;
        return o;
    }
    // A monster of the class on (60, 42) chasing the user on (userX, 42), each seeing the other.
    OBJECT_DATA& Chasing(int cls, int userX)
    {
        OBJECT_DATA& m = Live(0, cls, 60, 42);
        User(kUser, "prey", 0, userX, 42);
        SeeEachOther(0, kUser);
        m.TargetNumber = static_cast<int16_t>(kUser);
        gObjMonsterSetMood(m, MONSTER_MOOD_CHASING, 30);
        return m;
    }
    // One act after the monster's delay.
    void Act(OBJECT_DATA& o)
    {
        Advance(static_cast<uint64_t>(std::max(0, o.ActionDelay + o.ExtraActionDelay)) + 1);
        gObjMonsterActionTick(&o);
    }
};

bool Walks(const OBJECT_DATA& o)
{
    return (o.ActionFlags & MONSTER_ACT_MOVING) != 0;
}
} // namespace

TEST_F(MonsterBehaviourTest, HitDamageListSumsCapsAndNamesTheTopDealer)
{
    OBJECT_DATA& wolf = Live(0, 7, 50, 50);
    User(kUser, "alpha", 0, 52, 50);
    User(kUser + 1, "beta", 0, 53, 50);
    gObjMonsterSetHitDamage(&wolf, kUser, 30);
    gObjMonsterSetHitDamage(&wolf, kUser + 1, 30);
    EXPECT_EQ(gObjMonsterGetTopHitDamageUser(&wolf), kUser) << "a tie goes to the lower entry";
    gObjMonsterSetHitDamage(&wolf, kUser + 1, 1);
    EXPECT_EQ(gObjMonsterGetTopHitDamageUser(&wolf), kUser + 1);
    gObjMonsterSetHitDamage(&wolf, kUser, 5000);
    EXPECT_EQ(wolf.HitDamage[0].Damage, 100) << "capped at the maximum life";
    EXPECT_EQ(wolf.HitDamageCount, 2);
    gObjMonsterHitDamageReset(&wolf);
    EXPECT_EQ(gObjMonsterGetTopHitDamageUser(&wolf), -1);
}

TEST_F(MonsterBehaviourTest, AFullHitListMakesRoomOnlyFromStaleEntries)
{
    gObjFreeTable();
    gConfigread.PlayerCount = MAX_HIT_DAMAGE + 1;
    gConfigread.TotalObjectCount = kFirstUser + MAX_HIT_DAMAGE + 1;
    gObjAllocateTable();
    OBJECT_DATA& wolf = Live(0, 7, 50, 50);
    for (int i = 0; i <= MAX_HIT_DAMAGE; ++i)
        User(kUser + i, "hunter", 0, 55, 50);
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
        gObjMonsterSetHitDamage(&wolf, kUser + i, 10);
    gObjMonsterSetHitDamage(&wolf, kUser + MAX_HIT_DAMAGE, 10);
    EXPECT_TRUE(Logged("error-L2 : Hit Damage Set error"));
    EXPECT_EQ(wolf.HitDamageCount, MAX_HIT_DAMAGE);

    // Two hunters went away: the 41st takes the last entry freed.
    gObj[kUser + 3].MapNumber = 1;
    gObj[kUser + 7].Connected = PLAYER_LOGGED;
    gObjMonsterSetHitDamage(&wolf, kUser + MAX_HIT_DAMAGE, 10);
    EXPECT_EQ(wolf.HitDamage[7].Index, kUser + MAX_HIT_DAMAGE);
    EXPECT_EQ(wolf.HitDamage[3].Index, -1);
    EXPECT_EQ(wolf.HitDamageCount, MAX_HIT_DAMAGE - 1);
    gConfigread.PlayerCount = kPlayers;
    gConfigread.TotalObjectCount = kTotal;
}

TEST_F(MonsterBehaviourTest, AnAttackedMonsterTakesItsAttackerByReachLineAndSafeZone)
{
    ASSERT_TRUE(TerrainFile().Fill(70, 40, 75, 45, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    struct Case
    {
        const char* name;
        int cls;
        int x, y; // the attacker's cell; the monster stands on (60, 42)
        bool taken;
    };
    const Case cases[] = {
        {"beyond reach, on an open cell, with a clear line", 7, 66, 42, true},
        {"beyond reach, standing in a safe zone", 7, 71, 42, false},
        {"a passive monster never answers", 8, 61, 42, false},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& m = Live(0, c.cls, 60, 42);
        OBJECT_DATA& u = User(kUser, "attacker", 0, c.x, c.y);
        gObjMonsterMessageProc(&m, MONSTER_MSG_ATTACKED, u.m_Index, 0);
        EXPECT_EQ(m.TargetNumber == u.m_Index, c.taken) << c.name;
    }
    // Within reach the monster takes its attacker nine times in ten.
    int taken = 0;
    for (int i = 0; i < 200; ++i)
    {
        OBJECT_DATA& m = Live(0, 7, 60, 42);
        gObjMonsterMessageProc(&m, MONSTER_MSG_ATTACKED, User(kUser, "near", 0, 61, 42).m_Index, 0);
        taken += m.TargetNumber == kUser ? 1 : 0;
    }
    EXPECT_GT(taken, 160);
    EXPECT_LT(taken, 200);
}

TEST_F(MonsterBehaviourTest, AWoundedMonsterHitWhileAttackingFleesUnlessItNeverFlees)
{
    for (const int cls : {7, 9})
    {
        int fled = 0;
        for (int i = 0; i < 200; ++i)
        {
            OBJECT_DATA& m = Live(0, cls, 60, 42);
            OBJECT_DATA& u = User(kUser, "attacker", 0, 61, 42);
            m.Life = 40;
            m.TargetNumber = static_cast<int16_t>(u.m_Index);
            m.ActionFlags |= MONSTER_ACT_ATTACKING;
            gObjMonsterSetMood(m, MONSTER_MOOD_CHASING, 5);
            gObjMonsterMessageProc(&m, MONSTER_MSG_ATTACKED, u.m_Index, 0);
            fled += gObjMonsterMood(m) == MONSTER_MOOD_FLEEING ? 1 : 0;
        }
        if (cls == 9)
            EXPECT_EQ(fled, 0) << "Attribute 2 never flees";
        else
            EXPECT_TRUE(fled > 60 && fled < 140) << fled << " of 200";
    }
}

TEST_F(MonsterBehaviourTest, IdleMonsterFindsTheNearestUserItSeesAndChases)
{
    OBJECT_DATA& m = Live(0, 7, 60, 42);
    User(kUser, "far", 0, 60, 49);
    User(kUser + 1, "near", 0, 63, 42);
    User(kUser + 2, "hidden", 0, 61, 42).Live = 0;
    SeeEachOther(0, kUser);
    SeeEachOther(0, kUser + 1);
    SeeEachOther(0, kUser + 2);
    gObjMonsterBaseAct(&m);
    EXPECT_EQ(m.TargetNumber, kUser + 1) << "the nearest living user within ViewRange 6";
    EXPECT_EQ(gObjMonsterMood(m), MONSTER_MOOD_CHASING);
    EXPECT_EQ(m.MoodCounter, 30);
    EXPECT_EQ(gObjMonsterFindNearestTarget(&m, OBJ_MONSTER), -1);
}

TEST_F(MonsterBehaviourTest, AChasingMonsterWalksUpToItsTargetAndAttacksIt)
{
    OBJECT_DATA& m = Chasing(7, 64);

    // Beyond reach: the approach cell one cell short of the target, walked through the move handler.
    gObjMonsterBaseAct(&m);
    ASSERT_TRUE(Walks(m));
    EXPECT_EQ(m.MoveTargetX, 63);
    EXPECT_EQ(m.MoveTargetY, 42);
    ClearSent();
    Act(m);
    const auto walks = FramesTo(kUser, 0xC1, 0xD7);
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0], (std::vector<uint8_t>{0xC1, 0x08, 0xD7, 0x00, 0x00, 63, 42, 3 << 4}));
    EXPECT_FALSE(Walks(m));

    // Within reach, with a clear line: the attack, shown to the target as action 120 toward it.
    EXPECT_EQ(m.PathWalking, 1) << "no new decision while the walk runs";
    m.X = 63; // the walk's end, as the movement pass leaves it
    m.PathWalking = 0;
    m.PathCount = 0;
    gObjMonsterBaseAct(&m);
    ASSERT_NE(m.ActionFlags & MONSTER_ACT_ATTACKING, 0u);
    EXPECT_EQ(m.ActionDelay, m.AttackSpeed);
    ClearSent();
    Act(m);
    const auto actions = FramesTo(kUser, 0xC1, 0x18);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], (std::vector<uint8_t>{0xC1, 0x09, 0x18, 0x00, 0x00, 3, 120, 0x00, kUser}));

    // The target steps into a safe zone: it is given up, and the monster goes on chasing for 30 acts.
    ASSERT_TRUE(TerrainFile().Set(64, 42, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    gObjMonsterBaseAct(&m);
    EXPECT_EQ(m.TargetNumber, -1);
    EXPECT_EQ(gObjMonsterMood(m), MONSTER_MOOD_CHASING);
    EXPECT_EQ(m.MoodCounter, 30);
}

TEST_F(MonsterBehaviourTest, AMonsterOfClass459NeverAttacksAndAPassiveOneNeverActs)
{
    OBJECT_DATA& boss = Chasing(459, 61);
    ClearSent();
    Act(boss);
    EXPECT_NE(boss.ActionFlags & MONSTER_ACT_ATTACKING, 0u) << "it decided to attack";
    Act(boss);
    EXPECT_TRUE(FramesTo(kUser, 0xC1, 0x18).empty());

    OBJECT_DATA& statue = Live(1, 8, 70, 42);
    for (int i = 0; i < 20; ++i)
        gObjMonsterBaseAct(&statue);
    EXPECT_EQ(statue.ActionFlags, 0u) << "no rest, no roaming, no target search";
}

TEST_F(MonsterBehaviourTest, RoamingKeepsWithinTheSpotsDistance)
{
    LoadSpawns("<Map Number=\"0\"><Spot Type=\"0\"><Spawn Index=\"7\" Distance=\"0\" StartX=\"80\" StartY=\"80\" />"
               "<Spawn Index=\"7\" Distance=\"2\" StartX=\"90\" StartY=\"90\" /></Spot></Map>");
    const int still = Spawn(0);
    const int roamer = Spawn(1);
    ASSERT_GE(still, 0);
    ASSERT_GE(roamer, 0);
    int moves = 0;
    for (int i = 0; i < 100; ++i)
    {
        gObjMonsterRoam(&gObj[still]);
        ASSERT_FALSE(Walks(gObj[still])) << "Distance 0 keeps the monster on its start cell";
        gObj[roamer].ActionFlags = 0;
        gObjMonsterRoam(&gObj[roamer]);
        if (Walks(gObj[roamer]))
        {
            ++moves;
            const int dx = gObj[roamer].MoveTargetX - 90;
            const int dy = gObj[roamer].MoveTargetY - 90;
            ASSERT_LE(dx * dx + dy * dy, 8) << "within 2 of the start cell";
        }
    }
    EXPECT_GT(moves, 50);
}

TEST_F(MonsterBehaviourTest, ADeadMonsterComesBackAtItsSpotAfterItsRegenTime)
{
    LoadSpawns("<Map Number=\"0\"><Spot Type=\"1\"><Spawn Index=\"12\" Distance=\"3\" StartX=\"100\" StartY=\"100\" "
               "EndX=\"104\" EndY=\"104\" Count=\"1\" /></Spot></Map>");
    const int index = Spawn(0);
    ASSERT_GE(index, 0);
    OBJECT_DATA& m = gObj[index];
    EXPECT_GE(m.ElementNumber, 1);
    EXPECT_LE(m.ElementNumber, 5) << "element 6 is drawn at creation";
    gObjMonsterSetHitDamage(&m, kUser, 10);
    m.Live = 0;
    m.Life = 0;
    m.STATE = OBJ_STATE_DYING;
    m.DieRegen = DIE_REGEN_WAITING;
    m.DieTick = Now();
    Advance(m.RegenDelay);
    gObjStateTimerPass();
    EXPECT_EQ(m.Live, 0) << "still within the regen time and its second";
    Advance(1001);
    gObjStateTimerPass();
    EXPECT_EQ(m.Live, 1);
    EXPECT_EQ(m.STATE, OBJ_STATE_CREATED);
    EXPECT_EQ(m.DieRegen, DIE_REGEN_NONE);
    EXPECT_DOUBLE_EQ(m.Life, m.MaxLife);
    EXPECT_TRUE(m.X >= 100 && m.X <= 103 && m.Y >= 100 && m.Y <= 103) << m.X << "," << m.Y;
    EXPECT_EQ(m.HitDamageCount, 0);
    EXPECT_EQ(m.TargetNumber, -1);
    EXPECT_NE(MapC[0].GetCellAttribute(m.X, m.Y) & MAP_ATTR_OCCUPIED, 0);
    gObjStateTimerPass();
    EXPECT_EQ(m.STATE, OBJ_STATE_PRESENT);

    // A monster of an AI group waits for its group instead.
    m.CurrentAI = 3;
    m.AIGroupNumber = 2;
    m.Live = 0;
    m.DieRegen = DIE_REGEN_WAITING;
    m.DieTick = Now();
    Advance(m.RegenDelay + 1001);
    gObjStateTimerPass();
    EXPECT_EQ(m.Live, 0);
    EXPECT_EQ(m.DieRegen, DIE_REGEN_DUE);
    m.CurrentAI = 0;
    m.AIGroupNumber = 0;

    // Without an open cell in its rectangle it is dead again and tried after its regen time.
    ASSERT_TRUE(TerrainFile().Fill(100, 100, 104, 104, MAP_ATTR_WALL).LoadInto(MapC[0], dir_, 0, "wall.att"));
    EXPECT_EQ(gObjMonsterRespawn(index), 0);
    EXPECT_EQ(m.Live, 0);
    EXPECT_EQ(m.DieRegen, DIE_REGEN_WAITING);
}

TEST_F(MonsterBehaviourTest, ForgetAndWaitMessages)
{
    OBJECT_DATA& m = Live(0, 7, 60, 42);
    m.TargetNumber = 5;
    m.SecondTargetIndex = 5;
    m.ActionFlags = MONSTER_ACT_RESTING | MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING;
    gObjMonsterMessageProc(&m, MONSTER_MSG_FORGET, -1, 0);
    EXPECT_EQ(m.TargetNumber, -1);
    EXPECT_EQ(m.SecondTargetIndex, -1);
    EXPECT_EQ(m.ActionFlags, MONSTER_ACT_RESTING);
    EXPECT_EQ(m.ActionDelay, 1000);
    gObjMonsterMessageProc(&m, MONSTER_MSG_WAIT, -1, 0);
    EXPECT_EQ(gObjMonsterMood(m), MONSTER_MOOD_WAITING);
    EXPECT_EQ(m.MoodCounter, 1);
    m.PauseTicks = 2;
    gObjMonsterMessageProc(&m, MONSTER_MSG_FORGET, -1, 0);
    EXPECT_EQ(gObjMonsterMood(m), MONSTER_MOOD_WAITING) << "a paused monster takes no message";
}

TEST_F(MonsterBehaviourTest, AGuardHuntsTheNearestMurdererOutsideTheSafeZones)
{
    ASSERT_TRUE(TerrainFile().Set(61, 42, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    OBJECT_DATA& guard = Monster(0, 247, 0, 60, 42, OBJ_NPC);
    guard.ViewRange = 6;
    struct Hunted
    {
        int x;
        uint8_t pkLevel;
    };
    const Hunted users[] = {{61, 6}, {62, 3}, {64, 5}, {63, 6}};
    for (int i = 0; i < 4; ++i)
    {
        User(kUser + i, "user", 0, users[i].x, 42).PkLevel = users[i].pkLevel;
        SeeEachOther(0, kUser + i);
    }
    EXPECT_EQ(gObjMonsterFindNearestMurderer(&guard), kUser + 3)
        << "the one on (61, 42) stands in a safe zone, the one on (62, 42) is no murderer";
    gMapAttribute.m_Rows[0].MapNonPK = true;
    EXPECT_EQ(gObjMonsterFindNearestMurderer(&guard), -1) << "none on a map without player kills";
    gMapAttribute.m_Rows[0].MapNonPK = false;
}

// The death message runs the drop; on a chaos castle map the drop removes the monster, whose freed slot the rest
// of the death message then leaves alone.
TEST_F(MonsterBehaviourTest, TheDeathMessageLeavesAMonsterTheDropRemovedAlone)
{
    struct Case
    {
        const char* name;
        int map;
        bool removed;
    };
    for (const Case& c : {Case{"field", 0, false}, Case{"chaos castle", 18, true}, Case{"chaos castle 7", 53, true}})
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& m = Live(0, 7, 60, 42);
        User(kUser, "slayer", 0, 61, 42);
        m.MapNumber = static_cast<uint16_t>(c.map);
        gObjMonsterSetHitDamage(&m, kUser, 100);
        m.Live = 0;
        m.Life = 0;
        m.ActionDelay = 1234;
        gObjMonsterMessageProc(&m, MONSTER_MSG_DIED, kUser, 0);
        EXPECT_EQ(m.Connected == PLAYER_EMPTY, c.removed);
        EXPECT_EQ(m.ActionDelay, c.removed ? 1234 : 500);
    }
}
