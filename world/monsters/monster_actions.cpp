#include "world/monsters/monster_actions.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/monsters/monster_ai_tables.h"
#include "world/monsters/monster_bosses.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_herd.h"
#include "world/monsters/monster_requests.h"
#include "world/objects/map.h"
#include "world/objects/move_checks.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/walk_directions.h"

#include <cstdlib>

namespace
{
constexpr int kFollowerAttribute = 100;
constexpr int kFollowerLeash = 14;
constexpr uint32_t kIllusionSummonWaitMs = 2000;
constexpr int kIllusionClass = 707;

// The target a monster may still fight: present, alive, not moving away, in play and not closing.
bool IsFightableTarget(const OBJECT_DATA* t)
{
    return t != nullptr && t->Live != 0 && t->Teleport == 0 && t->Connected > PLAYER_LOGGED && t->CloseCount <= 0;
}

MonsterHerd* HerdOf(OBJECT_DATA& o)
{
    return o.IsInHerd != 0 ? static_cast<MonsterHerd*>(o.Herd) : nullptr;
}

// Classes that never act on the tick.
bool NeverActs(const OBJECT_DATA& o)
{
    const int cls = o.Class;
    return (InClassRange(cls, 131, 134) && IsBloodCastleMap(o.MapNumber)) ||
           (InClassRange(cls, 460, 462) && o.MapNumber == 58) || cls == 704 || cls == 705;
}

bool StandsStill(int cls)
{
    return InClassRange(cls, 524, 528) || InClassRange(cls, 598, 602) || InClassRange(cls, 627, 631) || cls == 704 ||
           cls == 705 || cls == 708 || cls == 743 || cls == 747;
}

// Step 8 of the tick; false when the tick ends here.
bool DispatchByClass(OBJECT_DATA& o)
{
    const int cls = o.Class;
    if (cls == 689 && gLordSilvester.Attacked != 0)
        gObjTrapAct(&o);
    if (InClassRange(cls, 100, 110) || cls == 523)
    {
        gObjTrapAct(&o);
        return true;
    }
    if (const std::optional<bool> goesOn = gMomentMonsterActByClass.Ask(o))
        return *goesOn;
    if (StandsStill(cls))
        return false;
    gMomentMonsterActs.Raise(o);
    if (MonsterHerd* herd = HerdOf(o))
        herd->MemberTick(&o);
    else
        gObjMonsterBaseAct(&o);
    return true;
}

// A follower too far from its owner is brought next to it.
bool FollowOwner(OBJECT_DATA& o)
{
    if (o.Attribute != kFollowerAttribute)
        return false;
    const OBJECT_DATA* owner = ObjectAt(o.SummonIndex);
    if (owner == nullptr)
        return false;
    if (owner->MapNumber == o.MapNumber && gObjCalDistance(&o, owner) <= kFollowerLeash)
        return false;
    o.MapNumber = owner->MapNumber;
    gObjTeleportOnMap(o.m_Index, owner->X + 1, owner->Y);
    return true;
}

void PlainHit(OBJECT_DATA& o, OBJECT_DATA& t)
{
    GCActionSend(&o, MONSTER_ATTACK_ACTION, o.m_Index, t.m_Index);
    gObjAttack.ResolveAttack(&o, &t, nullptr, 0, 0, 0, 0, 0, 0, 0);
}

// Step 12: the attack of a monster that has monster skills.
void MonsterSkillAttack(OBJECT_DATA& o)
{
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (!IsFightableTarget(t))
    {
        gObjMonsterResetAction(o);
        return;
    }
    if (gMomentBossSkillAttack.Ask(o, *t))
        return;
    const bool useSkill = platform::rand() % 4 != 0 && o.Class != 504 &&
                          (o.Class != 681 || g_EvoMonMng.IsEvolvedMonster(o.m_Index));
    if (useSkill)
        TMonsterSkillManager::UserMonsterSkill(o.m_Index, t->m_Index, 0);
    else
        PlainHit(o, *t);
}

// Step 13: the plain or magic attack of any other monster.
void OrdinaryAttack(OBJECT_DATA& o)
{
    const bool magic = o.AttackType == 50 ||
                       (o.AttackType >= 100 && platform::rand() % 5 == 0 && !InClassRange(o.Class, 533, 539));
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (t == nullptr)
    {
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        return;
    }
    if (t->Connected <= PLAYER_LOGGED || t->CloseCount > 0 || t->Live == 0)
    {
        gObjMonsterResetAction(o);
        return;
    }
    if (t->Teleport != 0)
    {
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        return;
    }
    if (magic)
        gObjMonsterAreaMagicAttack(&o);
    else
        gObjMonsterAttack(&o, t);
    if (MonsterHerd* herd = HerdOf(o))
        herd->AttackHook(&o, t);
}

void IdleTargetSearch(OBJECT_DATA& o)
{
    int found = -1;
    if (IsGuardClass(o.Class))
    {
        GuardSpeak(o);
        found = gObjMonsterFindNearestMurderer(&o);
        if (found >= 0 && gObj[found].Class >= 248)
            found = -1;
    }
    else if (o.Attribute == kFollowerAttribute)
    {
        found = gObjMonsterFindNearestTarget(&o, InClassRange(o.Class, 678, 680) ? OBJ_USER : OBJ_MONSTER);
        if (found >= 0 && gMomentFollowerTargetRefused.Ask(o, found))
            found = -1;
    }
    else
    {
        found = gObjMonsterFindNearestTarget(&o, OBJ_USER);
    }
    if (found >= 0)
    {
        o.TargetNumber = static_cast<int16_t>(found);
        gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 30);
    }
}

