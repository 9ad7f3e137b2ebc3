#pragma once
// Blood castle: eight castles (maps 11-17 and 52) that share one schedule. Each castle opens its entry before a
// start, waits (STAND), plays its stages (kills, the gate, a second wave, the saint statue and the quest weapon
// handed to the Archangel), rewards its users (CLEAN) and empties again.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/objects/scheduled_event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMapItem;
struct Death;
struct OBJECT_DATA;

// One fixed monster of a castle (its monster file), appended to the spawn table as a fixed spot.
struct BloodCastleMonsterEntry
{
    int32_t Level = 0; // castle level 0-7
    int32_t Class = 0;
    int32_t Distance = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Dir = 0;
};

constexpr int BLOODCASTLE_COUNT = 8;
constexpr int BLOODCASTLE_USERS = 50;
constexpr int BLOODCASTLE_MONSTERS = 200;

enum BloodCastleState : int32_t
{
    BC_STATE_BLANK = 0,
    BC_STATE_EMPTY = 1,
    BC_STATE_STAND = 2,
    BC_STATE_START = 3,
    BC_STATE_CLEAN = 4,
};

struct BLOODCASTLE_USER
{
    int32_t Index = -1;
    int32_t Score = 0;
    int32_t Experience = 0;
    int32_t Zen = 0;
};

// A result message that goes out 8 seconds after a death in the castle.
struct BloodCastleDelayedMessage
{
    uint32_t Tick = 0;
    int32_t Index = -1;
    std::vector<uint8_t> Frame;
};

struct BLOODCASTLE_DATA
{
    int32_t Index = 0;
    int32_t State = BC_STATE_BLANK;
    int32_t Map = 0;
    int32_t Seconds = 0;
    int64_t TargetTime = 0;
    uint32_t LastTick = 0;
    int32_t EntryOpen = 0;
    int32_t LastMinute = -1;
    int32_t NoticeSent = 0;
    int32_t Stage = 0;
    int32_t Kills = 0;
    int32_t KillsNeeded = 0;
    uint32_t StageTick = 0;
    int32_t WeaponSerial = -1;
    int32_t WeaponMapItem = -1;
    int32_t WeaponHolder = -1;
    int32_t WeaponLevel = -1;
    int32_t Winner = -1;
    std::array<BLOODCASTLE_USER, BLOODCASTLE_USERS> Users{};
    HeldObject Gate;
    HeldObject Statue;
    std::array<HeldObject, BLOODCASTLE_MONSTERS> Monsters{};
    std::vector<BloodCastleDelayedMessage> Delayed;
};

class CBloodCastle : public BloodCastleWorldState
{
public:
    CBloodCastle();
    virtual ~CBloodCastle() = default;

    // "\\Events\\BloodCastle\\BloodCastle.xml"
    void LoadEventSettings(const std::string& path);
    // "\\Events\\BloodCastle\\BloodCastle_Monster.xml"
    void LoadMonsterList(const std::string& path);
    // Every castle waits for its start, or is switched off by the role.
    void Init();
    // every 100 ms
    void Run();
    void SetState(int castle, int state);
    int GetMinutesToNextStart(int castle) const;
    // the state of castle 0-7 (3 while it plays)
    int GetBridgeState(int bridge) const;
    const BLOODCASTLE_DATA& Castle(int castle) const { return castles_[castle]; }
    // The castle index of the map, -1 for any other map.
    static int CastleOfMap(int map);
    // The castle a user's level plus master level gives, -1 none.
    static int GetUserCastleLevel(const OBJECT_DATA& user);
    // Users in the castle's slots.
    int UserCount(int castle) const;

    // C1 9A: the entry request.
    void CGBloodCastleEnterRecv(const uint8_t* frame, int size, int index);
    // The NPC talks: the entry messenger (classes 233, 719) and the Archangel (232).
    void MessengerTalk(int index);
    void ArchangelTalk(int index);

    // The death hooks of the castles (maps 11-17 and 52).
    void MonsterDied(OBJECT_DATA* monster, OBJECT_DATA* killer);
    void UserDied(OBJECT_DATA* obj);
    // A user leaves a castle map (moved or closing): the weapon is dropped while the castle plays, else lost.
    void UserLeaves(int index);
    // a user who leaves a castle map drops (castle playing) or loses its quest weapon
    void DropWeaponItem(int index);
    void DeleteWeaponItem(int index);

    // The quest weapon: its serial at creation, on the ground, and picked up.
    void SetWeaponSerial(int map, int code, uint64_t serial);
    bool IsCastleWeaponItem(int map, const CMapItem& item) const;
    void WeaponDropped(int map, int slot, int dropperIndex);
    void WeaponPickedUp(int map, int pickerIndex, const CMapItem& item);

    bool AddUser(int castle, int index);
    bool RemoveUser(int castle, int index);
    int FindUser(int castle, int index) const;
    int FindMonster(int castle, int index) const;

