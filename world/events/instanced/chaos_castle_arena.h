#pragma once
// What the chaos castles and the survival arena of map 97 share: the run-time record of one arena, its fixed
// geometry (the arena shrinking by falling step, the rings that collapse, the quadrants and their landing
// areas, the waiting area and the holes), and the play operations that work on any such arena: moving and
// pushing objects, the falling floor, the fall deaths and the messages to the arena's users.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct OBJECT_DATA;
namespace pugi
{
class xml_node;
}

constexpr int CHAOS_ARENA_USERS = 70;
constexpr int CHAOS_ARENA_MONSTERS = 100;
constexpr int CHAOS_ARENA_SPOTS = 100;

enum ChaosArenaState : int32_t
{
    CC_STATE_NONE = 0,
    CC_STATE_CLOSED = 1,
    CC_STATE_PLAYING = 2,
    CC_STATE_PLAYEND = 3,
};

struct ChaosCastleMonsterSpot
{
    uint16_t Class = 0;
    uint8_t Map = 0;
    uint8_t Distance = 0; // read and kept
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Dir = 0;
};

// One Monster row of a chaos castle or survival spawn file.
ChaosCastleMonsterSpot ReadChaosArenaSpot(const pugi::xml_node& row);

struct ChaosCastleUserSlot
{
    int32_t Index = -1;
    int32_t Dead = 0;
    uint8_t ResultGiven = 0;
};

struct ChaosArenaRect
{
    int x1, y1, x2, y2;
    bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The quadrants of the outer arena and the landing areas built from the innermost one.
struct ChaosArenaLandingTables
{
    std::array<ChaosArenaRect, 4> Quadrants{};
    std::array<ChaosArenaRect, 4> Landing{};
};
ChaosArenaLandingTables BuildChaosArenaLandingTables();

// The run-time record of one arena (a chaos castle, or the survival arena with Castle -1).
struct ChaosCastleData
{
    ChaosCastleData();
    // Every flag and count 0, the lists emptied (the slots are freed by the owner, who clears its users).
    void ClearPlay();