void IdleAct(OBJECT_DATA& o)
{
    if (o.Attribute == 0)
        return; // passive
    if ((o.ActionFlags & MONSTER_ACT_ATTACKING) != 0)
    {
        o.TargetNumber = -1;
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        o.ActionDelay = 500;
    }
    const bool rests = platform::rand() % 2 == 0 && o.Attribute != kFollowerAttribute;
    if (rests)
    {
        o.ActionFlags |= MONSTER_ACT_RESTING;
        o.ActionDelay = 500;
    }
    if (o.Class == LORD_SILVESTER_CLASS)
        LordSilvesterIdle(o);
    else
        gMomentMonsterIdleAct.Raise(o);
    if (!rests && o.MoveRange > 0 && !HasAnyBuff(o, {57, 61, 72, 146, 147, 241}))
    {
        const OBJECT_DATA* owner = o.Attribute == kFollowerAttribute ? ObjectAt(o.SummonIndex) : nullptr;
        if (owner != nullptr && owner->Connected == PLAYER_PLAYING && owner->Teleport == 0)
        {
            if (o.Class == 707 && GetTickCount() - o.SpawnTick < kIllusionSummonWaitMs)
                return;
            int x = 0;
            int y = 0;
            if (gObjMonsterPickCellNear(&o, owner->X, owner->Y, x, y) != 0)
            {
                o.ActionFlags |= MONSTER_ACT_MOVING;
                o.MoveTargetX = static_cast<int16_t>(x);
                o.MoveTargetY = static_cast<int16_t>(y);
                o.ActionDelay = 1000;
            }
        }
        else if (o.Attribute != kFollowerAttribute)
        {
            gObjMonsterRoam(&o);
        }
    }
    IdleTargetSearch(o);
}

void ChaseAct(OBJECT_DATA& o)
{
    if (o.Class == LORD_SILVESTER_CLASS)
        LordSilvesterChasing(o);
    if (o.MoodCounter > 0 && --o.MoodCounter == 0)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (t == nullptr || o.PathWalking != 0)
        return;
    if (IsBloodCastleMap(o.MapNumber))
    {
        const int r = platform::rand() % 10;
        const OBJECT_DATA* second = ObjectAt(o.SecondTargetIndex);
        if (r == 3)
            o.SecondTargetIndex = -1;
        else if (r == 1 && second != nullptr && second != t && second->Connected > PLAYER_LOGGED &&
                 second->MapNumber == o.MapNumber)
        {
            o.TargetNumber = static_cast<int16_t>(second->m_Index);
            t = &gObj[second->m_Index];
        }
    }
    if (!IsMapInRange(o.MapNumber))
    {
        gLog.LogAdd("[ERROR] MAX_MAP_RANGE (gObjMonster) == FALSE (%d)", o.MapNumber.Value());
        return;
    }
    const MapClass& map = MapC[o.MapNumber];
    if (gObjCalDistance(&o, t) > gObjMonsterReach(o))
    {
        if (gObjMonsterPickApproachCell(&o) == 0)
        {
            gObjMonsterRoam(&o);
            return;
        }
        gObjMonsterWalkTowardTarget(o, *t);
        return;
    }
    if (map.HasClearLine(o.X, o.Y, t->X, t->Y))
    {
        gObjMonsterFace(o, *t);
        o.ActionDelay = o.AttackSpeed;
        if (IsSafeCell(*t))
        {
            o.TargetNumber = -1;
            gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 30);
        }
        else
        {
            o.ActionFlags |= MONSTER_ACT_ATTACKING;
        }
        return;
    }
    o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
    gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    o.TargetNumber = -1;
    o.ActionDelay = 500;
    gMomentMonsterLosesTarget.Raise(o);
}

