#pragma once
// Small shared pieces of the character figure passes: equipment access, buff readings, the item
// queries the passes ask, and the settings of the data folder's "CommonServer.cfg" they read.
#include "world/data/items/item.h"
#include "world/objects/equipment_access.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"

#include <cstdint>

namespace calc
{
inline bool Present(const CItem& item)
{
    return item.m_Code >= 0;
}
// Present, flagged valid and not worn out.
inline bool Counts(const CItem& item)
{
    return item.m_Code >= 0 && item.m_Valid != 0 && item.m_Durability != 0.0f;
}
inline bool Expired(const CItem& item)
{
    return (item.m_Period & 0x03) == 0x03;
}
// Entries of the item's special-option list equal to id.
int SpecialOptionCount(const CItem& item, int id);

inline bool Playing(const OBJECT_DATA& obj)
{
    return obj.Connected == PLAYER_PLAYING;
}
inline int LevelAndMaster(const OBJECT_DATA& obj)
{
    return obj.Level + obj.mLevel;
}
// A mount at the ride position that is ridden.
const CItem* RiddenMount(const OBJECT_DATA& obj);

// The per-user record of a user; the recalculation runs only for records that have one.
inline USER_DATA& User(OBJECT_DATA& obj)
{
    return *obj.lpUserData;
}
inline const USER_DATA& User(const OBJECT_DATA& obj)
{
    return *obj.lpUserData;
}

// Buff readings: the first value of an active buff (0 when absent or not playing), the total of an effect
// type over all buffs, and the plain activity test.
bool HasBuff(OBJECT_DATA& obj, int buffIndex);
int BuffValue(OBJECT_DATA& obj, int buffIndex);
int EffectTotal(OBJECT_DATA& obj, int effectType);

// figure + figure x percent / 100 in 32-bit integers.
inline int AddPercent(int figure, int percent)
{
    return figure + figure * percent / 100;
}
// figure + trunc(value), the float additions of the master values.
inline int AddFloat(int figure, float value)
{
    return static_cast<int>(static_cast<float>(figure) + value);
}

// The companion option sums of the equipped companions (0 when none is reported).
int CompanionOption(OBJECT_DATA& obj, int type);

bool IsSocketItem(const CItem& item);
}
