#pragma once
// The entrance of map 100, which the Lord Silvester boss walls while it fights: its six rectangles on the
// map's grid, the state the gate moves read, and the message that tells the users of the map.
#include <atomic>
#include <cstdint>

constexpr int LORD_SILVESTER_MAP = 100;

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
