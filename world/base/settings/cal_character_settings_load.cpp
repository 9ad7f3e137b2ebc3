#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

namespace
{
constexpr const char* kClassNames[CAL_CLASS_COUNT] = {"DW", "DK", "FE", "MG", "DL", "SU", "RF", "GL"};
// The raven table writes the elf as ELF.
constexpr const char* kRavenClassNames[CAL_CLASS_COUNT] = {"DW", "DK", "ELF", "MG", "DL", "SU", "RF", "GL"};
constexpr const char* kPhysiKeys[PHYSI_DAMAGE_CONST_COUNT] = {
    "DWPhysiDamageMinConstA",    "DWPhysiDamageMaxConstA",    "DKPhysiDamageMinConstA",
    "DKPhysiDamageMaxConstA",    "FEPhysiDamageMinConstA",    "FEPhysiDamageMaxConstA",
    "FEPhysiDamageMinBowConstA", "FEPhysiDamageMinBowConstB", "FEPhysiDamageMaxBowConstA",
    "FEPhysiDamageMaxBowConstB", "MGPhysiDamageMinConstA",    "MGPhysiDamageMinConstB",
    "MGPhysiDamageMaxConstA",    "MGPhysiDamageMaxConstB",    "DLPhysiDamageMinConstA",
    "DLPhysiDamageMinConstB",    "DLPhysiDamageMaxConstA",    "DLPhysiDamageMaxConstB",
    "SUPhysiDamageMinConstA",    "SUPhysiDamageMaxConstA",    "RFPhysiDamageMinConstA",
    "RFPhysiDamageMinConstB",    "RFPhysiDamageMaxConstA",    "RFPhysiDamageMaxConstB",
    "GLPhysiDamageMinConstA",    "GLPhysiDamageMaxConstA",    "GLPhysiDamageMinConstB",
    "GLPhysiDamageMaxConstB",
};

// A rate key that is missing leaves the damage it applies to as it is (100 percent), rather than making it 0.
constexpr int32_t kNeutralRate = 100;

// The general, per-class and class-pair rates of one family ("DamageRate" or "ElementalDamageRate").
void AddRateFamily(std::vector<IniSetting>& rows, const std::string& family, int32_t& generalPvP, int32_t& generalPvM,
                   int32_t (&pvp)[CAL_CLASS_COUNT], int32_t (&pvm)[CAL_CLASS_COUNT],
                   int32_t (&to)[CAL_CLASS_COUNT][CAL_CLASS_COUNT])
{
    const char* v = "ValdorInfo";
    rows.push_back(IniInt(v, "General" + family + "PvP", generalPvP, kNeutralRate));
    rows.push_back(IniInt(v, "General" + family + "PvM", generalPvM, kNeutralRate));
    for (int c = 0; c < CAL_CLASS_COUNT; ++c)
        rows.push_back(IniInt(v, kClassNames[c] + family + "PvP", pvp[c], kNeutralRate));
    for (int c = 0; c < CAL_CLASS_COUNT; ++c)
        rows.push_back(IniInt(v, kClassNames[c] + family + "PvM", pvm[c], kNeutralRate));
    for (int a = 0; a < CAL_CLASS_COUNT; ++a)
    {
        for (int t = 0; t < CAL_CLASS_COUNT; ++t)
            rows.push_back(
                IniInt(v, std::string(kClassNames[a]) + family + "To" + kClassNames[t], to[a][t], kNeutralRate));
    }
}

std::vector<IniSetting> CalCharacterKeys(CalCharacterSettings& c)
{
    const char* v = "ValdorInfo";
    std::vector<IniSetting> rows = {
        IniShort(v, "DarkSpiritPvMDamageRate", c.DarkSpiritPvMDamageRate, 100),
        IniFlag(v, "UseDefaultCalc", c.UseDefaultCalc, 1),
        IniFlag(v, "EffectReflectOff", c.EffectReflectOff, 0),
        IniShort(v, "MaximumDamageDec", c.MaximumDamageDec, 100),
        IniReal(v, "DarkHorseDamageMultiplier", c.DarkHorseDamageMultiplier, 100.0),
        IniReal(v, "DarkRavenDamageMultiplier", c.DarkRavenDamageMultiplier, 100.0),
        IniShort(v, "MaxDamageReflectPercent", c.MaxDamageReflectPercent, 50),
    };
    for (int o = 0; o < CAL_CLASS_COUNT; ++o)
    {
        for (int t = 0; t < CAL_CLASS_COUNT; ++t)
        {
            std::string key = std::string(kRavenClassNames[o]) + "To" + kRavenClassNames[t] + "_DarkSpiritPvPDmgRate";
            rows.push_back(IniShort(v, key, c.DarkSpiritPvPDmgRate[o][t], 100));
        }
    }
    AddRateFamily(rows, "DamageRate", c.GeneralDamageRatePvP, c.GeneralDamageRatePvM, c.DamageRatePvP,
                  c.DamageRatePvM, c.DamageRateTo);
    for (int i = 0; i < PHYSI_DAMAGE_CONST_COUNT; ++i)
        rows.push_back(Divisor(IniInt(v, kPhysiKeys[i], c.PhysiDamageConst[i], 0)));
    rows.push_back(IniFlag(v, "FormulaDefenseElemental", c.FormulaDefenseElemental, 0));
    AddRateFamily(rows, "ElementalDamageRate", c.GeneralElementalDamageRatePvP, c.GeneralElementalDamageRatePvM,
                  c.ElementalDamageRatePvP, c.ElementalDamageRatePvM, c.ElementalDamageRateTo);
    rows.push_back(Divisor(IniInt(v, "ComboDivisor", c.ComboDivisor, 2)));
    rows.push_back(IniInt(v, "UseWingsCalcAbsorb", c.UseWingsCalcAbsorb, 1));
    rows.push_back(IniInt(v, "UseWingsCalcIncAttack", c.UseWingsCalcIncAttack, 1));
    rows.push_back(IniInt(v, "RecoveryManaLevelUp", c.RecoveryManaLevelUp, 0));
    rows.push_back(IniInt(v, "PunishMaxDamage", c.PunishMaxDamage, 250000));
    return rows;
}
}

void CConfigArdo::LoadCalCharacter()
{
    LoadIniGroup<CalCharacterSettings>(*this, ".//Data//CalCharacter.ini", CalCharacterKeys);
}
