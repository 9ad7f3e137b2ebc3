#pragma once
// The presence states of every object and the two passes that move it through them: the state step
// of timer 1012 (created -> present, dying -> out of sight -> respawn, teleports and map changes) and
// the per-second pass of timer 1002 (time limits, regeneration and a player's many timers, saves,
// time-outs and the close countdown).
#include <cstdint>
#include <memory>

struct OBJECT_DATA;
class CNamedLogFile;

// "CHAR_SAVE_LOG", opened by the first per-second pass.
extern std::unique_ptr<CNamedLogFile> gCharSaveLog;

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
void gObjSecondProc();

// Timer 1012: the state step, the three viewport passes and the state pass, each over the whole table.
void gObjStateTimerPass();
// Timer 101: the personal-shop viewports of objects on personal-store maps, then the union marks.
void gObjPersonalStoreAndUnionPass();

// The respawn place of a dead user: map and cell are written into the record (death map and cell in).
void gObjChooseUserRespawnPlace(OBJECT_DATA& obj);

// The boss zone's period buff: held with its script values on map 112, taken away on any other map.
void gObjSetBossZoneBuff(OBJECT_DATA& obj);

// "Killed" by a time limit of the per-second pass: dying now, respawn or deletion by the state pass.
void gObjKillByTimeLimit(OBJECT_DATA& obj);
