#pragma once
// Populating the world: every monster and NPC of the spawn table placed, every timed event given its
// initial state; and the monster reload that empties the monster range and does it again.
#include <cstdint>
#include <span>

#pragma pack(push, 1)
// C1 08 F8 3E to the storage service: the obelisk war's state for the server group.
struct PMSG_ARCA_BATTLE_STATE_SYNC
{
    uint8_t c = 0xC1;
    uint8_t size = 8;
    uint8_t headcode = 0xF8;
    uint8_t subcode = 0x3E;
    int16_t group = -1; // this server's group in the map-server table, -1 none
    uint8_t state = 0;
    uint8_t reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_ARCA_BATTLE_STATE_SYNC) == 8);

// One step of the event start-up, in the order it runs.
struct EventStartStep
{
    const char* name;
    void (*run)();
};
std::span<const EventStartStep> EventStartSteps();

// The spawn walk over the spawn table; the number of spots placed.
int PlaceSpawnTableMonsters();
// The spawn walk, then the event start-up.
void PlaceMonstersAndStartEvents();
// Empties the monster range, reloads the monster and spawn tables and places everything again.
void ReloadMonsters();

// The scheduled-event pattern of the start-up: the role's switch off clears the enable flag; an event
// that is not enabled is off (state 0); else it waits (state 1) and computes its next start.
void StartScheduledEvent(int eventSwitch, uint8_t& enable, int32_t& state, void (*syncStartTime)());
