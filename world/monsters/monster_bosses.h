#pragma once
// The classes that bend the ordinary monster rules in the monster code itself: the Lord Silvester boss
// with its locked entrance, life phases and escorts; Kundun's refill and low-life skills; Medusa's skill
// choice; the Core Magriffi refill; traps; and guards that speak and hunt murderers.
#include <atomic>
#include <cstdint>

struct OBJECT_DATA;

constexpr int LORD_SILVESTER_CLASS = 673;
constexpr int LORD_SILVESTER_MAP = 100;
constexpr int KUNDUN_CLASS = 275;
constexpr int MEDUSA_CLASS = 561;

#pragma pack(push, 1)
// C1 1F 46: the entrance rectangles of map 100 and whether their wall bit is set.
struct PMSG_LORD_SILVESTER_ENTRANCE
{
    uint8_t c = 0xC1;
    uint8_t size = 31;
    uint8_t headcode = 0x46;
    uint8_t zero = 0;
    uint8_t attribute = 4; // the wall bit
    uint8_t value = 0;     // 0 locked (set), 1 unlocked (cleared)
    uint8_t count = 6;
    uint8_t rects[24] = {}; // x1, y1, x2, y2 each
};
#pragma pack(pop)
static_assert(sizeof(PMSG_LORD_SILVESTER_ENTRANCE) == 31);

// The one Lord Silvester of the world server. The entrance state is read by the gate moves too.
struct LordSilvesterState
{
    uint8_t Attacked = 0;             // chasing since its last idle act
    std::atomic<uint8_t> Locked{0};   // the entrance is walled
    uint64_t LockTick = 0;            // 64-bit tick of the last lock
};
extern LordSilvesterState gLordSilvester;

void LordSilvesterLockEntrance();
void LordSilvesterUnlockEntrance();
bool LordSilvesterEntranceLocked();
// To a user, or with -1 to every object of the summon and user ranges on map 100 in play.
void GCLordSilvesterEntranceSend(int userIndex, uint8_t value);
// To a user entering map 100: the entrance as it stands (1 open, 0 locked).
void GCLordSilvesterEntranceStateSend(int userIndex);
// The boss's steps: respawn, each chasing act, each idle act, a life threshold passed, an escort's death,
// its own death.
void LordSilvesterRespawn(OBJECT_DATA& boss);
void LordSilvesterChasing(OBJECT_DATA& boss);
void LordSilvesterIdle(OBJECT_DATA& boss);
void LordSilvesterEnterPhase(OBJECT_DATA* boss);
void LordSilvesterEscortDied(int ownerIndex, int escortIndex);
void LordSilvesterDied();

// Kundun's life refill, once a second with HPSec of the Kundun event file.
void KundunHpRefill(int index, int lifePerSecond);
// Kundun's extra skill requests below 1/5 and 1/25 of its life.
void gObjKundunLowLifeSkill(OBJECT_DATA* boss);
// Medusa's attack variant 1-4 for its target.
int MedusaPickSkill(OBJECT_DATA* boss);
// The idle refill and timers of the Core Magriffi boss (716) and its illusions (717, 718).
void CoreMagriffiIdle(OBJECT_DATA& obj);

// A trap (classes 100-110, 523, and 689 while Lord Silvester is fought) looks for a user to strike.
void gObjTrapAct(OBJECT_DATA* trap);
// A guard (247, 249) may say its line to the users that see it.
void GuardSpeak(OBJECT_DATA& guard);
