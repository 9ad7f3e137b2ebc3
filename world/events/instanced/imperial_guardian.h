#pragma once
// The imperial guardian: four zones (maps 69-72) that a party clears one after the other, each a state machine
// of stand-by, time attack and loot time. Monday to Saturday has three zones, Sunday four.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/objects/object_ref.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int IMPERIAL_GUARDIAN_ZONES = 4;
constexpr int IMPERIAL_GUARDIAN_ZONE_USERS = 6;
constexpr int IMPERIAL_GUARDIAN_FIRST_MAP = 69;
constexpr int IMPERIAL_GUARDIAN_LAST_MAP = 72;

enum ImperialGuardianZoneState : int32_t
{
    IG_STATE_NONE = 0,
    IG_STATE_TIMEATTACK = 1,
    IG_STATE_WAITPLAYER = 2,
    IG_STATE_LOOTTIME = 3,
    IG_STATE_MISSIONFAIL = 5,
    IG_STATE_ALLKICK = 6,
    IG_STATE_MISSIONCLEAR = 7,
};

// One object spawned for a zone: ordinary monsters start alive, gates, statues and traps never count.
struct IMPERIAL_GUARDIAN_MONSTER
{
    HeldObject Index = -1; // while its slot still holds it: a reload's newcomer is none of the zone's
    uint8_t Alive = 0;
    uint8_t Attackable = 0;
};

// One row of the spawn file.
struct IMPERIAL_GUARDIAN_SPAWN
{
    uint16_t Class = 0;
    uint8_t Map = 0;
    uint8_t Distance = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Dir = 0;
    uint8_t Zone = 0;
    uint8_t Day = 0;
};

struct IMPERIAL_GUARDIAN_ZONE
{
    int32_t State = IG_STATE_NONE;
    int32_t Party = -1;
    uint8_t TimeAttackStarted = 0;
    uint8_t LootStarted = 0;
    uint8_t StandByStarted = 0;
    uint8_t Cleared = 0;
    uint8_t MonstersSpawned = 0;
    uint8_t LastMinuteNoticeSent = 0;
    int16_t Day = -1;
    int32_t Level = 0;
    int32_t LastMinuteAnnounced = 0;
    std::vector<IMPERIAL_GUARDIAN_MONSTER> Monsters;
    std::vector<int32_t> Users; // under the zone-user lock
    std::vector<int32_t> Members;
    int32_t TimeAttackLeft = 0;
    int32_t LootLeft = 0;
    int32_t StandByLeft = 0;
    uint32_t StandByTick = 0;
    uint32_t LootTick = 0;
    uint32_t TimeAttackTick = 0;
};

struct IMPERIAL_GUARDIAN_EXP_RANGE
{
    int32_t PlayerMinLevel = 0;
    int32_t PlayerMaxLevel = 0;
    int32_t ExpReward = 0;
};

// The reward experience by level plus master level.
class CImperialGuardianRewardExp
{
public:
    virtual ~CImperialGuardianRewardExp() = default;
    // "\\Events\\ImperialGuardian\\ImperialGuardian_Reward_Exp.xml"
    void LoadScript(const std::string& path);
    int GetRewardExp(int index) const;
    bool IsLoaded() const { return loaded_ != 0; }
    const std::vector<IMPERIAL_GUARDIAN_EXP_RANGE>& Rows() const { return rows_; }

private:
    uint8_t loaded_ = 0;
    std::vector<IMPERIAL_GUARDIAN_EXP_RANGE> rows_;
};

class CImperialGuardian : public ImperialGuardianWorldState
{
public:
    CImperialGuardian();
    virtual ~CImperialGuardian() = default;

    // "\\Events\\ImperialGuardian\\ImperialGuardian.ini", then the reward table and the spawn file.
    void LoadSettings(const std::string& path);
    void LoadMonsterSpawn(const std::string& path);
    void InitAllZones();
    void InitZone(int zone);
    // Timer 1004, every 100 ms.
    void Run();

    // Entry into zone 0 (C1 F7 01) and the portal move from zone z to z + 1.
    void CGEnterPortalRecv(int index, int zone);
    int FindWeekdayTicket(int index) const;
    int FindSundayTicket(int index) const;
    void CancelPortalMove(int index);
    void RegisterPartyMembers(int zone, int index);

