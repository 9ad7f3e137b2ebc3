#pragma once
// The Ferea boss zone of map 112 (Events\\FereaBattle.xml): a crystal ball (735) calls in monster groups at life
// steps while players wear it down; its death puts up the boss (734), opens the zone and clears its entrance;
// the boss's death, or the boss left alone, clears and closes the zone again. A new ball comes at the next
// scheduled start (scheduled mode) or BossRegenTime minutes after the zone closed (respawn mode).
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/objects/scheduled_event.h"

#include "world/objects/ferea_zone_cells.h"

#include <cstdint>
#include <string>

struct OBJECT_DATA;

struct FereaGroupRow
{
    int32_t Phase = 0;
    int32_t Class = 0;
    int32_t Count = 0;
};

class FereaBossZone : public ScheduledEventFrame, public FereaBossZoneWorldState
{
public:
    FereaBossZone();
    virtual ~FereaBossZone() = default;

    // "\\Events\\FereaBattle.xml"
    void LoadData(const std::string& path);
    // scheduled mode: armed at start-up and at a reload
    void Init();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    // respawn mode: a crystal ball at once
    void FereaBossZoneInit();
    // respawn mode, every 10 seconds: the next ball once its regen time has passed
    void CrystalBallRegen();

    // The monster hooks: a hit the ball survived, the ball's death, the boss's death, the boss left alone.
    void CheckCrystalBallPhase(OBJECT_DATA* ball);
    void SummonBossMon();
    void FereaBossDie(int index);
    void CrystalBallRegenTime();

    // 1 when the object plays on map 112 inside the zone box while the zone is open
    bool IsInBossZone(int index) const;
    // 1 when a playing user stands in the zone box of map 112
    bool IsAnyUserInZone() const;
    // the teleport rule: 1 when the teleport handler refuses a teleport to (x, y)
    int CheckTeleportTarget(int index, int x, int y) const;
    // the zone-gate message to one user (nothing while the zone state is 0)
    void SendZoneInfoToUser(int index) const;
    // C1 05 F9 11 with the zone state, to one user
    void SendZoneStateToUser(int index) const;
    // a monster of the zone in a cell of the box (x2, y2 included), its element (0 keep, 6 a random 1-5); -1 failed
    int AddZoneMonster(int monsterClass, int x1, int y1, int x2, int y2, int attribute);

    int32_t AlarmTime = 0; // minutes
    int32_t AlarmMinuteNow = -1;
    int32_t LastAlarmMinute = -1;
    int32_t RespawnDieBossType = 0; // 1: the ball is created at start-up and after each regen time
    int32_t BossRegenTime = 0;      // minutes
    int32_t PhaseLife[5] = {};
    uint8_t PhaseSummoned[5] = {};
    FereaGroupRow Groups[10] = {};
    int32_t SummonBox[4] = {};
    int32_t MaxMonster = 0;
    int32_t SummonedCount = 0;
    uint8_t RegenPending = 0;
    uint32_t RegenDue = 0;
    int32_t HPRecoveryValue = 0;
    int32_t WhirlWindDamagePercent = 0;
    int32_t WhirlWindDistance = 0;
    int32_t LandMineDamagePercent = 0;
    int32_t RoarDistance = 0;

private:
    void StartBattle();
    void SendNoticeToAll(int kind) const;
    void SetZoneState(int state);
    void DeleteZoneMonsters();
    void SendZoneInfoToMap(bool open) const;
    void MoveUsersOutOfGate();
    void SummonPhaseGroup(int phase);
    // the zone cleared and closed: after the boss died (notice 713) or was left alone (notice 712)
    void ResetZone(bool died);
};

extern FereaBossZone g_FereaBossZone;

struct FereaLandMine
{
    int32_t Owner = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Steps = 0;
    int32_t Active = 0;
};

// The fighting of the Ferea boss (class 734): a melee strike beside each skill use, the life phases that open
// its skill units and bury its land mines, the whirlwind, the roar with its protected phase until the dark
// knight (733) dies, the minions (736-738) and the jumps next to players. One record for the server.
class FereaBoss
{
public:
    virtual ~FereaBoss() = default;

    void Reset();
    // the boss's tick before its ordinary behaviour; true when the tick ends here
    bool ActionTick(int bossIndex);
    // the boss's own attack on its target
    static void Attack(int bossIndex, int targetIndex);
    // the number of skill units the boss picks among (2 or 3), and the phase it sets
    static int GetSkillChoiceCount(int bossIndex);
    // idle: nobody sees the boss, so it jumps next to a player in the zone or, with nobody there, the zone resets
    void IdleAct(int bossIndex);
    void TeleportToRandomUser(int bossIndex);
    // The skill elements: 30 the land mines, 31 the whirlwind, 32 the roar to come (message 72).
    void StartLandMines();
    void SkillWhirlWind(int bossIndex, int targetIndex);
    void PrepareRoar();
    void SkillRoar(int bossIndex);
    // a hit the boss survived at a new life decile: the minions topped up
    void MonsterRegen(OBJECT_DATA* boss);
    // the dark knight (733) died
    void DarkKnightDie();

    uint8_t PhaseChanged = 0;
    int32_t LifePhase = 0;
    int32_t LastRegenDecile = 0; // the life decile (0-8) at which the minions were last topped up
    FereaLandMine Mines[5] = {};
    int32_t m_iMineCnt = 0;
    int32_t m_iPosCnt = 0;
    int32_t Exploded = 0;
    uint8_t MinesActive = 0;
    uint8_t Protected = 0;
    uint32_t MineStepStamp = 0;
    int32_t RoarCount = 0;
    int32_t BossIndex = 0;

private:
    bool ProcLandMines(OBJECT_DATA& boss);
    void BuriedLandMines(OBJECT_DATA& boss);
    void ExplodeLandMine(int i);
    void SendLandMines();
    void RecoverLife(OBJECT_DATA& boss);
    void SummonDarkNight();
    void GatherMinions(OBJECT_DATA& user);
    // tops the minions up to MaxMonster around the centre; the log line of a failed summon is the caller's
    void TopUpMinions(const OBJECT_DATA& centre, int count, bool gathering);
};

extern FereaBoss g_FereaBoss;

// The position-free warp of an object with its skill-6 show to the users that see it.
void FereaWarpObject(int index, int x, int y);

// A character enters the world: on the zone's map he is told its state.
void FereaBossZoneOnLogIn(OBJECT_DATA& obj);

// The crystal ball is hit and lives: the group of the phase its life entered is summoned.
void FereaBossZoneOnBossHit(OBJECT_DATA& ball);
// The boss is hit and lives: its minions are topped up once for each life decile it enters.
void FereaBossOnBossHit(OBJECT_DATA& boss);

// The lord's roar message.
void FereaBossOnEventMessage(OBJECT_DATA& obj, int code, int sender, int parameter);

// The death message of the crystal ball, the dark knight or the lord.
void FereaBossZoneOnDeathMessage(MonsterDeathMessage& message);

// A user who arrives on the zone's map is told the zone's state.
void FereaBossZoneOnArrival(OBJECT_DATA& obj, int index);
