#pragma once
// The routines of the master skills and the mechanics they share. Each routine takes the use as the dispatcher
// hands it over and answers 1 when it went off, 0 when its checks refused it (then nothing is paid).
#include "world/data/viewport_entry.h"
#include "world/data/object_predicates.h"
#include "world/skills/skill_routines.h"

#include <functional>
#include <vector>

struct OBJECT_DATA;
class CMagicInf;

namespace mls
{
// Its value: the master value of the slot's skill at the slot's level.
float Value(const CMagicInf* slot);
// The value of a skill at the level the object holds it at; 0 when it does not hold it or holds it at level 0.
float HeldValue(OBJECT_DATA* obj, int skill);
// The object of an index, null outside the table.
OBJECT_DATA* At(int index);
// Inside the table and in play.
bool InPlay(int index);
// The caster in play, or else the chosen target.
bool ObjectInPlay(const SkillCall& call);
using rules::IsUser;
// A summon or any object with an owner link.
bool HasOwner(const OBJECT_DATA& o);
// A user or an object with an owner link.
bool UserOrOwned(const OBJECT_DATA& o);
int SkillDistance(const CMagicInf* slot);
int Roll100();
// A fresh random number that is odd.
bool OneInTwo();
// Of a list of candidates, the n-th (from 0) is taken when it is among the first `sure`, or among the first
// `drawn` on a one-in-two draw.
bool Picked(int position, int sure, int drawn);

// A hit of the caster on the target with the slot, no preset damage.
void Attack(OBJECT_DATA& caster, OBJECT_DATA& target, CMagicInf* slot, bool message, int combo, int hitNumber = 0);
// A hit that lands later (code 50 without, 60 with the skill-use message).
void DelayedHit(OBJECT_DATA& caster, const OBJECT_DATA& target, const CMagicInf* slot, int code, int delayMs,
                int parameter);
void Announce(OBJECT_DATA& caster, int skill, int target, int flag);
// A buff without a caster index unless one is given.
bool AddBuff(OBJECT_DATA& target, int buff, int type1, int value1, int type2, int value2, int seconds,
             int caster = -1, int notice = 0);

using EntryTest = std::function<bool(const VIEWPORT_ENTRY& entry, OBJECT_DATA& candidate)>;
// The caster's seen-by entries in list order, within the first `entries`, that pass the test.
std::vector<OBJECT_DATA*> SeenBy(OBJECT_DATA& caster, int entries, const EntryTest& test);
// The seen-by candidates of the area target rule (rule A) that pass a further test.
std::vector<OBJECT_DATA*> AreaCandidates(OBJECT_DATA& caster, int chosen, const EntryTest& test);
// Whether the object stands within `half` cells of the point on both axes.
bool InSquare(const OBJECT_DATA& o, int x, int y, int half);
// The truncated distance of two cells, 0 on one cell.
int CellDistance(int x1, int y1, int x2, int y2);
bool OnSafeCell(const OBJECT_DATA& o);
// The object's walk ends: its path is dropped and it is put down on its own cell.
void ClearWalk(OBJECT_DATA& o);
void SetDown(OBJECT_DATA& o);
// Maps 18-23, 45-50, 53 and 97, where everyone fights everyone.
bool IsEventFightMap(int map);
// Maps 18-23, 53 and 97.
bool IsChaosCastleMap(int map);
// A divisor of the settings that reads 0 (the settings loader refuses those): logged, and the routine refuses.
bool DivisorMissing(int divisor, const char* routine, const char* key);
// What a routine does to one chosen candidate.
using HitStep = void (*)(OBJECT_DATA& caster, OBJECT_DATA& candidate, const SkillCall& call);
// The caster's distance to the point (x, y) of the call within the skill's reach.
bool PointInReach(const OBJECT_DATA& caster, const SkillCall& call);
// The point-square routines: nothing when the point is out of reach; every area candidate within `half` cells
// of it gets the caster as its last attacker, and the first `sure` (and up to `drawn` on a one-in-two draw) the
// step.
int PointSquare(const SkillCall& call, int half, int sure, int drawn, HitStep hit);
// The frustum toward the chosen target with its three passes (the later two one time in three); `widened` is
// the wounding form with its player-kill rules.
int FrustumPasses(const SkillCall& call, bool widened, HitStep afterHit);
// Language text 134 with the seconds, to one user.
void DurationNotice(const OBJECT_DATA& receiver, int seconds);
} // namespace mls

