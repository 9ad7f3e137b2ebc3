#pragma once
// The working figures of one character recalculation that the object and per-user records do not hold
// yet: what the run reads besides the records (master values, pentagram figures, mount and raven
// positions) and what it writes (damage, speeds, rates, option sums, the two derived blocks).
//
// A value is made fresh for every run and never kept per object. TODO(build): every field here belongs
// to OBJECT_DATA (statistics block) or USER_DATA; once the records hold them, `fig.X` becomes `obj.X`
// (or `user.X`) and this header goes.
#include <cstdint>

constexpr int RESISTANCE_COUNT = 7;

// The master-skill effect values the recalculation reads; the names in comments are the skills' fields.
struct MasterFigureValues
{
    // Physical damage by class group: bow (class 2), weapon (classes 1, 3, 4, 7), rage fighter (class 6).
    float BowDamageMin = 0;
    float BowDamageMax = 0;
    float WeaponDamageMin = 0;
    float WeaponDamageMax = 0;
    float RageDamageMin = 0;
    float RageDamageMax = 0;
    float MagicMin = 0; // MasterEffect405
    float MagicMax = 0; // MasterEffect407
    float GladiatorMagicMin = 0;
    float GladiatorMagicMax = 0;
    float CommonMagic = 0;      // MasterEffect386
    float DefenseSuccess = 0;   // MasterEffect313, counted only when above 0
    float DefenseSuccessMore[5] = {}; // MasterEffect402, 532, 556, 707, 440
    float Defense = 0;          // MasterEffect309
    float DefensePerVitality = 0; // MasterEffect574
    float FullArmourDefense = 0;  // MasterEffect315
    float ResistIce = 0;        // MasterEffect311
    float ResistPoison = 0;     // MasterEffect304
    float ResistLightning = 0;  // MasterEffect308
    float Life = 0;             // MasterEffect334
    float BP = 0;               // MasterEffect341
    float Shield = 0;           // MasterEffect302
    float Mana = 0;             // MasterEffect338
    float ManaPercent = 0;
    float Buff136BPPercent = 0;
    float Buff152Addition = 0;
    int32_t EnergyBonus = 0;    // MasterEnergyBonus
    int32_t StrengthBonus = 0;  // MasterStrengthBonus
    int32_t DexterityBonus = 0; // MasterDexterityBonus
    int32_t VitalityBonus = 0;  // MasterVitalityBonus
    int32_t LeadershipBonus = 0; // MasterLeadershipBonus

    // Read by the derived statistics, named after their first skill.
    float Effect303 = 0; // mana recovery
    float Effect306 = 0; // shield recovery
    float Effect307 = 0; // life recovery
    float Effect310 = 0; // BP recovery
    float Effect316 = 0; // full return
    float Effect354 = 0; // stun
    float Effect355 = 0; // double damage
    float Effect366 = 0; // critical rate
    float Effect367 = 0; // full mana
    float Effect368 = 0; // full life
    float Effect369 = 0; // excellent rate
    float Effect370 = 0; // double damage
    float Effect371 = 0; // ignore defence
    float Effect373 = 0; // quadruple damage
    float Effect623 = 0; // shield block
    float Effect624 = 0; // parry
    float Effect625 = 0; // block
    int32_t Effect626 = 0; // defence addition
    int32_t StrongMindRate = 0;
    float Effect705 = 0; // double damage with a kind-3 weapon

    // The weapon-bound values, in the order of the master weapon pass (see item_option_bonuses.cpp).
    static constexpr int kWeaponValueCount = 34;
    float WeaponValues[kWeaponValueCount] = {};
    float Wing = 0; // MasterEffect324
};

// The pentagram figures of the elemental steps. A kind selector is 1 (users) or 2 (monsters).
struct PentagramSelectorValue
{
    int32_t Selector = 0;
    int32_t Value = 0;
};

struct PentagramFigures
{
    uint8_t DamageFlag = 0;         // pentagram damage + 10 %
    uint8_t DefenseFlag = 0;        // pentagram defence + 10 %
    uint8_t SharedFlag[2] = {};     // each + 5 % to both
    uint8_t DoubleDefenseFlag = 0;  // 10 % of twice the defence added
    int32_t FlatAttack[3] = {};
    PentagramSelectorValue AttackKind[2];  // against kind A and B
    PentagramSelectorValue AttackGroup[2]; // class groups A and B
    int32_t AttackPercentByGroup = 0;
    int32_t GeneralAttackPercent = 0;
    int32_t AttackSuccessPercent = 0;
    int32_t SuccessAgainstKind = 0;
    int32_t FlatSuccess[2] = {};
    int32_t FlatDefense[3] = {};
    PentagramSelectorValue DefenseKind[2];
    PentagramSelectorValue DefenseGroup[2];
    int32_t DefenseSuccessPercent = 0;
    int32_t DefenseSuccessAgainstKind = 0;
    int32_t FlatDefenseSuccess[2] = {};
    int32_t AbsorbAgainstKind = 0;
    int32_t GeneralAbsorbPercent = 0;
};

struct CharacterFigures
{
    // --- read by the run ---
    uint8_t RidePosition = 0;  // inventory position of the ridden mount, 0 none
    uint8_t RavenPosition = 0; // inventory position of the raven
    uint8_t RegenMode = 0;
    uint8_t ManaShieldBonus = 0;  // the mana-shield bonus byte of buff 140
    uint8_t RavenSuppressed = 0;  // per-user: 1 keeps the raven's figures as they are
    int32_t BuffDamageAdd = 0;    // the figure that buff effect type 102 raises
    float Buff139Critical = 0;    // the critical value that comes with buff 139
    float Buff149Excellent = 0;   // the excellent value that comes with buff 149
    float Buff143Attack = 0;      // the attack value that comes with buff 143
    MasterFigureValues Master;
    PentagramFigures Pentagram;
    // Socket sums (socket options).
    uint16_t LifeRecoveryAdd = 0;
    uint16_t ManaRecoveryAdd = 0;

