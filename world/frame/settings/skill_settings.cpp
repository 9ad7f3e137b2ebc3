#include "world/frame/config_ardo.h"
#include "world/frame/settings/ini_group.h"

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

    template <class Block> void Plasma(const char* section, Block& b)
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

#define SKILL_PAIR(keys, section, block, name) (keys).Pair(section, #name, (block).name, (block).name##Mult)

std::vector<IniSetting> SkillSettingKeys(SkillSettings& s)
{
    std::vector<IniSetting> rows;
    SkillKeys k(rows);

    k.Add(IniInt("Skills", "ArchangelWillAttackDamage", s.ArchangelWillAttackDamage, 0));
    k.Add(IniInt("Skills", "ArchangelWillSkillDamage", s.ArchangelWillSkillDamage, 0));
    k.Add(IniInt("Skills", "ArchangelWillCoolDown", s.ArchangelWillCoolDown, 0));

    const char* dw = "Wizard";
    WizardSkillSettings& w = s.WizardSkill;
    SKILL_PAIR(k, dw, w, Poison);
    SKILL_PAIR(k, dw, w, Meteorite);
    SKILL_PAIR(k, dw, w, Thunder);
    SKILL_PAIR(k, dw, w, FireBall);
    SKILL_PAIR(k, dw, w, Flame);
    SKILL_PAIR(k, dw, w, Ice);
    SKILL_PAIR(k, dw, w, Twistter);
    SKILL_PAIR(k, dw, w, EvilSpirit);
    SKILL_PAIR(k, dw, w, HellFire);
    SKILL_PAIR(k, dw, w, PowerWave);
    SKILL_PAIR(k, dw, w, AquaBeam);
    SKILL_PAIR(k, dw, w, Cometfall);
    SKILL_PAIR(k, dw, w, Inferno);
    SKILL_PAIR(k, dw, w, EnergyBall);
    SKILL_PAIR(k, dw, w, Decay);
    SKILL_PAIR(k, dw, w, IceStorm);
    SKILL_PAIR(k, dw, w, Nova);
    SKILL_PAIR(k, dw, w, MeteorStrike);
    SKILL_PAIR(k, dw, w, MeteorStorm);
    SKILL_PAIR(k, dw, w, SoulSaker);
    SKILL_PAIR(k, dw, w, EarthPrison);
    k.Plasma(dw, w);
    k.Add(IniFlag(dw, "ManaShieldLogsOn", w.ManaShieldLogsOn, 0));
    k.Add(IniInt(dw, "ManaShieldRate", w.ManaShieldRate, 10));
    k.Add(IniInt(dw, "ManaShieldTime", w.ManaShieldTime, 15));
    k.Add(IniInt(dw, "ManaShieldManaRate", w.ManaShieldManaRate, 5));

    const char* dk = "Knight";
    KnightSkillSettings& n = s.KnightSkill;
    SKILL_PAIR(k, dk, n, Cyclone);
    SKILL_PAIR(k, dk, n, Slash);
    SKILL_PAIR(k, dk, n, FallingSlash);
    SKILL_PAIR(k, dk, n, Lunge);
    SKILL_PAIR(k, dk, n, Uppercut);
    SKILL_PAIR(k, dk, n, TwistingSlash);
    SKILL_PAIR(k, dk, n, RagefulBlow);
    SKILL_PAIR(k, dk, n, DeathStab);
    SKILL_PAIR(k, dk, n, StrikeofDestruction);
    SKILL_PAIR(k, dk, n, BloodStorm);
    SKILL_PAIR(k, dk, n, Rush);
    SKILL_PAIR(k, dk, n, FireBlow);
    k.Plasma(dk, n);
    k.Add(IniIntAsFloat(dk, "BonusDef", s.KnightBonusDef, 800));
    k.Add(IniIntAsFloat(dk, "BonusLife", s.KnightBonusLife, 800));
    k.Add(IniIntAsFloat(dk, "Duration", s.KnightDuration, 10));
    k.Add(IniShort(dk, "SwellLifeEffectStart", n.SwellLifeEffectStart, 0));
    k.Add(Divisor(IniShort(dk, "SwellLifeEffectDiv1", n.SwellLifeEffectDiv1, 0)));
    k.Add(Divisor(IniShort(dk, "SwellLifeEffectDiv2", n.SwellLifeEffectDiv2, 0)));
    k.Add(IniInt(dk, "SwellLifeEffectMax", n.SwellLifeEffectMax, 0));
    k.Add(IniShort(dk, "SwellLifeTimeStart", n.SwellLifeTimeStart, 0));
    k.Add(Divisor(IniShort(dk, "SwellLifeTimeDiv", n.SwellLifeTimeDiv, 0)));

    const char* fe = "Elf";
    ElfSkillSettings& e = s.ElfSkill;
    SKILL_PAIR(k, fe, e, SStarfall);
    SKILL_PAIR(k, fe, e, Penetration);
    SKILL_PAIR(k, fe, e, TripleShot);
    SKILL_PAIR(k, fe, e, IceArrown);
    SKILL_PAIR(k, fe, e, MultiShot);
    SKILL_PAIR(k, fe, e, PoisonArrown);
    SKILL_PAIR(k, fe, e, FocusShot);
    k.Plasma(fe, e);
    k.Add(Divisor(IniInt(fe, "BlessConstA", s.BlessConstA, 0)));
    k.Add(IniInt(fe, "BlessTimeConstA", s.BlessTimeConstA, 0));

    const char* dl = "DarkLord";
    DarkLordSkillSettings& l = s.DarkLordSkill;
    SKILL_PAIR(k, dl, l, ForceWave);
    SKILL_PAIR(k, dl, l, FireBurst);
    SKILL_PAIR(k, dl, l, ElectricsSpark);
    SKILL_PAIR(k, dl, l, FireBlast);
    SKILL_PAIR(k, dl, l, FireScream);
    SKILL_PAIR(k, dl, l, ChaoticDiseier);
    SKILL_PAIR(k, dl, l, DarkHorse);
    SKILL_PAIR(k, dl, l, WindSoul);
    k.Plasma(dl, l);
    k.Add(Divisor(IniInt(dl, "PlasmaStormDamageConstE", l.PlasmaStormDamageConstE, 0)));
    k.Add(IniIntAsFloat(dl, "BonusDef", s.DarkLordBonusDef, 800));
    k.Add(IniIntAsFloat(dl, "BonusLife", s.DarkLordBonusLife, 800));
    k.Add(IniIntAsFloat(dl, "Duration", s.DarkLordDuration, 10));

    const char* su = "Summoner";
    SummonerSkillSettings& u = s.SummonerSkill;
    SKILL_PAIR(k, su, u, ChainLighting);
    SKILL_PAIR(k, su, u, DrainLife);
    SKILL_PAIR(k, su, u, LightingSock);
    SKILL_PAIR(k, su, u, BookSahamutt);
    SKILL_PAIR(k, su, u, BookNeil);
    SKILL_PAIR(k, su, u, BookPollution);
    SKILL_PAIR(k, su, u, FireBeast);
    SKILL_PAIR(k, su, u, AquaBeast);
    k.Plasma(su, u);
    k.Add(IniIntAsFloat(su, "EffectTime1_PvP", u.EffectTime1_PvP, 4));
    k.Add(Divisor(IniIntAsFloat(su, "EffectTime2_PvP", u.EffectTime2_PvP, 250)));
    k.Add(IniIntAsFloat(su, "EffectTime3_PvP", u.EffectTime3_PvP, 10));
    k.Add(IniIntAsFloat(su, "EffectTime1_PvM", u.EffectTime1_PvM, 5));
    k.Add(Divisor(IniIntAsFloat(su, "EffectTime2_PvM", u.EffectTime2_PvM, 100)));
    k.Add(IniIntAsFloat(su, "EffectTime3_PvM", u.EffectTime3_PvM, 20));
    k.Add(IniInt(su, "InnovationSkillUseAllMap", s.InnovationSkillUseAllMap, 0));
    k.Add(IniInt(su, "WeaknessSkillUseAllMap", s.WeaknessSkillUseAllMap, 0));

    const char* mg = "MagicGladiator";
    MagicGladiatorSkillSettings& m = s.MagicGladiatorSkill;
    SKILL_PAIR(k, mg, m, FlameStrike);
    SKILL_PAIR(k, mg, m, GiganticStorm);
    SKILL_PAIR(k, mg, m, FireSlash);
    SKILL_PAIR(k, mg, m, PowerSlash);
    SKILL_PAIR(k, mg, m, IceBlood);
    SKILL_PAIR(k, mg, m, FireBlood);
    SKILL_PAIR(k, mg, m, DarkBlast);
    SKILL_PAIR(k, mg, m, MeteorStrike);
    SKILL_PAIR(k, mg, m, TwistingSlash);
    k.Plasma(mg, m);

    const char* rf = "RageFighter";
    RageFighterSkillSettings& r = s.RageFighterSkill;
    SKILL_PAIR(k, rf, r, KillingBlow);
    SKILL_PAIR(k, rf, r, UpperBeast);
    SKILL_PAIR(k, rf, r, PhoenixShot);
    SKILL_PAIR(k, rf, r, ChainDrive);
    SKILL_PAIR(k, rf, r, DarkSide);
    SKILL_PAIR(k, rf, r, DragonRoar);
    SKILL_PAIR(k, rf, r, DragonSlash);
    SKILL_PAIR(k, rf, r, Charge);
    SKILL_PAIR(k, rf, r, DarkPhoenixShot);
    k.Plasma(rf, r);
    k.Add(IniShort(rf, "IgnoreDefenseEffectStart", r.IgnoreDefenseEffectStart, 600));
    k.Add(IniShort(rf, "IgnoreDefenseEffectSub", r.IgnoreDefenseEffectSub, 600));
    k.Add(Divisor(IniShort(rf, "IgnoreDefenseEffectDiv", r.IgnoreDefenseEffectDiv, 600)));
    k.Add(IniInt(rf, "IgnoreDefenseEffectMax", r.IgnoreDefenseEffectMax, 600));
    k.Add(IniShort(rf, "IncreaseHealthEffectStart", r.IncreaseHealthEffectStart, 600));
    k.Add(IniShort(rf, "IncreaseHealthEffectSub", r.IncreaseHealthEffectSub, 600));
    k.Add(Divisor(IniIntAsFloat(rf, "IncreaseHealthEffectDiv", r.IncreaseHealthEffectDiv, 600)));
    k.Add(IniInt(rf, "IncreaseHealthEffectMax", r.IncreaseHealthEffectMax, 600));
    k.Add(IniShort(rf, "IncreaseHealthTimeStart", r.IncreaseHealthTimeStart, 600));
    k.Add(Divisor(IniShort(rf, "IncreaseHealthTimeDiv", r.IncreaseHealthTimeDiv, 600)));
    k.Add(IniInt(rf, "IncreaseHealthTimeMax", r.IncreaseHealthTimeMax, 600));
    k.Add(IniShort(rf, "IncreaseBlockEffectStart", r.IncreaseBlockEffectStart, 600));
    k.Add(IniShort(rf, "IncreaseBlockEffectSub", r.IncreaseBlockEffectSub, 600));
    k.Add(Divisor(IniShort(rf, "IncreaseBlockEffectDiv", r.IncreaseBlockEffectDiv, 600)));
    k.Add(IniInt(rf, "IncreaseBlockEffectMax", r.IncreaseBlockEffectMax, 600));
    k.Add(IniShort(rf, "IncreaseBlockTimeStart", r.IncreaseBlockTimeStart, 600));
    k.Add(Divisor(IniShort(rf, "IncreaseBlockTimeDiv", r.IncreaseBlockTimeDiv, 600)));
    k.Add(IniInt(rf, "IncreaseBlockTimeMax", r.IncreaseBlockTimeMax, 600));

    const char* gl = "GrowLancer";
    GrowLancerSkillSettings& g = s.GrowLancerSkill;
    SKILL_PAIR(k, gl, g, HarshStrike);
    SKILL_PAIR(k, gl, g, Breche);
    SKILL_PAIR(k, gl, g, SpinStep);
    SKILL_PAIR(k, gl, g, MaginPin);
    SKILL_PAIR(k, gl, g, ShinningPeak);
    k.Plasma(gl, g);
    k.Add(IniIntAsFloat(gl, "WrathDamageInc", s.WrathDamageInc, 0));
    k.Add(IniIntAsFloat(gl, "WrathDefenseDec", s.WrathDefenseDec, 0));
    k.Add(IniIntAsFloat(gl, "WrathDuration", s.WrathDuration, 15));
    k.Add(Divisor(IniIntAsFloat(gl, "ObsidianConst", s.ObsidianConst, 20)));
    k.Add(IniIntAsFloat(gl, "ObsidianTimeConst", s.ObsidianTimeConst, 120));
    return rows;
}

#undef SKILL_PAIR
}

void CConfigArdo::LoadValdorSkill()
{
    LoadIniGroup<SkillSettings>(*this, ".//Data//ValdorSkill.ini", SkillSettingKeys);
}
