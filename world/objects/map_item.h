#pragma once
// One slot of a map's ring of items lying on the ground: the item value and its cell, claim state,
// vanish and loot times.
#include "world/data/items/item.h"

#include <cstdint>

constexpr int ITEM_CODE_ZEN = 7183;
constexpr int ITEM_CODE_LONG_GROUND_TIME = 6675; // lies a hundred times longer; its owner's party shares it

enum MapItemState : int32_t
{
    MAP_ITEM_STATE_NONE = 0,
    MAP_ITEM_STATE_NEW = 1, // placed, not yet passed once
    MAP_ITEM_STATE_SHOWN = 2,
    MAP_ITEM_STATE_LEAVING = 8, // claimed, cleared or vanished; freed on the next pass
};

class CMapItem : public CItem
{
public:
    // Fills the slot with a new (option380 0) or carried item; now is the tick of the placement.
    void CreateItem(int code, int level, float durability, int x, int y, int skill, int luck, int option, int excellent,
                    int setOption, uint64_t serial, const uint8_t* sockets, uint8_t harmony, int option380,
                    int petLevel, int64_t petExp);
    bool IsFree() const { return m_Code < 0; }
    // Back to a free slot, as the pass leaves a leaving one.
    void Free();
    // The character that carried the item or money here (a user index), or none.
    void SetGiver(int index);
    // The character that carried it here is another than the taker: what went between them is to be stored for
    // both. giverIndex is -1 when it came from no character.
    bool CameFromAnotherThan(int takerIndex) const;

    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Live = 0;  // lies on the ground and may be claimed
    uint8_t Taken = 0; // claimed or cleared
    int32_t State = MAP_ITEM_STATE_NONE;
    uint32_t VanishTick = 0;
    int32_t LootOwner = -1; // an object index; any value outside the table is none
    uint32_t LootUntilTick = 0;
    int32_t PeriodDuration = 0; // time-limited item: the duration handed over at pick-up
    int32_t GiverIndex = -1;    // the character that dropped it, -1 for none (a monster's, an event's)
    char GiverName[11] = {};    // and its name, which tells a slot's later occupant apart
};

// A claimed item that its picker could not take lies on the ground again: a claimed item is never lost.
inline void PutBackClaimedItem(CMapItem& ground)
{
    ground.Live = 1;
    ground.Taken = 0;
    ground.State = MAP_ITEM_STATE_SHOWN;
}