    int32_t State = CC_STATE_NONE;
    int32_t Map = 0;
    int32_t Castle = -1;
    float ExpMultiplier = 0;
    int32_t RemainMs = 0;
    uint32_t LastActTick = 0;
    int32_t LastMinute = -1;
    uint8_t EntryOpen = 0;
    uint8_t BattleStarted = 0;
    uint8_t StartCountdownSent = 0;
    uint8_t WaitingNoticeSent = 0;
    uint8_t EndCountdownSent = 0;
    uint8_t CloseCountdownSent = 0;
    int32_t CurUsers = 0;
    int32_t UsersAtStart = 0;
    int32_t MonstersAtStart = 0;
    std::atomic<int32_t> MonstersLeft{0};
    int32_t FallingWanted = 0;
    int32_t FallingApplied = 0;
    std::array<ChaosCastleUserSlot, CHAOS_ARENA_USERS> Users{};
    std::array<std::atomic<int32_t>, CHAOS_ARENA_MONSTERS> Monsters;
    std::array<std::atomic<int32_t>, CHAOS_ARENA_USERS> Falls;
    std::map<int32_t, int32_t> RewardItems; // monster object index -> item code
    std::mutex Lock;
};

namespace chaos_arena
{
// The arena rectangle of a falling step 0-3.
const ChaosArenaRect& ArenaOfStep(int step);
// The waiting area (also the safe-zone rectangle of C1 13 46).
const ChaosArenaRect& WaitingArea();

// The falling step of t = monsters alive + playing users: 41 or more 0, 31-40 1, 21-30 2, else 3.
int FallingStepFor(int total);
// The castle state message of a step: 0 none, then 8, 9, 10.
int StateOfStep(int step);

// A playing user (Connected 3, type user) standing on the map.
bool IsPlayingOn(const OBJECT_DATA& o, int map);
// Users of the record's slots who play on its map.
int PlayingUsers(const ChaosCastleData& c);
// Every monster-list entry that names a monster; entries that name none are emptied on the way.
void ForEachListedMonster(ChaosCastleData& c, const std::function<void(OBJECT_DATA& monster)>& visit);
// Listed monsters alive, placed and on a chaos castle map.
int LiveMonsters(ChaosCastleData& c);

// The waiting area's safe-zone bit and the holes' void bit.
void SetSafeZone(int map);
void ClearSafeZone(int map);
// C1 13 46 with the waiting area, 0 set or 1 clear, to the users on the map (everyone when allUsers).
void SendSafeZoneAttr(int map, bool set, bool allUsers);
// The void bit of the four rings of a step; ClearFallingZones clears the rings of steps 1-3.
void SetFallingZone(int map, int step);
void ClearFallingZones(int map);

// Moves an object on the map to the cell (C1 07 10 to it and its viewport). 0 when the cell holds an object
// or a wall; an object in its teleport state is not moved and counts as moved.
int MoveObjectTo(int index, int map, int x, int y);

// Pushes a user away from the centre by his distance to it (0-3 cells); true when he was moved, with the damage
// dealt. landedOnVoid tells the caller to list him for his fall.
bool BlowUser(int index, int map, int centreX, int centreY, bool& landedOnVoid);
// The knock-back damage of C1 14 DF; a user brought to 0 dies at once.
void BlowDamage(int index, int damage);
// Life 0, dying, the death flags and tick, and the death message with no killer.
void KillAtOnce(OBJECT_DATA& o);

// The slot users (then, unless monstersOnly, the users) standing on a void cell are moved to a landing cell of
// their quadrant; ground items outside the step's arena go when items is set.
void PullInObjects(ChaosCastleData& c, const ChaosArenaLandingTables& t, int step, bool users, bool items);

// The fall list: the first free entry takes the user; KillFallenUsers empties it, killing the fallen.
void AddFallenUser(ChaosCastleData& c, int index);
void KillFallenUsers(ChaosCastleData& c);
// The dead flag of the user's slot: a fall kills inside the arena as a blow does.
void MarkDead(ChaosCastleData& c, int index);
// Lowers the monsters left, never below 0.
void LowerMonstersLeft(ChaosCastleData& c);

// An act of a state procedure once a second has passed since the last: the elapsed time is taken off.
bool Act(ChaosCastleData& c);

// The battle's monsters from the spots whose map the filter accepts, at most room of them, each into the first
// empty entry of the monster list with a random direction; their number becomes monsters at start and left.
// placed (may be empty) hears of every slot taken (-1 none free).
int PlaceMonsters(ChaosCastleData& c, const ChaosCastleMonsterSpot* spots, int count, int room,
                  const std::function<bool(int map)>& accept,
                  const std::function<void(int index)>& placed);
// Each item code to one monster of the list, picked at rand() mod the live count, 200 tries, never twice to one;
// given hears of each.
void GiveRewardItems(ChaosCastleData& c, const std::vector<int>& codes,
                     const std::function<void(int index, int code)>& given);
// The knock-back of a monster dying at the cell: the slot users within 3 cells are pushed; one landing on a void
// cell joins the fall list and fell hears of him.
void BlowObjects(ChaosCastleData& c, int x, int y, const std::function<void(const OBJECT_DATA& user)>& fell);
// Living slot users on a void cell die at once (their slots marked dead); died hears of each.
void CheckUserFall(ChaosCastleData& c, const std::function<void(OBJECT_DATA& user)>& died);

// The two countdowns of the playing state (D = duration ms): waitingType once at D - 30 s, endType once in the
// last 30 s. True when the waiting minute is over and the battle has not begun.
bool PlayingCountdowns(ChaosCastleData& c, int durationMs, uint8_t waitingType, uint8_t endType);

// The messages of the arena's users.
void SendToArenaUsers(const ChaosCastleData& c, const void* frame, int size);
void NoticeToArenaUsers(const ChaosCastleData& c, int type, const std::string& text);
// C1 04 92 with the countdown type.
void SendCountdown(int index, uint8_t type);
void SendCountdownToArena(const ChaosCastleData& c, uint8_t type);
// C1 0E 9B with the state and the record's counts.
void SendCastleState(ChaosCastleData& c, int state);

// The language text of the number with its fields filled.
std::string Text(int number, std::initializer_list<std::string_view> values = {});
// Notice type 0 of the text to every playing user not on the excluded maps.
void NoticeToPlayersOutside(const std::string& text, bool (*excluded)(int map));

// Removes every monster object of the map (below the monster range end).
void RemoveMapMonsters(int map);

// The zen given back (capped at the money limit) with GCMoneySend.
void AddMoney(int index, int64_t amount);
}