    // The zones' user lists, each change under the zone-user lock.
    int GetUserZone(int index) const;
    bool AddZoneUser(int zone, int index);
    void DelZoneUser(int zone, int index);
    void DelUserFromAllZones(int index);
    // The zone's users whose connection state is at least 1 (and, when asked, who stand on maps 69-72).
    std::vector<int> CopyZoneUsers(int zone, bool onEventMaps = false) const;

    bool IsLastZone(int zone) const;
    static int GetGateNumberFunc(int zone, int day);
    void SendZoneNotice(int zone, const std::string& text);
    void GCNotifyRemainTickCountFunc(int zone, int phase);

    // Rewards.
    void GiveMissionReward(int zone);
    void AddRewardExp(int index, int64_t experience);
    void OnBossKilled(OBJECT_DATA* killer, OBJECT_DATA* monster);
    void SendMissionFail(int zone);
    void SendUserMissionFail(int index);

    // Monsters, gates and statues.
    void RegenMonsterFunc(int zone, int day, int level, bool gatesAndStatues);
    void DeleteZoneMonsters(int zone);
    void RestoreMonsterState(int zone);
    int GetLiveMonsterCount(int zone) const;
    void SetAttackable(int zone, int monsterClass);
    bool IsAttackableMonster(int index) const;
    static void SetGateCells(int map, int x, int y, bool set, int direction);
    void SendGateState(int gate, int zone, int index);
    void DestroyGate(int zone, int gateIndex, int killerIndex);
    void MonsterMoveProc(int index);
    void ShareTarget(int zone, int target);
    // The monster list of zone 0-3 in spawn order; empty for another zone.
    const std::vector<IMPERIAL_GUARDIAN_MONSTER>& GetZoneMonsters(int zone) const;

    const IMPERIAL_GUARDIAN_ZONE& Zone(int zone) const { return zones_[zone]; }
    IMPERIAL_GUARDIAN_ZONE& ZoneForTest(int zone) { return zones_[zone]; }
    const std::vector<IMPERIAL_GUARDIAN_SPAWN>& SpawnList() const { return spawns_; }
    const CImperialGuardianRewardExp& RewardTable() const { return rewardExp_; }
    // The day of the week of the clock (local time), 0 Sunday.
    static int Today();

    uint8_t Enable = 0;
    uint8_t Loaded = 0;
    int32_t LootTime = 20;
    int32_t StandByTime = 180;
    int32_t RoundDurationTime = 600;
    int32_t SuspiciousScrapOfPaperDropRate = 0;
    int32_t SuspiciousScrapOfPaperMonsterMinLevelDrop = 32;
    int32_t MaxEnterCount = 4;
    int32_t DayNumber = 0;

private:
    void ProcWaitPlayer(int zone);
    void ProcTimeAttack(int zone);
    void ProcLootTime(int zone);
    void ProcMissionClear(int zone);
    void ProcAllKick(int zone);
    void ProcZoneCommon(int zone);
    void CheckZoneUsers();
    // One countdown step of a phase: true when the time left was lowered.
    bool CountDown(int zone, int32_t& left, uint32_t& tick, int phase);
    void SendEnterResult(int index, int result, int day, int zone, int dayNumber, uint32_t remain, bool always);
    void TakeTicket(int index, int position);
    bool ZoneHasUser(int zone, int index) const;

    std::vector<IMPERIAL_GUARDIAN_SPAWN> spawns_;
    IMPERIAL_GUARDIAN_ZONE zones_[IMPERIAL_GUARDIAN_ZONES];
    CImperialGuardianRewardExp rewardExp_;
    mutable std::mutex usersLock_;
    int lastWeekday_ = -1;
};

extern CImperialGuardian g_ImperialGuardian;

// The healer's ally: of the zone's monsters that may be attacked, less than 6 cells from the object, the first with
// the smallest life percentage 1-99 (life / maximum x 100, truncated); -1 none.
int gObjFindMostWoundedZoneMonster(int zone, int index);

// Someone dies, once the death is shown: a player's death by the fortress's monsters is logged; its gates fall,
// its monsters are logged and its bosses end their stage.
void ImperialGuardianOnDeath(Death& death);

// An attacked guardian: the monsters of its zone may take its attacker.
void ImperialGuardianOnGroupAttacked(OBJECT_DATA& obj, int sender);

// A dead user leaves the fortress with his mission failed.
std::optional<DueBackClaim> ImperialGuardianOnRespawnPlace(OBJECT_DATA& obj, int deathMap);
