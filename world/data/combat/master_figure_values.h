#pragma once
// The master-skill effect values that the character recalculation reads, part of the master-skill block of
// the object record. The skills subsystem writes them; the names in comments are the skills' effect values.
// The five master stat bonuses are the record's own MasterStrengthBonus ... MasterLeadershipBonus.
#include <cstdint>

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
    float Buff136BPPercent = 0; // MasterEffect363
    float Buff152Addition = 0;  // MasterEffect472, also the berserker bonus percent of the attack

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
    float Effect441 = 0; // the attack value that comes with buff 143
    float Effect623 = 0; // shield block
    float Effect624 = 0; // parry
    float Effect625 = 0; // block
    int32_t Effect626 = 0; // defence addition
    int32_t StrongMindRate = 0;
    float Effect705 = 0; // double damage with a kind-3 weapon
    float Buff139Bonus = 0; // MasterBuff139Bonus: the critical value that comes with buff 139
    // The summon boosts of the summon skills, percent: life, defence and attack damage.
    float MasterEffect415 = 0;
    float MasterEffect419 = 0;
    float MasterEffect428 = 0;

    // The weapon-bound values, in the order of the master weapon pass (see item_option_bonuses.cpp), each
    // named after its skill.
    enum WeaponValue : int
    {
        W348 = 0,  W352 = 1,  W398 = 2,  W397 = 3,  W465 = 4,  W399 = 5,  W437 = 6,  W528 = 7,  W704 = 8,
        W400 = 9,  W466 = 10, W468 = 11, W401 = 12, W436 = 13, W467 = 14, W527 = 15, W402 = 16, W440 = 17,
        W532 = 18, W707 = 19, W353 = 20, W349 = 21, W350 = 22, W354 = 23, W351 = 24, W355 = 25, W435 = 26,
        W529 = 27, W531 = 28, W533 = 29, W438 = 30, W439 = 31, W510 = 32, W568 = 33,
    };
    static constexpr int kWeaponValueCount = W568 + 1;
    float WeaponValues[kWeaponValueCount] = {};
    float Weapon(WeaponValue w) const { return WeaponValues[w]; }
    float Wing = 0; // MasterEffect324

    // Read by attack resolution.
    float AttackRateBonus = 0;      // the attack rate against monsters
    float PvPAttackRateBonus = 0;
    float PvPDefenseRateBonus = 0;
    float Buff133Chance = 0;        // percent: the protective buff 133 on being hit
    float IgnoreDefenseSecond = 0;  // beside Effect371
    // Raven of a lord.
    float RavenAttackSpeed = 0;
    float RavenStrikeChance[3] = {}; // strike kinds 1, 2 and 3
    float RavenIgnoreDefense = 0;
    float RavenDamage[2] = {};
    float RavenWearReduction = 0; // percent

    // Written by the master skills for readers of their own (attack resolution, the raven, the companions,
    // the summons, the item and object routines), each named after the first skill of its row.
    float MasterEffect300 = 0;        // a target's chance of keeping armour durability against wearing skills
    uint8_t MasterEffect300Level = 0; // the level of the skill that set MasterEffect300: the share kept
    float MasterEffect305 = 0;
    float MasterEffect312 = 0;
    float MasterEffect321 = 0;
    float MasterEffect335 = 0; // physical damage of classes 1, 3, 4, 6 and 7
    float MasterEffect345 = 0; // percent raising the combo bonus
    float MasterEffect358 = 0;
    float MasterEffect359 = 0;
    float MasterEffect362 = 0;
    float MasterEffect372 = 0; // chance of a full shield refill per hit
    float MasterEffect421 = 0; // physical damage of an elf
    // The summoner's book: the damage bonuses of elements 1, 3 and 4, its stun and its push-back chances.
    float MasterEffect448 = 0;
    float MasterEffect449 = 0;
    float MasterEffect450 = 0;
    float MasterEffect452 = 0;
    float MasterEffect453 = 0;
    // The summoner's magic and curse damage: both ends, the minimum, the maximum.
    float MasterEffect457 = 0;
    float MasterEffect471 = 0;
    float MasterEffect473 = 0;
    // The mana buffs 150 and 151: the curse and the magic berserker bonus.
    float MasterEffect469 = 0;
    float MasterEffect470 = 0;
    float MasterEffect571 = 0; // double-damage chance of a rage fighter
    float MasterEffect630 = 0; // a knight's damage at close range
    float MasterEffect641 = 0; // a wizard's magic damage at long range
    float MasterEffect650 = 0; // an elf's damage at long range
    float MasterEffect660 = 0; // a summoner's damage at long range
    float MasterEffect702 = 0; // the second damage bonus of a kind-3 weapon
    float MasterEffect708 = 0; // added to the duration of the wrath buff
    float MasterEffect710 = 0; // added to the defence value of the wrath buff

    // Read by the mount wear: the divisor of the damage that wears a mount (0 none) and the Dark Horse's
    // endurance bonus on its wear threshold.
    float MountWearDivisor = 0;
    int32_t DarkHorseEnduranceBonus = 0;
};
