#pragma once
// The presence states of every object and the two passes that move it through them: the state step
// of timer 1012 (created -> present, dying -> out of sight -> respawn, teleports and map changes) and
// the per-second pass of timer 1002 (time limits, regeneration and a player's many timers, saves,
// time-outs and the close countdown).
#include "world/data/moments.h"

#include <cstdint>
#include <optional>

struct OBJECT_DATA;

// Teleport sub-states.
constexpr uint8_t TELEPORT_NONE = 0;
constexpr uint8_t TELEPORT_STARTED = 1;
constexpr uint8_t TELEPORT_DUE = 2;
constexpr uint8_t TELEPORT_DONE = 3;

// DieRegen sub-states.
constexpr uint8_t DIE_REGEN_NONE = 0;
constexpr uint8_t DIE_REGEN_WAITING = 1;
constexpr uint8_t DIE_REGEN_DUE = 2;

// RegenOk sub-states.
constexpr uint8_t REGEN_OK_NONE = 0;
constexpr uint8_t REGEN_OK_MOVED = 1;
constexpr uint8_t REGEN_OK_LOADED = 2;
constexpr uint8_t REGEN_OK_PLACED = 3;

// KillerType values that pick the respawn place.
constexpr uint8_t KILLER_TYPE_GUILD_WAR = 2;
constexpr uint8_t KILLER_TYPE_DUEL = 3;

void gObjStateSetCreate(int index);
void gObjStateSetProcess();
// Timer 1002's pass over the object table; with turns, it gives the world lock away now and then between two
// objects' steps.
class PassTurns;
void gObjSecondProc(PassTurns* turns = nullptr);

// Timer 1012: the state step, the three viewport passes and the state pass, each over the whole table.
void gObjStateTimerPass();
// Timer 101: the personal-shop viewports of objects on personal-store maps, then the union marks.
void gObjPersonalStoreAndUnionPass();

// The respawn place of a dead user: map and cell are written into the record (death map and cell in).
void gObjChooseUserRespawnPlace(OBJECT_DATA& obj);

// The places the respawn rules give a dead user: a gate's cell (false when the gate gives none, and the place stays),
// a town's regen cell, the map's own regen cell.
bool gObjRespawnThroughGate(OBJECT_DATA& obj, int gate);
void gObjRespawnInTown(OBJECT_DATA& obj, int map);
void gObjRespawnOnOwnRegenCell(OBJECT_DATA& obj, int map);

// The object steps on the lists of a dead object due back, between the events' own.
// The respawn place: a duel's or guild war's death, a death in a duel room.
std::optional<DueBackClaim> gObjRespawnByKillerOrDuelRoom(OBJECT_DATA& obj, int deathMap);
// The respawn place: the map that respawns on the same place, the towns and the fixed gates of death maps.
std::optional<DueBackClaim> gObjRespawnOnSamePlaceOrFixed(OBJECT_DATA& obj, int deathMap);
// The respawn place: the chaos castle's towns, the arena, the land of trials.
std::optional<DueBackClaim> gObjRespawnByMapRules(OBJECT_DATA& obj, int deathMap);
// A dead object deleted (a siege or limited-time one), or a summoned illusion or buff field removed.
std::optional<DueBackClaim> gObjDueBackRemoved(OBJECT_DATA& obj, int index);
// A game master's mark on his respawn.
void gObjRespawnGameMasterMark(OBJECT_DATA& obj, int index);

// The object steps among the events' on the lists of a monster's second: a long-lived monster's end, and the
// time limits of the pet event's golden monsters, the evolving monsters, the attribute fields and illusions.
std::optional<SecondPassed> gObjLongLifeMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now);
std::optional<SecondPassed> gObjTimeLimitMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now);

// The boss zone's period buff: held with its script values on map 112, taken away on any other map.
void gObjSetBossZoneBuff(OBJECT_DATA& obj);

// "Killed" by a time limit of the per-second pass: dying now, respawn or deletion by the state pass.
void gObjKillByTimeLimit(OBJECT_DATA& obj);