void FleeAct(OBJECT_DATA& o)
{
    if (o.MoodCounter > 0 && --o.MoodCounter == 0)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    o.ActionFlags |= MONSTER_ACT_MOVING;
    o.ActionDelay = 800;
    if (const OBJECT_DATA* t = ObjectAt(o.TargetNumber))
    {
        const int dir = MonsterDirectionTo(t->X - o.X, t->Y - o.Y);
        o.MoveTargetX = static_cast<int16_t>(o.MoveTargetX - 3 * DirectionTable[dir].dx);
        o.MoveTargetY = static_cast<int16_t>(o.MoveTargetY - 3 * DirectionTable[dir].dy);
    }
}

} // namespace

void gObjMonsterWaitAct(OBJECT_DATA& o)
{
    if (o.MoodCounter > 0 && --o.MoodCounter == 0)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    o.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING);
    o.ActionDelay = 400;
}

void gObjMonsterWalkTowardTarget(OBJECT_DATA& o, const OBJECT_DATA& target)
{
    if (IsMapInRange(o.MapNumber) && MapC[o.MapNumber].HasClearLine(o.X, o.Y, o.MoveTargetX, o.MoveTargetY))
    {
        o.ActionFlags |= MONSTER_ACT_MOVING;
        o.ActionDelay = 400;
        gObjMonsterFace(o, target);
        return;
    }
    gObjMonsterRoam(&o);
    gObjMonsterSetMood(o, MONSTER_MOOD_WAITING, 10);
}

void gObjMonsterResetAction(OBJECT_DATA& obj)
{
    obj.ActionDelay = 1000;
    obj.TargetNumber = -1;
    obj.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING);
    gObjMonsterSetMood(obj, MONSTER_MOOD_IDLE, 0);
}

int gObjMonsterReach(const OBJECT_DATA& obj)
{
    return obj.AttackRange + (obj.AttackType >= 100 ? 2 : 0);
}

void gObjMonsterActionTick(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    gObjProcessMessages(lpObj);
    if (o.Live == 0 || gObjHasBuffEffect(lpObj, 72))
        return;
    if (o.PauseTicks > 0)
        --o.PauseTicks;
    const uint32_t now = GetTickCount();
    if (static_cast<int64_t>(now - o.MonsterActionTick) < static_cast<int64_t>(o.ActionDelay) + o.ExtraActionDelay)
        return;
    o.MonsterActionTick = now;
    if (NeverActs(o) || gMomentMonsterTickTaken.Ask(o))
        return;
    if (InClassRange(o.Attribute, 51, 58))
    {
        gMomentGateObjectTick.Raise(o);
        return;
    }
    if (rules::IsCastleSiegeServer() && (o.Class == 278 || o.Class == 283 || o.Class == 288))
        return;
    if (!DispatchByClass(o) || FollowOwner(o))
        return;
    if ((o.ActionFlags & MONSTER_ACT_MOVING) != 0)
    {
        gObjMonsterMoveStep(lpObj);
        o.ActionFlags &= ~MONSTER_ACT_MOVING;
        return;
    }
    if ((o.ActionFlags & MONSTER_ACT_ATTACKING) == 0)
        return;
    if (o.Class == 459 && o.Connected == PLAYER_PLAYING)
        return;
    if (o.Class <= 999 && TMonsterSkillManager::CheckMonsterSkill(o.Class))
        MonsterSkillAttack(o);
    else
        OrdinaryAttack(o);
    o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
}

void gObjMonsterBaseAct(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (ObjectAt(o.TargetNumber) == nullptr)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    if (gObjHasBuffEffect(lpObj, 72))
        return;
    switch (gObjMonsterMood(o))
    {
    case MONSTER_MOOD_CHASING:
        ChaseAct(o);
        break;
    case MONSTER_MOOD_FLEEING:
        FleeAct(o);
        break;
    case MONSTER_MOOD_WAITING:
        gObjMonsterWaitAct(o);
        break;
    default:
        IdleAct(o);
        break;
    }
}

void gObjCallSummonToDefend(OBJECT_DATA* lpUser, int attacker)
{
    if (lpUser == nullptr)
        return;
    OBJECT_DATA* summon = ObjectAt(lpUser->SummonIndex);
    if (summon == nullptr || summon->Class != kIllusionClass || ObjectAt(summon->TargetNumber) != nullptr)
        return;
    summon->TargetNumber = static_cast<int16_t>(attacker);
    gObjMonsterSetMood(*summon, MONSTER_MOOD_CHASING, 30);
}
