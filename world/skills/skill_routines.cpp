#include "world/skills/skill_routines.h"

#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"

#include <array>

namespace
{
struct RoutineRow
{
    int first;
    int last;
    SkillRoutine routine;
};

// The target road; numbers not listed are plain skill hits.
const RoutineRow kTargetRows[] = {
    {16, 16, SkillManaShield},        {18, 18, SkillShieldDefense},       {26, 26, SkillHeal},
    {27, 27, SkillElfDefense},        {28, 28, SkillElfAttack},           {30, 36, SkillSummonMonster},
    {40, 40, SkillNova},              {43, 43, SkillFrustumStrike},       {44, 44, SkillStrike44Routine},
    {45, 45, SkillCastle45},          {46, 46, SkillCastle46},            {48, 48, SkillSwellLife},
    {55, 55, SkillStrike55Routine},   {57, 57, SkillCastle57},            {60, 60, SkillSpearStrike},
    {61, 61, SkillChainAround},       {62, 62, SkillRideStrike},          {63, 63, SkillSummonPartyRoutine},
    {64, 64, SkillCriticalDamage},    {68, 68, SkillCastle68},            {69, 69, SkillCastle69},
    {70, 70, SkillCastleCloak},       {71, 71, SkillCastle71},            {72, 72, SkillCastle72},
    {73, 73, SkillCastle73},          {74, 74, SkillCastle74},            {75, 75, SkillCastle75},
    {77, 77, SkillInfinityArrow},     {200, 200, SkillMonsterSummon},     {201, 201, SkillSelfBuff201},
    {202, 202, SkillSelfBuff202},     {217, 217, SkillDamageReflect},     {218, 218, SkillBerserkerRoutine},
    {219, 219, SkillSleep},           {233, 233, SkillBlessedMind},       {234, 234, SkillShieldRecovery},
    {260, 262, SkillMonkBarrage},     {266, 266, SkillIgnoreDefense},     {267, 267, SkillIncreaseHealth},
    {268, 268, SkillIncreaseBlock},   {271, 271, SkillAroundTarget271},   {272, 272, SkillCircleShield},
    {273, 273, SkillObsidian},        {274, 274, SkillGrowLancerStrike},  {276, 276, SkillBarrage276},
    {277, 277, SkillShiningPeakRoutine}, {278, 278, SkillWrath},          {721, 721, SkillPentagram721},
    {722, 722, SkillPentagram722},    {723, 724, SkillPatternTarget},     {726, 739, SkillPatternTarget},
    {740, 740, SkillArchangelWill},
};

// The duration road; numbers not listed end after their announcement.
const RoutineRow kDurationRows[] = {
    {38, 38, SkillPoisonCloud},   {39, 39, SkillPointBlast},      {41, 41, SkillAroundHit},
    {42, 42, SkillAroundDelayed}, {56, 56, SkillAngleFrustum},    {62, 62, SkillRideStrike},
    {65, 65, SkillElectricSpark}, {67, 67, SkillCastleStun},      {76, 76, SkillNearFive},
    {214, 214, SkillDelayed214},  {215, 215, SkillChainLightning}, {221, 222, SkillCurse},
    {223, 223, SkillSquare223},   {224, 224, SkillSquare224},     {225, 225, SkillPulse},
    {230, 230, SkillAround230},   {232, 232, SkillPoint232},      {235, 235, SkillShaped235},
    {236, 236, SkillShaped236},   {237, 237, SkillAreaPoint237},  {238, 238, SkillShaped238},
    {239, 239, SkillDoppelganger239}, {263, 263, SkillMarks},     {264, 264, SkillDragonRoar},
    {270, 270, SkillDragonRoar},  {279, 279, SkillNearTen279},    {622, 622, SkillEscorts},
    {723, 739, SkillPatternDuration},
};

using RoutineTable = std::array<SkillRoutine, MAX_SKILL>;

template <size_t N> RoutineTable Build(const RoutineRow (&rows)[N])
{
    RoutineTable table{};
    for (const RoutineRow& r : rows)
        for (int skill = r.first; skill <= r.last; ++skill)
            table[static_cast<size_t>(skill)] = r.routine;
    return table;
}

const RoutineTable& TargetTable()
{
    static const RoutineTable table = Build(kTargetRows);
    return table;
}

const RoutineTable& DurationTable()
{
    static const RoutineTable table = Build(kDurationRows);
    return table;
}

SkillRoutine Lookup(const RoutineTable& table, int skill)
{
    return skill >= 0 && skill < MAX_SKILL ? table[static_cast<size_t>(skill)] : nullptr;
}

bool IsSummonSkill(int skill)
{
    return skill >= 30 && skill <= 36;
}
} // namespace

SkillRoutine TargetRoutineOf(int skill)
{
    return Lookup(TargetTable(), skill);
}

SkillRoutine DurationRoutineOf(int skill)
{
    return Lookup(DurationTable(), skill);
}

bool RunTargetRoutine(const SkillCall& call, int& answer)
{
    const SkillRoutine routine = TargetRoutineOf(call.skill->m_Skill);
    if (routine == nullptr)
        return false;
    const int own = routine(call);
    answer = IsSummonSkill(call.skill->m_Skill) ? own : 1;
    return true;
}

bool RunDurationRoutine(const SkillCall& call)
{
    const SkillRoutine routine = DurationRoutineOf(call.skill->m_Skill);
    if (routine == nullptr)
        return false;
    routine(call);
    return true;
}
