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
};
