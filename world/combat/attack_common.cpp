#include "world/combat/attack_common.h"

#include "platform/crt_random.h"
#include "world/combat/calc_common.h"
#include "world/base/random.h"
#include "world/data/moments.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"


namespace attack
{
OBJECT_DATA* ObjectAt(int index)
{
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

const CItem& Item(const OBJECT_DATA& obj, int position)
{
    return calc::Inv(obj, position);
}

CItem& Item(OBJECT_DATA& obj, int position)
{
    return calc::Inv(obj, position);
}

bool HasBuff(OBJECT_DATA& obj, int buff)
{
    return calc::HasBuff(obj, buff);
}

int BuffValue(OBJECT_DATA& obj, int buff)
{
    return calc::BuffValue(obj, buff);
}

int EffectTotal(OBJECT_DATA& obj, int effectType)
{
    return calc::EffectTotal(obj, effectType);
}

int RandomBelow(int n)
{
    if (n < 1)
        return 0;
    if (n > platform::CRT_RAND_MAX + 1)
        return static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(n));
    return platform::rand() % n;
}

int RollRange(int low, int high)
{
    if (high <= low)
        return low;
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    if (span > 0x7FFFFFFF)
        return low + static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(span));
    return low + RandomBelow(static_cast<int>(span));
}

bool IsSafeCell(int map, int x, int y)
{
    return IsValidMapNumber(map) && (MapC[map].GetCellAttribute(x, y) & MAP_ATTR_SAFE) != 0;
}

int StrengthTotal(const OBJECT_DATA& obj)
{
    return obj.Strength + obj.AddStrength;
}
int DexterityTotal(const OBJECT_DATA& obj)
{
    return obj.Dexterity + obj.AddDexterity;
}
int VitalityTotal(const OBJECT_DATA& obj)
{
    return obj.Vitality + obj.AddVitality;
}
int EnergyTotal(const OBJECT_DATA& obj)
{
    return obj.Energy + obj.AddEnergy;
}
int LeadershipTotal(const OBJECT_DATA& obj)
{
    return obj.Leadership + obj.AddLeadership;
}

// In a running illusion temple a protected user, or one of the attacker's own party, cannot be hit.
bool IllusionTempleShields(const OBJECT_DATA& attacker, const OBJECT_DATA& target)
{
    constexpr int kFirstTempleMap = 45;
    constexpr int kTemplePlaying = 2;
    if (target.MapNumber < kFirstTempleMap || target.MapNumber > 50 ||
        gMomentTempleState.Ask(target.MapNumber - kFirstTempleMap).value_or(0) != kTemplePlaying)
        return false;
    return gMomentTempleProtected.Ask(target.IllusionTempleSlot, target.MapNumber).value_or(0) != 0 ||
           attacker.PartyNumber == target.PartyNumber;
}
}
