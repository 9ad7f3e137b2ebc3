#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_routines.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_targeting.h"
#include "world/skills/skill_use.h"

#include <cstdlib>

namespace mls
{
namespace
{
constexpr int kDurationText = 134;
}

float Value(const CMagicInf* slot)
{
    return slot != nullptr ? gMasterLevelSkillTreeSystem.GetSkillValueAt(slot->m_Skill, slot->m_Level) : 0.0f;
}

float HeldValue(OBJECT_DATA* obj, int skill)
{
    const int level = gMasterLevelSkillTreeSystem.GetSkillLevel(obj, skill);
    return level > 0 ? gMasterLevelSkillTreeSystem.GetSkillValueAt(skill, level) : 0.0f;
}

OBJECT_DATA* At(int index)
{
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

bool InPlay(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

bool ObjectInPlay(const SkillCall& call)
{
    return InPlay(call.caster) || InPlay(call.target);
}

bool HasOwner(const OBJECT_DATA& o)
{
    return o.SummonIndex != -1 && o.Type != OBJ_USER;
}

bool UserOrOwned(const OBJECT_DATA& o)
{
    return IsUser(o) || HasOwner(o);
}

int SkillDistance(const CMagicInf* slot)
{
    return slot != nullptr ? gMagicDamage.GetSkillDistance(slot->m_Skill) : 0;
}

int Roll100()
{
    return platform::rand() % 100;
}

bool OneInTwo()
{
    return (platform::rand() & 1) != 0;
}

bool Picked(int position, int sure, int drawn)
{
    if (position < sure)
        return true;
    return position < drawn && OneInTwo();
}

void Attack(OBJECT_DATA& caster, OBJECT_DATA& target, CMagicInf* slot, bool message, int combo, int hitNumber)
{
    gMomentAttackDue.Raise(&caster, &target, slot, message ? 1 : 0, 0, 0, combo, static_cast<uint8_t>(hitNumber),
                             0, 0);
}

void DelayedHit(OBJECT_DATA& caster, const OBJECT_DATA& target, const CMagicInf* slot, int code, int delayMs,
                int parameter)
{
    if (slot == nullptr)
        return;
    gObjQueueDelayedMessage(&caster, code, target.m_Index, delayMs, slot->m_Skill, parameter);
}

void Announce(OBJECT_DATA& caster, int skill, int target, int flag)
{
    GCMagicAttackSend(&caster, skill, target, flag);
}

bool AddBuff(OBJECT_DATA& target, int buff, int type1, int value1, int type2, int value2, int seconds, int caster,
             int notice)
{
    return gObjAddBuffEffect(&target, buff, type1, value1, type2, value2, seconds, notice, caster);
}

std::vector<OBJECT_DATA*> SeenBy(OBJECT_DATA& caster, int entries, const EntryTest& test)
{
    std::vector<OBJECT_DATA*> out;
    ForEachSeenBy(caster, entries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& candidate) {
        if (test(entry, candidate))
            out.push_back(&candidate);
        return true;
    });
    return out;
}

std::vector<OBJECT_DATA*> AreaCandidates(OBJECT_DATA& caster, int chosen, const EntryTest& test)
{
    return SeenBy(caster, gObjViewportLength(caster), [&](const VIEWPORT_ENTRY& entry, OBJECT_DATA& candidate) {
        return IsTargetRuleA(caster, candidate, entry.type, chosen) && test(entry, candidate);
    });
}

bool InSquare(const OBJECT_DATA& o, int x, int y, int half)
{
    return std::abs(o.X - x) <= half && std::abs(o.Y - y) <= half;
}

int CellDistance(int x1, int y1, int x2, int y2)
{
    return CObjUseSkill::GetPointDistance(x1, y1, x2, y2);
}

bool OnSafeCell(const OBJECT_DATA& o)
{
    // A cell outside the grid reads as a wall, not as safe.
    return IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0;
}

void ClearWalk(OBJECT_DATA& o)
{
    o.PathCount = 0;
    o.PathWalking = 0;
}

void SetDown(OBJECT_DATA& o)
{
    gObjRelocate(o.m_Index, o.X, o.Y);
}

bool IsEventFightMap(int map)
{
    return (map >= 18 && map <= 23) || (map >= 45 && map <= 50) || map == 53 || map == 97;
}

bool IsChaosCastleMap(int map)
{
    return IsChaosCastleMapSet(map);
}

bool DivisorMissing(int divisor, const char* routine, const char* key)
{
    if (divisor != 0)
        return false;
    gLog.LogAddColor(LOG_RED, "[MasterSkill][%s] %s is 0: the skill is refused", routine, key);
    return true;
}

void DurationNotice(const OBJECT_DATA& receiver, int seconds)
{
    if (receiver.Type == OBJ_USER)
        WorldNoticeTextNumber(receiver.m_Index, kDurationText, seconds);
}
} // namespace mls
