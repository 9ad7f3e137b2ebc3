// A monster's attack: the request its class sends on its target, and the area skill of the magic
// attackers.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_bosses.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/objects/magic_slots.h"
#include "world/objects/object_queries.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
enum class AttackKind
{
    HalfSlotZero,     // a skill of slot 0 one time in two, else a plain attack
    KalimaBoss,       // slot 1-6, Kundun's low-life extra for 1 and 2, then the area skill
    SlotOneOrTwo,
    HalfSlotOne,      // slot 1 one time in two, else a plain attack
    SlotOne,
    DurationAtTarget, // a duration skill of slot 0 at the target's cell
    Medusa,
    ByAttackType,     // slot 0 for an AttackType of 1-99, else a plain attack
};

using ClassRange = std::pair<int, int>;

struct AttackRow
{
    AttackKind kind;
    std::vector<ClassRange> classes;
};

const std::array<AttackRow, 7> kAttackRows = {{
    {AttackKind::HalfSlotZero, {{144, 144}, {174, 174}, {182, 182}, {190, 190}, {260, 260}, {268, 268}, {334, 334}}},
    {AttackKind::KalimaBoss, {{161, 161}, {181, 181}, {189, 189}, {197, 197}, {267, 267}, {275, 275}, {657, 657}}},
    {AttackKind::SlotOneOrTwo,
     {{149, 149}, {179, 179}, {187, 187}, {195, 195}, {265, 265}, {273, 273}, {335, 335}, {89, 89}, {95, 95},
      {112, 112}, {118, 118}, {124, 124}, {130, 130}, {143, 143}, {433, 433}}},
    {AttackKind::HalfSlotOne,
     {{145, 148}, {160, 160}, {175, 178}, {180, 180}, {183, 186}, {188, 188}, {191, 194}, {196, 196}, {261, 264},
      {266, 266}, {269, 272}, {274, 274}, {332, 333}, {336, 337}}},
    {AttackKind::SlotOne,
     {{163, 163}, {165, 165}, {167, 167}, {169, 169}, {171, 171}, {173, 173}, {427, 427}, {66, 66}, {73, 73},
      {77, 77}}},
    {AttackKind::DurationAtTarget, {{533, 539}}},
    {AttackKind::Medusa, {{MEDUSA_CLASS, MEDUSA_CLASS}}},
}};

// Classes whose area skill resolves its hits at once, and those that reach users at any distance.
constexpr int kAreaHitsAtOnce[] = {161, 181, 189, 197, 267, 275, 657};
constexpr int kAreaAnyDistance[] = {77, 275, 657};
constexpr int kAreaReach = 5;
constexpr int kMedusaDirection = 31;

AttackKind KindOf(int monsterClass)
{
    for (const AttackRow& row : kAttackRows)
        for (const ClassRange& r : row.classes)
            if (monsterClass >= r.first && monsterClass <= r.second)
                return row.kind;
    return AttackKind::ByAttackType;
}

bool OneInTwo()
{
    return platform::rand() % 2 == 1;
}

// The skill of the AttackType (slot 0) for a type of 1-99, else a plain attack.
void ByAttackType(OBJECT_DATA& o, int target)
{
    if (o.AttackType >= 1 && o.AttackType <= 99)
        MonsterSkillRequest(o, target, 0);
    else
        MonsterPlainAttackRequest(o, target);
}

template <size_t N>
bool OneOf(const int (&list)[N], int value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}
} // namespace

void gObjMonsterAttack(OBJECT_DATA* lpObj, OBJECT_DATA* lpTarget)
{
    if (lpObj == nullptr || lpTarget == nullptr || lpObj->PauseTicks > 0)
        return;
    OBJECT_DATA& o = *lpObj;
    const int target = lpTarget->m_Index;
    switch (KindOf(o.Class))
    {
    case AttackKind::HalfSlotZero:
        if (OneInTwo())
            MonsterSkillRequest(o, target, 0);
        else
            MonsterPlainAttackRequest(o, target);
        break;
    case AttackKind::KalimaBoss: {
        const int slot = 1 + platform::rand() % 6;
        MonsterSkillRequest(o, target, slot);
        if (slot == 1 || slot == 2)
            gObjKundunLowLifeSkill(lpObj);
        gObjMonsterAreaMagicAttack(lpObj);
        break;
    }
    case AttackKind::SlotOneOrTwo:
        MonsterSkillRequest(o, target, platform::rand() % 2 + 1);
        break;
    case AttackKind::HalfSlotOne:
        if (OneInTwo())
            MonsterSkillRequest(o, target, 1);
        else
            MonsterPlainAttackRequest(o, target);
        break;
    case AttackKind::SlotOne:
        MonsterSkillRequest(o, target, 1);
        break;
    case AttackKind::DurationAtTarget:
        MonsterDurationRequest(o, lpTarget->X, lpTarget->Y, 0, o.Dir, target);
        break;
    case AttackKind::Medusa: {
        const int variant = MedusaPickSkill(lpObj);
        if (variant == 1)
            MonsterSkillRequest(o, target, variant);
        else
            MonsterDurationRequest(o, lpTarget->X, lpTarget->Y, variant, kMedusaDirection, target);
        break;
    }
    case AttackKind::ByAttackType:
        ByAttackType(o, target);
        break;
    }
}

void gObjMonsterAreaMagicAttack(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    MonsterDurationRequest(o, o.X, o.Y, 0, o.Dir, o.TargetNumber);
    const bool anyDistance = OneOf(kAreaAnyDistance, o.Class);
    std::vector<int> users;
    ForEachSeen(o, [&](const VIEWPORT_ENTRY& e, OBJECT_DATA& u) {
        if (e.type == OBJ_USER && u.Type == OBJ_USER && (anyDistance || gObjCalDistance(&o, &u) <= kAreaReach))
            users.push_back(u.m_Index);
    });
    if (users.empty())
        return;
    if (!OneOf(kAreaHitsAtOnce, o.Class))
    {
        MonsterMultiSkillRequest(o, 0, users);
        return;
    }
    CMagicInf* skill = gObjGetMagicSlot(lpObj, 0);
    if (skill == nullptr)
    {
        gLog.LogAdd("error-L3 %s %d", __FILE__, __LINE__);
        return;
    }
    for (int index : users)
        gObjAttack.ResolveAttack(lpObj, &gObj[index], skill, 0, 0, 0, 0, 0, 0, 0);
}
