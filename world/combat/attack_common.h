#pragma once
// Small shared pieces of attack resolution: object lookups, buff readings, the random draws and the item
// positions and codes the attack steps test.
#include "world/data/harmony_block.h"
#include "world/data/object_data.h"
#include "world/data/object_predicates.h"

#include <cstdint>

class CItem;

namespace attack
{
constexpr int kPositionRightHand = 0;
constexpr int kPositionLeftHand = 1;
constexpr int kPositionWings = 7;
constexpr int kPositionRing1 = 10;
constexpr int kPositionRing2 = 11;
constexpr int kPositionPentagram = 236;

using rules::IsUser;
inline bool IsMonster(const OBJECT_DATA& obj)
{
    return obj.Type == OBJ_MONSTER;
}
// The object at an index, null outside the table.
OBJECT_DATA* ObjectAt(int index);
// The item at an inventory position; an empty item for a record without inventory.
const CItem& Item(const OBJECT_DATA& obj, int position);
CItem& Item(OBJECT_DATA& obj, int position);

bool HasBuff(OBJECT_DATA& obj, int buff);
// The first value of an active buff, 0 when it is not active or the object is not playing.
int BuffValue(OBJECT_DATA& obj, int buff);
// The sum of every value of the effect type over the object's buffs, 0 unless it is playing.
int EffectTotal(OBJECT_DATA& obj, int effectType);

// A draw of the C runtime generator modulo n; 0 for an n below 1, and the wide generator for an n beyond the
// runtime generator's range.
int RandomBelow(int n);
// An integer in [low, high]; low when high is below it.
int RollRange(int low, int high);

// Whether the cell of a map has the safe-zone bit (a cell outside the map reads as a wall, not safe).
bool IsSafeCell(int map, int x, int y);
inline bool BothUsers(const OBJECT_DATA& a, const OBJECT_DATA& b)
{
    return IsUser(a) && IsUser(b);
}
// In a running illusion temple a protected user, or one of the attacker's own party, cannot be hit.
bool IllusionTempleShields(const OBJECT_DATA& attacker, const OBJECT_DATA& target);
// The hit chance in percent of a blow between players from the two rates and levels, less the level gap's
// points.
int PvPHitChance(double attack, double defense, int attackerLevel, int targetLevel);
// Stat totals: the base stat and its added amount.
int StrengthTotal(const OBJECT_DATA& obj);
int DexterityTotal(const OBJECT_DATA& obj);
int VitalityTotal(const OBJECT_DATA& obj);
int EnergyTotal(const OBJECT_DATA& obj);
int LeadershipTotal(const OBJECT_DATA& obj);
}