// The attack routines of the first half.
int MLS_KnightStrike(const SkillCall& c);
int MLS_Strike(const SkillCall& c);
int MLS_GladiatorStrike(const SkillCall& c);
int MLS_StrikeAnnounced(const SkillCall& c);
int MLS_UserTargetAttack(const SkillCall& c);
int MLS_TargetAttack(const SkillCall& c);
int MLS_AreaAttack(const SkillCall& c);
int MLS_AreaDelayedAttack(const SkillCall& c);
int MLS_FrustumAttack(const SkillCall& c);
int MLS_FrustumWoundAttack(const SkillCall& c);
int MLS_PointSquareAttack(const SkillCall& c);
int MLS_PointDoubleHit(const SkillCall& c);
int MLS_PointCircleDelayedAttack(const SkillCall& c);
int MLS_PointCircleAttack(const SkillCall& c);
int MLS_DirectionFrustumAttack(const SkillCall& c);
int MLS_NearDoubleHit(const SkillCall& c);
int MLS_TargetSplashAttack(const SkillCall& c);
int MLS_SpearAttack(const SkillCall& c);
int MLS_RiderQuake(const SkillCall& c);
int MLS_MonkBarrage(const SkillCall& c);
int MLS_TargetSquareBarrage(const SkillCall& c);

// The support routines of the first half.
int MLS_SwellLife(const SkillCall& c);
int MLS_SwellLifeStrengthen(const SkillCall& c);
int MLS_SwellLifeMastery(const SkillCall& c);
int MLS_WizardMagicBuff(const SkillCall& c);
int MLS_WizardMagicBuffStrengthen(const SkillCall& c);
int MLS_WizardManaBuff(const SkillCall& c);
int MLS_InfinityArrow(const SkillCall& c);
int MLS_CriticalDamageBuff(const SkillCall& c);
int MLS_CriticalDamageBuffStrengthen(const SkillCall& c);
int MLS_CriticalDamageBuffMastery(const SkillCall& c);
int MLS_Healing(const SkillCall& c);
int MLS_SkillDefense(const SkillCall& c);
int MLS_SkillStrengthenDefense(const SkillCall& c);
int MLS_SkillAttack(const SkillCall& c);
int MLS_SkillStrengthenAttack(const SkillCall& c);
int MLS_PartyHealing(const SkillCall& c);
int MLS_Bless(const SkillCall& c);
int MLS_BlessStrengthen(const SkillCall& c);
int MLS_KnightDefenseLifeBuff(const SkillCall& c);
int MLS_LordDefenseLifeBuff(const SkillCall& c);
int MLS_RageFighterPartyBuff(const SkillCall& c);
int MLS_RageFighterBlockBuff(const SkillCall& c);
int MLS_RageFighterSelfBuff(const SkillCall& c);
int MLS_AttackRateDown(const SkillCall& c);
int MLS_Cure(const SkillCall& c);
int MLS_TimedBuff166(const SkillCall& c);
int MLS_TimedBuff167(const SkillCall& c);
int MLS_SummonMonster(const SkillCall& c);

// The routines of the second half.
int MLS_PointSquareStun(const SkillCall& c);
int MLS_FrustumWoundStunAttack(const SkillCall& c);
int MLS_PointSquareStunSlow(const SkillCall& c);
int MLS_Nova(const SkillCall& c);
int MLS_PointCircleStunAttack(const SkillCall& c);
int WizardMagicDefenseStrengthener(const SkillCall& c);
int WizardMagicDefensePrificiency(const SkillCall& c);
int WizardMagicDefenseMastery(const SkillCall& c);
int MLS_FanRaysAttack(const SkillCall& c);
int MLS_ReachTargetAttack(const SkillCall& c);
int MLS_ChainStrike(const SkillCall& c);
int MLS_NearAreaDelayedAttack(const SkillCall& c);
int MLS_ReachTargetDelayedAttack(const SkillCall& c);
int MLS_WeaknessArea(const SkillCall& c);
int MLS_InnovationArea(const SkillCall& c);
int MLS_StunStrike(const SkillCall& c);
int MLS_TrapezoidDoubleHit(const SkillCall& c);
int MLS_WidePointSquareAttack(const SkillCall& c);
int MLS_ElectHitBoxAttack(const SkillCall& c);
int MLS_CriticalDamagePartyBuff(const SkillCall& c);
int MLS_RectangleDelayedAttack(const SkillCall& c);
int MLS_SummonSkillMonster(const SkillCall& c);
int MLS_ShadowStep(const SkillCall& c);
int MLS_Evasion(const SkillCall& c);
int MLS_Paralyze(const SkillCall& c);
int MLS_TargetDelayedAttack(const SkillCall& c);
int MLS_Barrage(const SkillCall& c);
int MLS_Obsidian(const SkillCall& c);
int MLS_NearAreaStunAttack(const SkillCall& c);
int MLS_ArmorBreaker(const SkillCall& c);
int MLS_TimedBuff221(const SkillCall& c);
int MLS_Wrath(const SkillCall& c);

// The routines of ordinary skill numbers that some master skills use.
int MLS_OrdinaryMarks(const SkillCall& c);
int MLS_OrdinaryStrike(const SkillCall& c);
int MLS_OrdinaryShiningPeak(const SkillCall& c);
