#pragma once
// The pentagram figures of a user that the elemental steps read, kept on the object record and filled by
// the pentagram system. A kind selector is 1 (users) or 2 (monsters).
#include <cstdint>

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
    int32_t ElementalGrade[5] = {}; // the five grade values of the worn errtels (engraving bonus)

    // What the elemental part of a hit reads besides (selectors: 1 users, 2 monsters; element factors carry
    // the element in Selector).
    int32_t StatBonus[4] = {};                     // strength, dexterity, energy, vitality
    PentagramSelectorValue AttackPercentKind;       // attack raised by Value percent against the kind
    PentagramSelectorValue ElementAttackFactor[2];  // added to the attack factor against the element
    PentagramSelectorValue ElementDefenseFactor[2]; // added to the defence factor against the element
    PentagramSelectorValue CriticalChance;          // per 10000 against the kind
    PentagramSelectorValue MaximumChance;           // per 10000 against the kind
    PentagramSelectorValue AttackChange;            // an attacker of the kind loses Value percent
    uint8_t PhysicalShareFlag = 0;                  // 1 % of the physical damage added
    uint8_t NullifyFlag[2] = {};                    // two 5 % chances to nullify a hit taken
    uint8_t MaximumBoostFlag[3] = {};               // + 1000, + 500, + 2500 to the maximum chance
    int32_t StunChance = 0;                         // percent chances of the procs and their values
    int32_t DebuffChance = 0;
    int32_t ShieldAbsorb = 0;
    int32_t LifeAbsorb = 0;
    int32_t ShieldBuffDuration = 0;
    int32_t BuffProc[4] = {}; // buffs 239, 240, 241, 242
    int32_t PunishPercent = 0;
};

// The errtel figures of the worn pentagram item, as the pentagram system computes them from the item in
// position 236 and the inventory errtel table; all zero without a pentagram. The socket-5 values of rank 4
// (options 1 and 2) and rank 5 are the skill-granting figures SkillGrant720-722 of the object record.
struct PentagramErrtelFigures
{
    int32_t MainAttribute = 0;     // the wearer's element, 1-5
    int32_t Value[4][5] = {};      // sockets 1-4, ranks 1-5
    int32_t OptionNum[4][5] = {};  // kept for every rank but rank 1 of sockets 1-3
    int32_t Socket5Rank1[6] = {};  // by option number 1-6
    int32_t Socket5Rank2[3] = {};  // by option number 1-3
    int32_t Socket5Rank3[5] = {};  // by option number 1-5
    int32_t Socket5Rank4Option = 0;
    int32_t OptionCount[5] = {};   // options found per socket
    uint8_t OptionFlag[17] = {};   // flags 1-17 of the option settings that are met
    int32_t LifeBonus = 0;         // what the recalculation added to the maximum life and mana for the pentagram
    int32_t ManaBonus = 0;
};