    // --- object record ---
    int32_t AddStrength = 0;
    int32_t AddDexterity = 0;
    int32_t AddVitality = 0;
    int32_t AddEnergy = 0;
    int32_t AddLeadership = 0;
    int32_t DamageRightMin = 0;
    int32_t DamageRightMax = 0;
    int32_t DamageLeftMin = 0;
    int32_t DamageLeftMax = 0;
    int32_t MagicDamageMin = 0;
    int32_t MagicDamageMax = 0;
    int32_t CurseDamageMin = 0;
    int32_t CurseDamageMax = 0;
    int32_t AttackRating = 0;
    int32_t MagicSpeed = 0;
    int32_t AttackIntervalMs = 0;
    int32_t DefenseSuccessRatePvM = 0;
    int32_t CriticalDamageRate = 0;
    int32_t ExcellentDamageRate = 0;
    uint8_t DamageDecrease = 0;
    int16_t MonsterZenBonus = 0;
    int32_t LifeOnKill = 0;
    int32_t ManaOnKill = 0;
    uint8_t LifeRegenBonus = 0;
    uint8_t Resistance[RESISTANCE_COUNT] = {};
    int8_t AddResistance[RESISTANCE_COUNT] = {};
    uint8_t FullSetActive = 0;
    uint8_t RightHandSkill66 = 0;
    int32_t BookCursePower = 0;
    int16_t MasteryShieldValue = 0;
    uint8_t DamageDecreaseSkill = 0;
    int32_t AccessoryBonus171 = 0;
    int32_t AccessoryBonus172 = 0;
    int32_t AccessoryBonus173 = 0;
    int32_t AccessoryBonus174 = 0;
    int32_t AccessoryBonus175 = 0;
    int32_t AccessoryBonus176 = 0;

    // Set-option figures (socket options add to the named ones too).
    int16_t SetOption175 = 0;      // added to CriticalDamageRate
    int16_t CriticalDamageAdd = 0; // 176
    int16_t SetOption177 = 0;      // added to ExcellentDamageRate
    int16_t ExcellentDamageAdd = 0; // 178
    int16_t SocketSum18 = 0;       // 179
    uint8_t SocketSetSum44 = 0;    // 180
    uint8_t SocketSetSum45 = 0;    // 181
    uint8_t SetOption183 = 0;      // two-handed damage percent
    uint8_t SetOption169 = 0;      // attack-rate percent
    int16_t SetOption185 = 0;      // extra defence

    // Window block.
    float StatCriticalRate = 0;
    int16_t StatCriticalDamageAdd = 0;
    float StatExcellentRate = 0;
    int16_t StatExcellentDamageAdd = 0;
    int16_t StatDamageAdd = 0;
    float StatIgnoreDefenseRate = 0;
    uint8_t StatDamageDecrease = 0;
    uint8_t StatDamageReflect = 0;
    float StatLifeRecovery = 0;
    float StatManaRecovery = 0;
    float StatDoubleDamageRate = 0;
    float StatStunRate = 0;
    float StatStunResistance = 0;
    float StatQuadDamageRate = 0;
    float StatBlockRate = 0;
    int16_t StatDefenseAdd = 0;
    float StatFullManaRate = 0;
    float StatFullLifeRate = 0;
    float StatBPRecovery = 0;
    float StatShieldRecovery = 0;
    float StatDamageAbsorb = 0;
    float StatShieldBlockRate = 0;
    float StatParryRate = 0;
    float StatLifeGainPerHit = 0;
    float StatShieldGainPerHit = 0;
    float StatFullReturnRate = 0;
    float StatWingDamageIncrease = 0;

    // Elemental block.
    int32_t ElementalAttackMinPvM = 0;
    int32_t ElementalAttackMaxPvM = 0;
    int32_t ElementalAttackMinPvP = 0;
    int32_t ElementalAttackMaxPvP = 0;
    int32_t ElementalAttackRatePvP = 0;
    int32_t ElementalAttackRatePvM = 0;
    int32_t ElementalDefensePvM = 0;
    int32_t ElementalDefensePvP = 0;
    int32_t ElementalDefenseRatePvP = 0;
    int32_t ElementalDefenseRatePvM = 0;
    int32_t ElementalDamagePercentPvM = 0;
    int32_t ElementalDamagePercentPvP = 0;
    int32_t ElementalAbsorbPercentPvM = 0;
    int32_t ElementalAbsorbPercentPvP = 0;

    // --- per-user record ---
    int32_t AttackSuccessRatePvM = 0;
    double AttackSuccessRatePvP = 0;
    double DefenseSuccessRatePvP = 0;
    uint32_t DexterityChangeTick = 0;
    // Set sums, zeroed in every pass.
    int16_t SetDamage = 0;
    int16_t SetDamageMin = 0;
    int16_t SetDamageMax = 0;
    int16_t SetMagicPercent = 0;
    int16_t SetMagic = 0;
    int16_t SetDefense = 0;
    int16_t SetOption168 = 0;
    int16_t SocketSum26 = 0; // set option 174
    float SetShieldDefense = 0; // 182, per mille
    uint8_t SetOption188 = 0;
    uint8_t SetOption189 = 0;
    uint8_t SetOption190 = 0;
    int16_t DefensePercent = 0; // filled by other systems
    int16_t ExtraDamage = 0;    // filled by other systems
};
