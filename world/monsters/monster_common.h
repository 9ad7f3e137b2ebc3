#pragma once
// Small shared pieces of the monster code: class ranges, buff sets, the monster's viewport entries.
#include "world/objects/monster_object_common.h"
#include "world/objects/buff_operations.h"

#include <initializer_list>

inline bool HasAnyBuff(OBJECT_DATA& obj, std::initializer_list<int> buffs)
{
    for (int buff : buffs)
        if (gObjHasBuffEffect(&obj, buff))
            return true;
    return false;
}

// The buffs that hold an object where it stands.
inline bool IsHeldByBuff(OBJECT_DATA& obj)
{
    return HasAnyBuff(obj, {57, 61, 72, 146, 147});
}

// True for a game master in the hidden state.
inline bool IsHiddenGameMaster(OBJECT_DATA& obj)
{
    return (obj.Authority & 32) != 0 && gObjHasBuffEffect(&obj, 18);
}
