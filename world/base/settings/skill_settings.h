#pragma once
// The skill group (".//Data//ValdorSkill.ini"): per-skill damage factors of every class, the plasma storm
// constants and the class buff constants. Every factor, Mult value and divisor is at least 1 once loaded.
#include <cstdint>

// The skills of each class that have a damage factor, in the order of the class's section of the file. Each name
// S is a pair of keys, S and S + "Mult", and a pair of fields of the same names.
#define WIZARD_SKILL_FACTORS(PAIR)                                                                              \
    PAIR(Poison) PAIR(Meteorite) PAIR(Thunder) PAIR(FireBall) PAIR(Flame) PAIR(Ice) PAIR(Twistter)              \
    PAIR(EvilSpirit) PAIR(HellFire) PAIR(PowerWave) PAIR(AquaBeam) PAIR(Cometfall) PAIR(Inferno)                \
    PAIR(EnergyBall) PAIR(Decay) PAIR(IceStorm) PAIR(Nova) PAIR(MeteorStrike) PAIR(MeteorStorm) PAIR(SoulSaker) \
    PAIR(EarthPrison)
#define KNIGHT_SKILL_FACTORS(PAIR)                                                                         \
    PAIR(Cyclone) PAIR(Slash) PAIR(FallingSlash) PAIR(Lunge) PAIR(Uppercut) PAIR(TwistingSlash)            \
    PAIR(RagefulBlow) PAIR(DeathStab) PAIR(StrikeofDestruction) PAIR(BloodStorm) PAIR(Rush) PAIR(FireBlow)
#define ELF_SKILL_FACTORS(PAIR)                                                                           \
    PAIR(SStarfall) PAIR(Penetration) PAIR(TripleShot) PAIR(IceArrown) PAIR(MultiShot) PAIR(PoisonArrown) \
    PAIR(FocusShot)
#define DARK_LORD_SKILL_FACTORS(PAIR)                                                                          \
    PAIR(ForceWave) PAIR(FireBurst) PAIR(ElectricsSpark) PAIR(FireBlast) PAIR(FireScream) PAIR(ChaoticDiseier) \
    PAIR(DarkHorse) PAIR(WindSoul)
#define SUMMONER_SKILL_FACTORS(PAIR)                                                                             \
    PAIR(ChainLighting) PAIR(DrainLife) PAIR(LightingSock) PAIR(BookSahamutt) PAIR(BookNeil) PAIR(BookPollution) \
    PAIR(FireBeast) PAIR(AquaBeast)
#define MAGIC_GLADIATOR_SKILL_FACTORS(PAIR)                                                               \
    PAIR(FlameStrike) PAIR(GiganticStorm) PAIR(FireSlash) PAIR(PowerSlash) PAIR(IceBlood) PAIR(FireBlood) \
    PAIR(DarkBlast) PAIR(MeteorStrike) PAIR(TwistingSlash)
#define RAGE_FIGHTER_SKILL_FACTORS(PAIR)                                                                  \
    PAIR(KillingBlow) PAIR(UpperBeast) PAIR(PhoenixShot) PAIR(ChainDrive) PAIR(DarkSide) PAIR(DragonRoar) \
    PAIR(DragonSlash) PAIR(Charge) PAIR(DarkPhoenixShot)
#define GROW_LANCER_SKILL_FACTORS(PAIR)                                             \
    PAIR(HarshStrike) PAIR(Breche) PAIR(SpinStep) PAIR(MaginPin) PAIR(ShinningPeak)

#define SKILL_FACTOR_FIELDS(S) int32_t S = 1, S##Mult = 1;

struct WizardSkillSettings
{
    WIZARD_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
    uint8_t ManaShieldLogsOn = 0;
    int32_t ManaShieldRate = 0;
    int32_t ManaShieldTime = 0;
    int32_t ManaShieldManaRate = 0;
};

struct KnightSkillSettings
{
    KNIGHT_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
    int16_t SwellLifeEffectStart = 0;
    int16_t SwellLifeEffectDiv1 = 1;
    int16_t SwellLifeEffectDiv2 = 1;
    int32_t SwellLifeEffectMax = 0; // 0: no limit
    int16_t SwellLifeTimeStart = 0;
    int16_t SwellLifeTimeDiv = 1;
};

struct ElfSkillSettings
{
    ELF_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct DarkLordSkillSettings
{
    DARK_LORD_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
    int32_t PlasmaStormDamageConstE = 1;
};

struct SummonerSkillSettings
{
    float EffectTime1_PvP = 0, EffectTime2_PvP = 1, EffectTime3_PvP = 0;
    float EffectTime1_PvM = 0, EffectTime2_PvM = 1, EffectTime3_PvM = 0;
    SUMMONER_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct MagicGladiatorSkillSettings
{
    MAGIC_GLADIATOR_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct RageFighterSkillSettings
{
    RAGE_FIGHTER_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
    int16_t IgnoreDefenseEffectStart = 0, IgnoreDefenseEffectSub = 0, IgnoreDefenseEffectDiv = 1;
    int32_t IgnoreDefenseEffectMax = 0;
    int16_t IncreaseHealthEffectStart = 0, IncreaseHealthEffectSub = 0;
    float IncreaseHealthEffectDiv = 1;
    int32_t IncreaseHealthEffectMax = 0;
    int16_t IncreaseHealthTimeStart = 0, IncreaseHealthTimeDiv = 1;
    int32_t IncreaseHealthTimeMax = 0;
    int16_t IncreaseBlockEffectStart = 0, IncreaseBlockEffectSub = 0, IncreaseBlockEffectDiv = 1;
    int32_t IncreaseBlockEffectMax = 0;
    int16_t IncreaseBlockTimeStart = 0, IncreaseBlockTimeDiv = 1;
    int32_t IncreaseBlockTimeMax = 0;
};

struct GrowLancerSkillSettings
{
    GROW_LANCER_SKILL_FACTORS(SKILL_FACTOR_FIELDS)
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct SkillSettings
{
    int32_t ArchangelWillAttackDamage = 0;
    int32_t ArchangelWillSkillDamage = 0;
    int32_t ArchangelWillCoolDown = 0; // seconds
    int32_t BlessConstA = 1;
    int32_t BlessTimeConstA = 0;
    float KnightBonusDef = 0, KnightBonusLife = 0, KnightDuration = 0;
    float DarkLordBonusDef = 0, DarkLordBonusLife = 0, DarkLordDuration = 0;
    float WrathDamageInc = 0, WrathDefenseDec = 0, WrathDuration = 0;
    float ObsidianConst = 1, ObsidianTimeConst = 0;
    int32_t InnovationSkillUseAllMap = 0;
    int32_t WeaknessSkillUseAllMap = 0;
    WizardSkillSettings WizardSkill;
    KnightSkillSettings KnightSkill;
    ElfSkillSettings ElfSkill;
    DarkLordSkillSettings DarkLordSkill;
    SummonerSkillSettings SummonerSkill;
    MagicGladiatorSkillSettings MagicGladiatorSkill;
    RageFighterSkillSettings RageFighterSkill;
    GrowLancerSkillSettings GrowLancerSkill;
};

#undef SKILL_FACTOR_FIELDS
