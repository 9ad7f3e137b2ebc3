#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

namespace
{
class SkillKeys
{
public:
    explicit SkillKeys(std::vector<IniSetting>& rows) : rows_(rows) {}

    // A skill's factor S and its "SMult": both divide the damage, so neither may be 0.
    void Pair(const char* section, const char* skill, int32_t& factor, int32_t& mult)
    {
        rows_.push_back(Divisor(IniInt(section, skill, factor, 0)));
        rows_.push_back(Divisor(IniInt(section, std::string(skill) + "Mult", mult, 0)));
    }

    template <class Block>
    void Plasma(const char* section, Block& b)
    {
        rows_.push_back(Divisor(IniInt(section, "PlasmaStormDamageConstA", b.PlasmaStormDamageConstA, 0)));
        rows_.push_back(Divisor(IniInt(section, "PlasmaStormDamageConstB", b.PlasmaStormDamageConstB, 0)));
        rows_.push_back(Divisor(IniInt(section, "PlasmaStormDamageConstC", b.PlasmaStormDamageConstC, 0)));
        rows_.push_back(Divisor(IniInt(section, "PlasmaStormDamageConstD", b.PlasmaStormDamageConstD, 0)));
    }

    void Add(IniSetting row) { rows_.push_back(std::move(row)); }

private:
    std::vector<IniSetting>& rows_;
};

// One pair of a class list of the header, into the section v from the class block b.
#define FACTOR_KEYS(name) k.Pair(v, #name, b.name, b.name##Mult);

std::vector<IniSetting> SkillSettingKeys(SkillSettings& s)
{
    std::vector<IniSetting> rows;
    SkillKeys k(rows);

    k.Add(IniInt("Skills", "ArchangelWillAttackDamage", s.ArchangelWillAttackDamage, 0));
    k.Add(IniInt("Skills", "ArchangelWillSkillDamage", s.ArchangelWillSkillDamage, 0));
    k.Add(IniInt("Skills", "ArchangelWillCoolDown", s.ArchangelWillCoolDown, 0));

    {
        const char* v = "Wizard";
        auto& b = s.WizardSkill;
        WIZARD_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(IniFlag(v, "ManaShieldLogsOn", b.ManaShieldLogsOn, 0));
        k.Add(IniInt(v, "ManaShieldRate", b.ManaShieldRate, 10));
        k.Add(IniInt(v, "ManaShieldTime", b.ManaShieldTime, 15));
        k.Add(IniInt(v, "ManaShieldManaRate", b.ManaShieldManaRate, 5));
    }

    {
        const char* v = "Knight";
        auto& b = s.KnightSkill;
        KNIGHT_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(IniIntAsFloat(v, "BonusDef", s.KnightBonusDef, 800));
        k.Add(IniIntAsFloat(v, "BonusLife", s.KnightBonusLife, 800));
        k.Add(IniIntAsFloat(v, "Duration", s.KnightDuration, 10));
        k.Add(IniShort(v, "SwellLifeEffectStart", b.SwellLifeEffectStart, 0));
        k.Add(Divisor(IniShort(v, "SwellLifeEffectDiv1", b.SwellLifeEffectDiv1, 0)));
        k.Add(Divisor(IniShort(v, "SwellLifeEffectDiv2", b.SwellLifeEffectDiv2, 0)));
        k.Add(IniInt(v, "SwellLifeEffectMax", b.SwellLifeEffectMax, 0));
        k.Add(IniShort(v, "SwellLifeTimeStart", b.SwellLifeTimeStart, 0));
        k.Add(Divisor(IniShort(v, "SwellLifeTimeDiv", b.SwellLifeTimeDiv, 0)));
    }

    {
        const char* v = "Elf";
        auto& b = s.ElfSkill;
        ELF_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(Divisor(IniInt(v, "BlessConstA", s.BlessConstA, 0)));
        k.Add(IniInt(v, "BlessTimeConstA", s.BlessTimeConstA, 0));
    }

    {
        const char* v = "DarkLord";
        auto& b = s.DarkLordSkill;
        DARK_LORD_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(Divisor(IniInt(v, "PlasmaStormDamageConstE", b.PlasmaStormDamageConstE, 0)));
        k.Add(IniIntAsFloat(v, "BonusDef", s.DarkLordBonusDef, 800));
        k.Add(IniIntAsFloat(v, "BonusLife", s.DarkLordBonusLife, 800));
        k.Add(IniIntAsFloat(v, "Duration", s.DarkLordDuration, 10));
    }

    {
        const char* v = "Summoner";
        auto& b = s.SummonerSkill;
        SUMMONER_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(IniIntAsFloat(v, "EffectTime1_PvP", b.EffectTime1_PvP, 4));
        k.Add(Divisor(IniIntAsFloat(v, "EffectTime2_PvP", b.EffectTime2_PvP, 250)));
        k.Add(IniIntAsFloat(v, "EffectTime3_PvP", b.EffectTime3_PvP, 10));
        k.Add(IniIntAsFloat(v, "EffectTime1_PvM", b.EffectTime1_PvM, 5));
        k.Add(Divisor(IniIntAsFloat(v, "EffectTime2_PvM", b.EffectTime2_PvM, 100)));
        k.Add(IniIntAsFloat(v, "EffectTime3_PvM", b.EffectTime3_PvM, 20));
        k.Add(IniInt(v, "InnovationSkillUseAllMap", s.InnovationSkillUseAllMap, 0));
        k.Add(IniInt(v, "WeaknessSkillUseAllMap", s.WeaknessSkillUseAllMap, 0));
    }

    {
        const char* v = "MagicGladiator";
        auto& b = s.MagicGladiatorSkill;
        MAGIC_GLADIATOR_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
    }

    {
        const char* v = "RageFighter";
        auto& b = s.RageFighterSkill;
        RAGE_FIGHTER_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(IniShort(v, "IgnoreDefenseEffectStart", b.IgnoreDefenseEffectStart, 600));
        k.Add(IniShort(v, "IgnoreDefenseEffectSub", b.IgnoreDefenseEffectSub, 600));
        k.Add(Divisor(IniShort(v, "IgnoreDefenseEffectDiv", b.IgnoreDefenseEffectDiv, 600)));
        k.Add(IniInt(v, "IgnoreDefenseEffectMax", b.IgnoreDefenseEffectMax, 600));
        k.Add(IniShort(v, "IncreaseHealthEffectStart", b.IncreaseHealthEffectStart, 600));
        k.Add(IniShort(v, "IncreaseHealthEffectSub", b.IncreaseHealthEffectSub, 600));
        k.Add(Divisor(IniIntAsFloat(v, "IncreaseHealthEffectDiv", b.IncreaseHealthEffectDiv, 600)));
        k.Add(IniInt(v, "IncreaseHealthEffectMax", b.IncreaseHealthEffectMax, 600));
        k.Add(IniShort(v, "IncreaseHealthTimeStart", b.IncreaseHealthTimeStart, 600));
        k.Add(Divisor(IniShort(v, "IncreaseHealthTimeDiv", b.IncreaseHealthTimeDiv, 600)));
        k.Add(IniInt(v, "IncreaseHealthTimeMax", b.IncreaseHealthTimeMax, 600));
        k.Add(IniShort(v, "IncreaseBlockEffectStart", b.IncreaseBlockEffectStart, 600));
        k.Add(IniShort(v, "IncreaseBlockEffectSub", b.IncreaseBlockEffectSub, 600));
        k.Add(Divisor(IniShort(v, "IncreaseBlockEffectDiv", b.IncreaseBlockEffectDiv, 600)));
        k.Add(IniInt(v, "IncreaseBlockEffectMax", b.IncreaseBlockEffectMax, 600));
        k.Add(IniShort(v, "IncreaseBlockTimeStart", b.IncreaseBlockTimeStart, 600));
        k.Add(Divisor(IniShort(v, "IncreaseBlockTimeDiv", b.IncreaseBlockTimeDiv, 600)));
        k.Add(IniInt(v, "IncreaseBlockTimeMax", b.IncreaseBlockTimeMax, 600));
    }

    {
        const char* v = "GrowLancer";
        auto& b = s.GrowLancerSkill;
        GROW_LANCER_SKILL_FACTORS(FACTOR_KEYS)
        k.Plasma(v, b);
        k.Add(IniIntAsFloat(v, "WrathDamageInc", s.WrathDamageInc, 0));
        k.Add(IniIntAsFloat(v, "WrathDefenseDec", s.WrathDefenseDec, 0));
        k.Add(IniIntAsFloat(v, "WrathDuration", s.WrathDuration, 15));
        k.Add(Divisor(IniIntAsFloat(v, "ObsidianConst", s.ObsidianConst, 20)));
        k.Add(IniIntAsFloat(v, "ObsidianTimeConst", s.ObsidianTimeConst, 120));
    }
    return rows;
}

#undef FACTOR_KEYS
}

void CConfigArdo::LoadValdorSkill()
{
    LoadIniGroup<SkillSettings>(*this, ".//Data//ValdorSkill.ini", SkillSettingKeys);
}
