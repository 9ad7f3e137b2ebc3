#pragma once
// An object index held by a feature together with the slot's generation: once the slot is freed (a delete, a
// reload of the monsters) the pair names nobody, and the holder leaves the slot's next occupant alone.
#include "world/data/object_table.h"

#include <cstdint>

struct ObjectRef
{
    int16_t Index = -1;
    uint32_t Generation = 0;
};

// The slot's present occupant; a pair that names nobody for an index outside the table.
inline ObjectRef gObjRefOf(int index)
{
    if (!gObjIndexInRange(index))
        return {};
    return {static_cast<int16_t>(index), gObj[index].SlotGeneration};
}

// The object the pair names, or null when its slot was freed since (or never held it).
inline OBJECT_DATA* gObjRefGet(const ObjectRef& ref)
{
    if (!gObjIndexInRange(ref.Index))
        return nullptr;
    OBJECT_DATA& o = gObj[ref.Index];
    return o.SlotGeneration == ref.Generation && o.Connected > PLAYER_EMPTY ? &o : nullptr;
}

// An object index that an event or feature keeps across ticks, read as a plain index: it reads as the index only
// while the slot still holds the object it was given, and as -1 once that object's slot was freed (a reload of
// the monsters refills the slots under its holders).
class HeldObject
{
public:
    HeldObject(int index = -1) : ref_(gObjRefOf(index)) {}
    operator int() const { return gObjRefGet(ref_) != nullptr ? ref_.Index : -1; }

private:
    ObjectRef ref_;
};
