#pragma once
// The skill group (".//Data//ValdorSkill.ini"): per-skill damage factors of every class, the plasma storm
// constants and the class buff constants. Every factor, Mult value and divisor is at least 1 once loaded.
#include <cstdint>

struct WizardSkillSettings
{
    int32_t Poison = 1, PoisonMult = 1;
    int32_t Meteorite = 1, MeteoriteMult = 1;
    int32_t Thunder = 1, ThunderMult = 1;
    int32_t FireBall = 1, FireBallMult = 1;
    int32_t Flame = 1, FlameMult = 1;
    int32_t Ice = 1, IceMult = 1;
    int32_t Twistter = 1, TwistterMult = 1;
    int32_t EvilSpirit = 1, EvilSpiritMult = 1;
    int32_t HellFire = 1, HellFireMult = 1;
    int32_t PowerWave = 1, PowerWaveMult = 1;
    int32_t AquaBeam = 1, AquaBeamMult = 1;
    int32_t Cometfall = 1, CometfallMult = 1;
    int32_t Inferno = 1, InfernoMult = 1;
    int32_t EnergyBall = 1, EnergyBallMult = 1;
    int32_t Decay = 1, DecayMult = 1;
    int32_t IceStorm = 1, IceStormMult = 1;
    int32_t Nova = 1, NovaMult = 1;
    int32_t MeteorStrike = 1, MeteorStrikeMult = 1;
    int32_t MeteorStorm = 1, MeteorStormMult = 1;
    int32_t SoulSaker = 1, SoulSakerMult = 1;
    int32_t EarthPrison = 1, EarthPrisonMult = 1;
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
    uint8_t ManaShieldLogsOn = 0;
    int32_t ManaShieldRate = 0;
    int32_t ManaShieldTime = 0;
    int32_t ManaShieldManaRate = 0;
};

struct KnightSkillSettings
{
    int32_t Cyclone = 1, CycloneMult = 1;
    int32_t Slash = 1, SlashMult = 1;
    int32_t FallingSlash = 1, FallingSlashMult = 1;
    int32_t Lunge = 1, LungeMult = 1;
    int32_t Uppercut = 1, UppercutMult = 1;
    int32_t TwistingSlash = 1, TwistingSlashMult = 1;
    int32_t RagefulBlow = 1, RagefulBlowMult = 1;
    int32_t DeathStab = 1, DeathStabMult = 1;
    int32_t StrikeofDestruction = 1, StrikeofDestructionMult = 1;
    int32_t BloodStorm = 1, BloodStormMult = 1;
    int32_t Rush = 1, RushMult = 1;
    int32_t FireBlow = 1, FireBlowMult = 1;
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
    int32_t SStarfall = 1, SStarfallMult = 1;
    int32_t Penetration = 1, PenetrationMult = 1;
    int32_t TripleShot = 1, TripleShotMult = 1;
    int32_t IceArrown = 1, IceArrownMult = 1;
    int32_t MultiShot = 1, MultiShotMult = 1;
    int32_t PoisonArrown = 1, PoisonArrownMult = 1;
    int32_t FocusShot = 1, FocusShotMult = 1;
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct DarkLordSkillSettings
{
    int32_t ForceWave = 1, ForceWaveMult = 1;
    int32_t FireBurst = 1, FireBurstMult = 1;
    int32_t ElectricsSpark = 1, ElectricsSparkMult = 1;
    int32_t FireBlast = 1, FireBlastMult = 1;
    int32_t FireScream = 1, FireScreamMult = 1;
    int32_t ChaoticDiseier = 1, ChaoticDiseierMult = 1;
    int32_t DarkHorse = 1, DarkHorseMult = 1;
    int32_t WindSoul = 1, WindSoulMult = 1;
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
    int32_t PlasmaStormDamageConstE = 1;
};

struct SummonerSkillSettings
{
    float EffectTime1_PvP = 0, EffectTime2_PvP = 1, EffectTime3_PvP = 0;
    float EffectTime1_PvM = 0, EffectTime2_PvM = 1, EffectTime3_PvM = 0;
    int32_t ChainLighting = 1, ChainLightingMult = 1;
    int32_t LightingSock = 1, LightingSockMult = 1;
    int32_t DrainLife = 1, DrainLifeMult = 1;
    int32_t BookSahamutt = 1, BookSahamuttMult = 1;
    int32_t BookNeil = 1, BookNeilMult = 1;
    int32_t BookPollution = 1, BookPollutionMult = 1;
    int32_t FireBeast = 1, FireBeastMult = 1;
    int32_t AquaBeast = 1, AquaBeastMult = 1;
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct MagicGladiatorSkillSettings
{
    int32_t FlameStrike = 1, FlameStrikeMult = 1;
    int32_t GiganticStorm = 1, GiganticStormMult = 1;
    int32_t FireSlash = 1, FireSlashMult = 1;
    int32_t PowerSlash = 1, PowerSlashMult = 1;
    int32_t IceBlood = 1, IceBloodMult = 1;
    int32_t FireBlood = 1, FireBloodMult = 1;
    int32_t DarkBlast = 1, DarkBlastMult = 1;
    int32_t MeteorStrike = 1, MeteorStrikeMult = 1;
    int32_t TwistingSlash = 1, TwistingSlashMult = 1;
    int32_t PlasmaStormDamageConstA = 1, PlasmaStormDamageConstB = 1;
    int32_t PlasmaStormDamageConstC = 1, PlasmaStormDamageConstD = 1;
};

struct RageFighterSkillSettings
{
    int32_t KillingBlow = 1, KillingBlowMult = 1;
    int32_t UpperBeast = 1, UpperBeastMult = 1;
    int32_t PhoenixShot = 1, PhoenixShotMult = 1;
    int32_t ChainDrive = 1, ChainDriveMult = 1;
    int32_t DarkSide = 1, DarkSideMult = 1;
    int32_t DragonRoar = 1, DragonRoarMult = 1;
    int32_t DragonSlash = 1, DragonSlashMult = 1;
    int32_t Charge = 1, ChargeMult = 1;
    int32_t DarkPhoenixShot = 1, DarkPhoenixShotMult = 1;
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
    int32_t HarshStrike = 1, HarshStrikeMult = 1;
    int32_t Breche = 1, BrecheMult = 1;
    int32_t SpinStep = 1, SpinStepMult = 1;
    int32_t MaginPin = 1, MaginPinMult = 1;
    int32_t ShinningPeak = 1, ShinningPeakMult = 1;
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
