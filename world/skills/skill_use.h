#pragma once
// The front door of every skill use: the cast-speed check, the costs in mana and stamina, the announcement
// of a cast, and the two roads (duration and target) that end in the skill's routine, the master skill use
// or a plain skill hit. Also the shared targeting pieces of the area routines.
#include <cstdint>
#include <string>

class CLuaHost;
class CMagicInf;
struct OBJECT_DATA;
struct SkillCall;

class CObjUseSkill
{
public:
    // Reads the skill-use setting and runs "RegularSkillCalc.lua" in the skill script host.
    static void LoadSettings();
    // The skill script state ("\\Character\\Skills\\RegularSkillCalc.lua").
    static CLuaHost& SkillScript();
    // False: a skill is refused while its user teleports.
    static bool CanDarkWizardUseSkillsWhileTeleport;

    // False when a user's cast must be refused (too fast, or under a penalty); any other object passes.
    static bool CheckCastSpeed(int index);
    // Whether the skill may arrive by the duration road.
    static bool IsDurationSkill(int skill);
    // Mana after paying the skill, -1 when short; 0 for a non-user or no slot.
    static int GetManaLeft(int index, const CMagicInf* skill);
    // Stamina after paying the skill on the target road, -1 when short; 0 for a non-user or no slot.
    static int GetBPLeft(int index, const CMagicInf* skill);
    // The extra mana of an arrow skill while the Infinity Arrow buff is on.
    static int GetInfinityArrowExtraMana(const OBJECT_DATA* obj, const CMagicInf* skill);

    // The duration road (head 0x1E): the caster, its slot, the target point, direction and target.
    static void UseSkill(int index, CMagicInf* skill, int x, int y, int dir, int targetPos, int target);
    // The target road (head 0x19).
    static void UseSkillOnTarget(int index, int target, CMagicInf* skill);
    // The skill's routine, the master skill use or a plain skill hit; 1 when carried out, 0 when nothing happened.
    static int DispatchSkill(int index, int target, CMagicInf* skill, int combo);

    // The repeat of the master area skill 339 at (x, y) with its counter (message 65).
    static void RepeatAreaSkillStep(int attacker, CMagicInf* skill, int x, int y, int target, int counter);

    // The routines other code calls by name.
    // Skill 26: life for the target; the offline levelling calls it too.
    static int ApplyHealSkill(int caster, int target);
    // Skill 16: the mana shield on the target.
    static int WizardMagicDefense(int caster, int target, CMagicInf* skill);
    // Skill 44 (and master skill 631): announced, then one announced hit.
    static int SkillStrike44(int caster, int target, CMagicInf* skill);
    // The party cost of skill 65 (and its master form): the members charged.
    static int PayPartyCost(int caster);
    // Skill 55: the debuff roll on the target; the multi-target handler calls it.
    static int SkillStrike55(int caster, int target);
    // Skill 218: the berserker buff; the monster messages call it for a monster caster.
    static int SkillBerserker(int caster, CMagicInf* skill);
    // Skill 78 from the multi-target handler: 1 when it hit.
    static int FireScreamHit(int caster, int target, CMagicInf* skill);
    // After a hit of skill 78, 518 or 520: the explosion roll around the target.
    static int CheckFireScreamExplosion(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int damage);
    static int FireScreamExplosion(OBJECT_DATA* attacker, OBJECT_DATA* target, int damage, int extra);
    // Buff 18 ends; 1.
    static int RemoveCloak(int index);
    // The area strike at a point: radius r on both axes, delay d (0: hits now).
    static void SkillAreaAtPoint(int caster, CMagicInf* skill, int x, int y, int target, int radius, int delay);
    // Skill 225: the strike of one step (59 to 65), one second apart.
    static void SkillPulseArea(int caster, CMagicInf* skill, int x, int y, int target, int step);
    // The one-target strikes of skills 260 to 263, 274, 276 and 277 (master 699).
    static int SkillMonkBarrageJustOneTarget(int caster, CMagicInf* skill, int target);
    static int SkillBarrageJustOneTarget(int caster, CMagicInf* skill, int target);
    static int SkillGrowLancerAttackOneTarget(int caster, CMagicInf* skill, int target);
    static int SkillShiningPeak(int caster, CMagicInf* skill, int target);
    // The marks of skill 263 (master 559 and 563): up to five targets into list (10000 = none); 1 when chosen.
    static int SelectMarkTargets(int caster, int target, CMagicInf* skill, uint16_t (&list)[5]);
    static void SkillMarkTargets(int caster, int target, CMagicInf* skill);
    // Skill 63: the party called to the caster.
    static bool SkillSummonParty(int caster, CMagicInf* skill);
    // "Warps\\SummonSkill.xml": which maps allow skill 63 and for whom.
    static void LoadSummonSkillData(const std::string& path);

    // Targeting (the area routines and the offline levelling).
    // The pattern test: 0 column, 1 row, 2 and 3 diagonals, 6 circle, 7 band, 8 fan.
    static bool IsTargetInSkillPattern(int origin, int candidate, int length, int patternType, int directionCode);
    // The keypad direction code (1-4, 6-9) from the first object toward the second; 8 on one cell, 0 for a bad index.
    static int GetDirectionCode(int from, int to);
    // The sector 0-7 of a client heading byte.
    static int GetDirectionSector(int directionByte);
    // The keypad code of a heading byte.
    static int DirectionCodeOfByte(int directionByte);
    static bool CheckSkillRange(int skill, int x1, int y1, int x2, int y2);
    static bool IsWithinDistance6(int x1, int y1, int x2, int y2);
    static int GetPointDistance(int x1, int y1, int x2, int y2);
    // The automatic attacks' target test.
    static bool CheckSkillTarget(OBJECT_DATA* caster, int candidate, int chosenTarget, int entryKind);
    // Target rule E for the caster's seen-by entry at a position.
    static bool IsAreaSkillTarget(OBJECT_DATA* caster, int chosenTarget, int entryPosition);
    // The frustum of the shaped skills 235, 236 and 238 into the object's frustum points.
    static void SetShapedFrustum(int index, int angleByte, double farHalfWidth, double farDistance,
                                 double nearHalfWidth, double nearDistance);
};

void MLS_SkillBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);
void MLS_SkillMonkBarrageJustOneTarget(int attacker, CMagicInf* skill, int target);

// C3 0A 1E: the cast of a duration skill, to the caster and the users that see it (only the caster on the
// chaos-castle maps for a few skills).
void GCDurationMagicSend(OBJECT_DATA* caster, int skill, int x, int y, int dir);
