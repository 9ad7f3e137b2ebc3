#include "world/data/figure_reset.h"

#include "world/data/object_data.h"
#include "world/data/user_data.h"

#include <algorithm>
#include <iterator>

void gObjResetCharacterFigures(OBJECT_DATA& obj)
{
    // The combat block.
    obj.DamageRightMin = obj.DamageRightMax = obj.DamageLeftMin = obj.DamageLeftMax = 0;
    obj.MagicDamageMin = obj.MagicDamageMax = obj.CurseDamageMin = obj.CurseDamageMax = 0;
    obj.AttackRating = obj.MagicSpeed = obj.AttackIntervalMs = 0;
    obj.DefenseSuccessRatePvM = obj.CriticalDamageRate = obj.ExcellentDamageRate = 0;
    obj.DamageDecrease = 0;
    obj.MonsterZenBonus = 0;
    obj.LifeOnKill = obj.ManaOnKill = 0;

    // The statistics block.
    obj.AddStrength = obj.AddDexterity = obj.AddVitality = obj.AddEnergy = obj.AddLeadership = 0;
    std::fill(std::begin(obj.AddResistance), std::end(obj.AddResistance), 0);
    obj.RegenMode = 0;
    obj.FullSetActive = obj.RightHandSkill66 = 0;
    obj.BookCursePower = 0;
    obj.MasteryShieldValue = 0;
    obj.DamageDecreaseSkill = 0;
    obj.AccessoryBonus171 = obj.AccessoryBonus172 = obj.AccessoryBonus173 = 0;
    obj.AccessoryBonus174 = obj.AccessoryBonus175 = obj.AccessoryBonus176 = 0;
    obj.SetOption175 = obj.CriticalDamageAdd = obj.SetOption177 = obj.ExcellentDamageAdd = obj.SocketSum18 = 0;
    obj.SocketSetSum44 = obj.SocketSetSum45 = obj.SetOption183 = obj.SetOption169 = 0;
    obj.SetOption185 = 0;
    obj.LifeRecoveryAdd = obj.ManaRecoveryAdd = obj.LifeOnKillAdd = obj.ManaOnKillAdd = 0;
    obj.BPCostDecrease = 0;
    obj.Item380OptionSums = {};

    // The window block.
    obj.StatCriticalRate = obj.StatExcellentRate = obj.StatIgnoreDefenseRate = 0;
    obj.StatCriticalDamageAdd = obj.StatExcellentDamageAdd = obj.StatDamageAdd = obj.StatDefenseAdd = 0;
    obj.StatDamageDecrease = obj.StatDamageReflect = 0;
    obj.StatLifeRecovery = obj.StatManaRecovery = obj.StatDoubleDamageRate = obj.StatStunRate = 0;
    obj.StatStunResistance = obj.StatQuadDamageRate = obj.StatBlockRate = obj.StatFullManaRate = 0;
    obj.StatFullLifeRate = obj.StatBPRecovery = obj.StatShieldRecovery = obj.StatDamageAbsorb = 0;
    obj.StatShieldBlockRate = obj.StatParryRate = obj.StatLifeGainPerHit = obj.StatShieldGainPerHit = 0;
    obj.StatFullReturnRate = obj.StatWingDamageIncrease = 0;

    // The elemental block.
    obj.ElementalAttackMinPvM = obj.ElementalAttackMaxPvM = obj.ElementalAttackMinPvP = 0;
    obj.ElementalAttackMaxPvP = obj.ElementalAttackRatePvP = obj.ElementalAttackRatePvM = 0;
    obj.ElementalDefensePvM = obj.ElementalDefensePvP = obj.ElementalDefenseRatePvP = 0;
    obj.ElementalDefenseRatePvM = 0;
    obj.ElementalDamagePercentPvM = obj.ElementalDamagePercentPvP = 0;
    obj.ElementalAbsorbPercentPvM = obj.ElementalAbsorbPercentPvP = 0;

    // The figures of other subsystems that the recalculation reads.
    obj.ManaShieldManaRate = 0;
    obj.AttackDamageBonus = 0;
    obj.Pentagram = {};
    obj.AttackFigures = {};
}

void gObjResetUserCharacterFigures(USER_DATA& user)
{
    user.AttackSuccessRatePvM = 0;
    user.AttackSuccessRatePvP = user.DefenseSuccessRatePvP = 0;
    user.DexterityChangeTick = 0;
    user.RavenSuppressed = 0;
    std::fill(std::begin(user.StatSpecSlots), std::end(user.StatSpecSlots), StatSpecSlot{});
    user.SetDamage = user.SetDamageMin = user.SetDamageMax = user.SetMagicPercent = user.SetMagic = 0;
    user.SetDefense = user.SetOption168 = user.SocketSum26 = 0;
    user.SetShieldDefense = 0;
    user.ElfAttackBuffBonus = user.ElfDefenseBuffBonus = user.SetOption190 = 0;
    user.DefensePercent = user.ExtraDamage = 0;
    user.SocketSum12 = 0;
}
