#include "world/combat/extended_figures.h"

#include "world/wire/client/extended_character_messages.h"
#include "world/data/object_data.h"

void gObjFillExtendedCharacterFigures(const OBJECT_DATA& obj, ExtendedCharacterFigures& out)
{
    out.MasterStatBonus = {obj.MasterStrengthBonus, obj.MasterDexterityBonus, obj.MasterVitalityBonus,
                           obj.MasterEnergyBonus, obj.MasterLeadershipBonus};
    out.AddedStat = {obj.AddStrength, obj.AddDexterity, obj.AddVitality, obj.AddEnergy, obj.AddLeadership};
    out.ManaRecovery = obj.StatManaRecovery;
    out.LifeRecovery = obj.StatLifeRecovery;
    out.ShieldRecovery = obj.StatShieldRecovery;
    // The flat bonuses the regeneration steps add each time. Those steps keep no recovery factor or divisor,
    // and the window's other figure slots name no figure of the record: they go out as 0.
    out.LifeRecoveryBonus = obj.LifeRegenBonus;
    out.ManaRecoveryBonus = obj.ManaRegenBonus;

    // The elemental block in the order the record keeps it: the first kind against monsters.
    out.ElementalDamageMin = {obj.ElementalAttackMinPvM, obj.ElementalAttackMinPvP};
    out.ElementalDamageMax = {obj.ElementalAttackMaxPvM, obj.ElementalAttackMaxPvP};
    out.ElementalAttackRate = {obj.ElementalAttackRatePvP, obj.ElementalAttackRatePvM};
    out.ElementalDefense = {obj.ElementalDefensePvM, obj.ElementalDefensePvP};
    out.ElementalDefenseRate = {obj.ElementalDefenseRatePvP, obj.ElementalDefenseRatePvM};
    out.ElementalReduction = {obj.ElementalDamagePercentPvM, obj.ElementalDamagePercentPvP};
    out.ElementalAbsorption = {obj.ElementalAbsorbPercentPvM, obj.ElementalAbsorbPercentPvP};
    // The flags in the order the bonus points weigh them: the three maximum-chance boosts (10, 5 and 25
    // points, as the boosts add 1000, 500 and 2500 per 10000), then the two 5 % nullify chances. The option
    // figures of offsets 44 and 96 and the two sums name no pentagram figure: they go out as 0.
    const PentagramFigures& p = obj.Pentagram;
    out.ElementalFlags = {p.MaximumBoostFlag[0], p.MaximumBoostFlag[1], p.MaximumBoostFlag[2], p.NullifyFlag[0],
                          p.NullifyFlag[1]};
}
