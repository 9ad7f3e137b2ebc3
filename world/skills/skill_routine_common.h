#pragma once
// What every skill routine is made of: the announcement, the hit now and the hit later, a buff, the party
// near the caster, the bot casters, the kill-count reset, the caster checks the routine tables share, and the
// walk over the caster's seen-by list under a target rule.
#include "world/data/object_data.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/skills/skill_routines.h"
#include "world/skills/skill_targeting.h"

#include <vector>

class CMagicInf;

namespace routine
{
constexpr int kAllEntries = 75;
constexpr int kShortWalk = 74;
constexpr int kNoDirection = 255;

// The object of an index, null for one outside the table.
OBJECT_DATA* At(int index);
int SkillOf(const SkillCall& call);

// The skill-use message from the caster: skill, target, success flag.
void Announce(OBJECT_DATA& caster, int skill, int target, int success = 1);
// One hit through the attack resolution.
void Hit(OBJECT_DATA& caster, OBJECT_DATA& target, CMagicInf* slot, int announce = 0, int combo = 0, int hitNumber = 0);
// A hit that lands later: a message in the caster's delayed queue (code 50 unless named).
void DelayedHit(OBJECT_DATA& caster, int target, int skill, int delayMs, int parameter = 0, int code = 50);
bool AddBuff(OBJECT_DATA& o, int buff, int type1, int value1, int type2, int value2, int duration,
             int replacedNotice = 0, int caster = -1);
void Recalculate(OBJECT_DATA& o);

// The caster's party on its map below the distance from it, in member-slot order, the caster among them; the
// caster alone without a party.
std::vector<OBJECT_DATA*> PartyNear(OBJECT_DATA& caster, int distance);

using rules::IsUser;
bool HasOwner(const OBJECT_DATA& o);
bool IsUserOrOwned(const OBJECT_DATA& o);
bool IsBotCaster(const OBJECT_DATA& o);
// The bot's buff time for the skill, and the user it casts for (null when it has none).
int BotBuffTime(const OBJECT_DATA& bot, int skill);
OBJECT_DATA* BotBuffUser(const OBJECT_DATA& bot);

// The castle skills work only on maps 30 and 31.
bool OnCastleMaps(const OBJECT_DATA& o);
// The event maps on which the support skills reach only their caster: 18-23, 53 and 97.
bool IsSelfOnlySupportMap(int map);
// A playing user's kill count back to 0, with the kill-count message.
void ResetKillCount(OBJECT_DATA& caster);
// Every monster of the caster's viewport that keeps an aggro list adds the value to its entry of the caster.
void CreditAggro(OBJECT_DATA& caster, int value);

int Distance(const OBJECT_DATA& a, const OBJECT_DATA& b);
// On the point, or the truncated Euclidean distance from it.
int PointDistance(const OBJECT_DATA& o, int x, int y);

// The rule-A family of target tests, as skill_targeting gives them.
using TargetRule = bool (*)(const OBJECT_DATA& caster, const OBJECT_DATA& candidate, int kind, int chosenTarget);

// Visits the candidates of the rule among the first `entries` seen-by entries; a visit that answers false
// ends the walk.
template <class Visit>
void ForEachCandidate(OBJECT_DATA& caster, int entries, int target, TargetRule rule, Visit visit)
{
    ForEachSeenBy(caster, entries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& candidate) {
        if (rule != nullptr && !rule(caster, candidate, entry.type, target))
            return true;
        return visit(candidate, entry);
    });
}

// Whether the object stands in the caster's seen-by list; the entry's kind in kind.
bool InSeenBy(OBJECT_DATA& caster, int index, int* kind = nullptr);
} // namespace routine