    // The castles' fixed monsters, in the monster file's order (filled by LoadMonsterList).
    const std::vector<BloodCastleMonsterEntry>& MonsterList() const { return monsterList_; }

    uint8_t Enable = 0;
    int32_t MaxUser = 0;
    int32_t OpenMinutes = 0;
    int32_t PlayMinutes = 0;
    int32_t StandMinutes = 0;
    int32_t CleanMinutes = 0;
    std::vector<EventScheduleEntry> Schedule;
    int32_t ExpBonus[BLOODCASTLE_COUNT][2] = {};
    int32_t ZenBonus[BLOODCASTLE_COUNT][2] = {};
    int32_t StatueHP[BLOODCASTLE_COUNT] = {};
    int32_t GateHP[BLOODCASTLE_COUNT] = {};
    int32_t EntryLevel[BLOODCASTLE_COUNT][2] = {};

private:
    void SetState_Empty(BLOODCASTLE_DATA& c);
    void SetState_Stand(BLOODCASTLE_DATA& c);
    void SetState_Start(BLOODCASTLE_DATA& c);
    void SetState_Clean(BLOODCASTLE_DATA& c);
    void ProcState_Empty(BLOODCASTLE_DATA& c);
    void ProcState_Stand(BLOODCASTLE_DATA& c);
    void ProcState_Start(BLOODCASTLE_DATA& c);
    void ProcState_Clean(BLOODCASTLE_DATA& c);
    bool SyncStartTime(BLOODCASTLE_DATA& c);
    void CheckUsersOnMap(BLOODCASTLE_DATA& c);
    // The user check of STAND and START: true (the castle empties) when nobody is left.
    bool LostAllUsers(BLOODCASTLE_DATA& c);
    // C1 04 92 with the kind to the castle's users once, in the state's last 30 seconds.
    void CountdownToCastle(BLOODCASTLE_DATA& c, uint8_t kind);
    // The state lasts that many minutes from now.
    void Arm(BLOODCASTLE_DATA& c, int32_t minutes);
    void FlushDelayedMessages(BLOODCASTLE_DATA& c);
    void CreateGate(BLOODCASTLE_DATA& c);
    void CreateStatue(BLOODCASTLE_DATA& c);
    void SpawnMonsters(BLOODCASTLE_DATA& c, int monsterClass);
    void DeleteCastleObjects(BLOODCASTLE_DATA& c);
    void SendPlayState(const BLOODCASTLE_DATA& c, int status, int index);
    void SendPlayInfo(const BLOODCASTLE_DATA& c, int status);
    void SendToCastle(const BLOODCASTLE_DATA& c, const void* frame, int size);
    void NoticeToCastle(const BLOODCASTLE_DATA& c, int type, const std::string& text);
    void Walls(const BLOODCASTLE_DATA& c, int wall, bool block);
    int Ranking(const BLOODCASTLE_DATA& c, int index) const;
    void GiveRewardExp(const BLOODCASTLE_DATA& c, BLOODCASTLE_USER& slot, int ranking);
    void GiveRewardZen(const BLOODCASTLE_DATA& c, BLOODCASTLE_USER& slot, int ranking);
    void GiveRewardItem(const BLOODCASTLE_DATA& c, int index);
    std::vector<uint8_t> ResultFrame(const BLOODCASTLE_USER& slot, int winner) const;
    void GDSaveRankingScore(const BLOODCASTLE_USER& slot);
    // The user's quest weapon of the castle: its inventory position, -1 when he holds none with its serial.
    int FindWeapon(const BLOODCASTLE_DATA& c, int index) const;

    std::array<BLOODCASTLE_DATA, BLOODCASTLE_COUNT> castles_;
    std::vector<BloodCastleMonsterEntry> monsterList_;
};

extern CBloodCastle g_BloodCastle;

// A user leaves the map he stands on (destination kLeavesTheWorld on a close).
void BloodCastleOnLeaveMap(OBJECT_DATA& obj, int destination);
// A gate move starts on a castle's map: the user leaves the castle before any rule can refuse the move.
void BloodCastleOnGateMoveStarts(OBJECT_DATA& obj);
// An item a user carried lies on a castle's map: the quest weapon is marked on the ground.
void BloodCastleOnCarriedItemDropped(int map, int slot, const CMapItem& item, int dropper);

// A monster dies on a castle's map: its gate, statue and kill count.
void BloodCastleOnMonsterDies(Death& death);

// The castle's gate and statue go for good when they fall.
std::optional<DueBackClaim> BloodCastleOnDueBack(OBJECT_DATA& obj, int index);

// The death-penalty exemption: a death in a castle is the castle's, and nothing is lost.
std::optional<PenaltySpared> BloodCastleSparesDeath(OBJECT_DATA& victim, OBJECT_DATA& killer);
