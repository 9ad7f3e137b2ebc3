#pragma once
// The routines of the ordinary skills, chosen by skill number on each of the two skill-use roads.
class CMagicInf;

// One skill use as the roads hand it over; the point, heading and target position come on the duration road.
struct SkillCall
{
    int caster = 0;
    int target = 0;
    CMagicInf* skill = nullptr;
    int combo = 0;
    int x = 0;
    int y = 0;
    int dir = 0;
    int targetPos = 0;
};

// 1 when the routine was carried out, 0 when it refused.
using SkillRoutine = int (*)(const SkillCall& call);

// Target road: false when the skill has no routine (it is a plain skill hit); else answer is the dispatch's
// answer (1 after every routine, the routine's own for the summons 30 to 36).
bool RunTargetRoutine(const SkillCall& call, int& answer);
// Duration road: false when the skill has no routine there.
bool RunDurationRoutine(const SkillCall& call);
// The routine of a skill number on each road, null when it has none.
SkillRoutine TargetRoutineOf(int skill);
SkillRoutine DurationRoutineOf(int skill);

// Support and buff routines (skill_routines_support.cpp).
int SkillManaShield(const SkillCall& call);     // 16
int SkillShieldDefense(const SkillCall& call);  // 18
int SkillHeal(const SkillCall& call);           // 26
int SkillElfDefense(const SkillCall& call);     // 27
int SkillElfAttack(const SkillCall& call);      // 28
int SkillSwellLife(const SkillCall& call);      // 48
int SkillStrike55Routine(const SkillCall& call); // 55
int SkillCriticalDamage(const SkillCall& call); // 64
int SkillInfinityArrow(const SkillCall& call);  // 77
int SkillSelfBuff201(const SkillCall& call);    // 201
int SkillSelfBuff202(const SkillCall& call);    // 202
int SkillDamageReflect(const SkillCall& call);  // 217
int SkillBerserkerRoutine(const SkillCall& call); // 218
int SkillSleep(const SkillCall& call);          // 219
int SkillBlessedMind(const SkillCall& call);    // 233
int SkillShieldRecovery(const SkillCall& call); // 234

// Strikes of the target road (skill_routines_strikes.cpp).
int SkillNova(const SkillCall& call);           // 40
int SkillFrustumStrike(const SkillCall& call);  // 43
int SkillStrike44Routine(const SkillCall& call); // 44
int SkillSpearStrike(const SkillCall& call);    // 60
int SkillChainAround(const SkillCall& call);    // 61
int SkillElectricSpark(const SkillCall& call);  // 65 (duration road)
int SkillChainLightning(const SkillCall& call); // 215 (duration road)

// Castle skills (skill_routines_castle.cpp).
int SkillCastle45(const SkillCall& call);
int SkillCastle46(const SkillCall& call);
int SkillCastle57(const SkillCall& call);
int SkillCastleStun(const SkillCall& call);     // 67 (duration road)
int SkillCastle68(const SkillCall& call);
int SkillCastle69(const SkillCall& call);
int SkillCastleCloak(const SkillCall& call);    // 70
int SkillCastle71(const SkillCall& call);
int SkillCastle72(const SkillCall& call);
int SkillCastle73(const SkillCall& call);
int SkillCastle74(const SkillCall& call);
int SkillCastle75(const SkillCall& call);

// Summons (skill_routines_summons.cpp).
int SkillSummonMonster(const SkillCall& call);  // 30-36
int SkillMonsterSummon(const SkillCall& call);  // 200
int SkillEscorts(const SkillCall& call);        // 622 (duration road)
int SkillSummonPartyRoutine(const SkillCall& call); // 63

// Area routines of the duration road (skill_routines_area.cpp).
int SkillPoisonCloud(const SkillCall& call);    // 38
int SkillPointBlast(const SkillCall& call);     // 39
int SkillAroundHit(const SkillCall& call);      // 41
int SkillAroundDelayed(const SkillCall& call);  // 42
int SkillAngleFrustum(const SkillCall& call);   // 56
int SkillRideStrike(const SkillCall& call);     // 62
int SkillNearFive(const SkillCall& call);       // 76
int SkillDelayed214(const SkillCall& call);     // 214
int SkillCurse(const SkillCall& call);          // 221, 222
int SkillSquare223(const SkillCall& call);      // 223
int SkillSquare224(const SkillCall& call);      // 224
int SkillPulse(const SkillCall& call);          // 225
int SkillAround230(const SkillCall& call);      // 230
int SkillPoint232(const SkillCall& call);       // 232
int SkillAreaPoint237(const SkillCall& call);   // 237
int SkillDoppelganger239(const SkillCall& call); // 239

// Routines of the two youngest classes and the shaped and pattern skills (skill_routines_young.cpp,
// skill_routines_pattern.cpp).
int SkillMonkBarrage(const SkillCall& call);    // 260-262
int SkillMarks(const SkillCall& call);          // 263 (duration road)
int SkillDragonRoar(const SkillCall& call);     // 264, 270 (duration road)
int SkillIgnoreDefense(const SkillCall& call);  // 266
int SkillIncreaseHealth(const SkillCall& call); // 267
int SkillIncreaseBlock(const SkillCall& call);  // 268
int SkillAroundTarget271(const SkillCall& call); // 271
int SkillCircleShield(const SkillCall& call);   // 272
int SkillObsidian(const SkillCall& call);       // 273
int SkillGrowLancerStrike(const SkillCall& call); // 274
int SkillBarrage276(const SkillCall& call);     // 276
int SkillShiningPeakRoutine(const SkillCall& call); // 277
int SkillWrath(const SkillCall& call);          // 278
int SkillNearTen279(const SkillCall& call);     // 279 (duration road)
int SkillShaped235(const SkillCall& call);
int SkillShaped236(const SkillCall& call);
int SkillShaped238(const SkillCall& call);
int SkillPentagram721(const SkillCall& call);
int SkillPentagram722(const SkillCall& call);
int SkillArchangelWill(const SkillCall& call);  // 740
int SkillPatternTarget(const SkillCall& call);  // 723, 724, 726-739 on the target road
int SkillPatternDuration(const SkillCall& call); // 723-739 on the duration road
