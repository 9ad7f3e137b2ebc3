#pragma once
// The pieces every area skill routine shares: the walk over the caster's seen-by list, the target rules,
// and the angles of the hit-box tables and the skill frustum.
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/viewport_entry.h"

#include <vector>

constexpr int SIEGE_MAP = 30;
constexpr int SIEGE_STATE_STARTSIEGE = 7;

// Visits the first `entries` seen-by entries of the caster in list order, skipping empty ones; visit gets the
// entry's position, the entry and the object. A visit that answers false ends the walk.
template <class Visit> void ForEachSeenBy(OBJECT_DATA& caster, int entries, Visit visit)
{
    if (caster.WatcherList == nullptr)
        return;
    for (int pos = 0; pos < entries && pos < MAX_VIEWPORT; ++pos)
    {
        const VIEWPORT_ENTRY& entry = caster.WatcherList[pos];
        if (entry.state == 0 || entry.index < 0 || !gObjIndexInRange(entry.index))
            continue;
        if (!visit(pos, entry, gObj[entry.index]))
            return;
    }
}

// The target rules of the area routines; kind is the seen-by entry's kind (1 user, 2 monster, 3 NPC).
// A: unowned monsters, the chosen target, the duel partner, the siege battle, classes 678-680, guild war.
bool IsTargetRuleA(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);
// A without its siege case.
bool IsTargetRuleABase(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);
// A, of present objects only.
bool IsTargetRuleAPresent(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);
// A with the siege sides: an own-side object only with friendly fire.
bool IsTargetRuleB(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);
// The curses: everyone in a duel, on the event maps and the obelisk-war world.
bool IsTargetRuleC(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);
// The pattern skills: A of present objects without the siege case.
bool IsTargetRuleD(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);
// The viewport target check.
bool IsTargetRuleE(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int chosenTarget);

// The pieces of rule A that routines combine on their own: an unowned monster entry, the siege case (a non-NPC
// on map 30 while the castle-siege server's battle runs), and a guild-war opponent (a summon's owner standing
// in for it).
bool IsUnownedMonsterEntry(const OBJECT_DATA& candidate, int kind);
bool IsSiegeCaseTarget(const OBJECT_DATA& candidate);
bool IsGuildWarTarget(const OBJECT_DATA& caster, const OBJECT_DATA& candidate);
bool IsGateClass(int monsterClass);

// The hit-box angle in degrees (0-359) from the caster toward a target, and from a target-position byte.
int SkillAngleToward(const OBJECT_DATA& caster, const OBJECT_DATA& target);
int SkillAngleFromTargetPos(int targetPos);
// The object's skill polygon for an angle in degrees: (-w, l), (w, l), (1, 0), (-1, 0) turned about its cell.
void SetSkillFrustum(int index, double angle, double halfWidth, double length);
// The same polygon from a heading byte (whole degrees byte x 360 / 255) with corners (-nw, nl), (nw, nl), (fw, fl)
// and (-fw, fl); with fw 1 and fl 0 it is the shape of SetSkillFrustum.
void SetSkillFrustumByDirection(int index, int directionByte, double nearHalfWidth, double nearLength,
                                double farHalfWidth, double farLength);

// The caster's party on its map within the distance (below it), in member-slot order, the caster always among
// them; the caster alone without a party.
std::vector<OBJECT_DATA*> PartyMembersNear(OBJECT_DATA& caster, int distance);
