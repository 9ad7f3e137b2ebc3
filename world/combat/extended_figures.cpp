#include "world/combat/extended_figures.h"

#include "world/frame/extended_character_messages.h"
#include "world/objects/object_data.h"

void gObjFillExtendedCharacterFigures(const OBJECT_DATA& obj, ExtendedCharacterFigures& out)
{
    out.MasterStatBonus = {obj.MasterStrengthBonus, obj.MasterDexterityBonus, obj.MasterVitalityBonus,
                           obj.MasterEnergyBonus, obj.MasterLeadershipBonus};
    out.AddedStat = {obj.AddStrength, obj.AddDexterity, obj.AddVitality, obj.AddEnergy, obj.AddLeadership};
    out.ManaRecovery = obj.StatManaRecovery;
    out.LifeRecovery = obj.StatLifeRecovery;
    out.ShieldRecovery = obj.StatShieldRecovery;
    // TODO(build): the life, mana and shield recovery factors, bonuses and divisors of the regeneration
    // rules (world objects), and which window figure fills each of the EC 29 figure slots

    // The elemental block in the order the record keeps it: the first kind against monsters.
    out.ElementalDamageMin = {obj.ElementalAttackMinPvM, obj.ElementalAttackMinPvP};
    out.ElementalDamageMax = {obj.ElementalAttackMaxPvM, obj.ElementalAttackMaxPvP};
    out.ElementalAttackRate = {obj.ElementalAttackRatePvP, obj.ElementalAttackRatePvM};
    out.ElementalDefense = {obj.ElementalDefensePvM, obj.ElementalDefensePvP};
    out.ElementalDefenseRate = {obj.ElementalDefenseRatePvP, obj.ElementalDefenseRatePvM};
    out.ElementalReduction = {obj.ElementalDamagePercentPvM, obj.ElementalDamagePercentPvP};
    out.ElementalAbsorption = {obj.ElementalAbsorbPercentPvM, obj.ElementalAbsorbPercentPvP};
    // TODO(build): the pentagram option figures and flags (pentagram system)
}
