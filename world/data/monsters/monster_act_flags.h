#pragma once
// The action flags of a monster object: what it does this tick and its mood. The attack and skill code clear
// them on the monsters they touch; a spawner sets the mood of its monsters.
#include "world/data/object_data.h"

#include <cstdint>

// ActionFlags: bits 0-2 and the mood in bits 4-7.
constexpr uint32_t MONSTER_ACT_RESTING = 0x01;
constexpr uint32_t MONSTER_ACT_ATTACKING = 0x02;
constexpr uint32_t MONSTER_ACT_MOVING = 0x04;
constexpr uint32_t MONSTER_ACT_MOOD_MASK = 0xF0;
constexpr int MONSTER_MOOD_IDLE = 0;
constexpr int MONSTER_MOOD_CHASING = 1;
constexpr int MONSTER_MOOD_FLEEING = 2;
constexpr int MONSTER_MOOD_WAITING = 3;

inline int gObjMonsterMood(const OBJECT_DATA& obj)
{
    return static_cast<int>((obj.ActionFlags & MONSTER_ACT_MOOD_MASK) >> 4);
}

inline void gObjMonsterSetMood(OBJECT_DATA& obj, int mood, int counter)
{
    obj.ActionFlags = (obj.ActionFlags & ~MONSTER_ACT_MOOD_MASK) | ((static_cast<uint32_t>(mood) << 4) & 0xF0);
    obj.MoodCounter = static_cast<uint8_t>(counter);
}
