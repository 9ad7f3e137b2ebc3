// The queued messages of a monster: hits, deaths, push-backs, and the timed effects of skills and events.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/monster_item_drop_by_condition.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_ai_tables.h"
#include "world/monsters/monster_bosses.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_death_message.h"
#include "world/monsters/monster_herd.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/objects/push_back.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/wire/client/combat_senders.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_use.h"

namespace
{
constexpr int kSelfHealSkill = 218;
constexpr int kSelfHealShownSkill = 59;
constexpr int kBuffPoison = 55;
constexpr int kBuffShock = 146;
constexpr int kBuffRevived = 230;

bool IsSummoned(const OBJECT_DATA& o)
{
    return o.Type == OBJ_MONSTER && o.SummonIndex >= 0;
}

void Attacked(OBJECT_DATA& o, int sender)
{
    OBJECT_DATA* s = ObjectAt(sender);
    if (o.Attribute == 0 || s == nullptr || s->Live == 0 || s->STATE != OBJ_STATE_PRESENT)
        return;
    const int mood = gObjMonsterMood(o);
    if (mood == MONSTER_MOOD_IDLE || mood == MONSTER_MOOD_CHASING)
        gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 10);
    if (InClassRange(o.Class, 504, 511) && o.Life <= o.MaxLife * 30 / 100 && !gObjHasBuffEffect(&o, 81))
    {
        CMagicInf heal;
        heal.m_Skill = kSelfHealSkill;
        CObjUseSkill::DispatchSkill(o.m_Index, o.m_Index, &heal, 0);
        GCMonsterSkillSend(&o, &o, kSelfHealShownSkill);
        o.ActionFlags &= MONSTER_ACT_RESTING;
        o.ActionDelay = 1000;
    }
    if (InClassRange(o.Class, 504, 521))
        gMomentMonsterGroupAttacked.Raise(o, sender);
    if (!IsMapInRange(o.MapNumber))
    {
        gLog.LogAdd("[ERROR] map is out of range %s %d", "gObjMonster.cpp", 1352);
        return;
    }
    const MapClass& map = MapC[o.MapNumber];
    const int reach = gObjMonsterReach(o);
    const OBJECT_DATA* current = ObjectAt(o.TargetNumber);
    const bool busy = (o.ActionFlags & MONSTER_ACT_ATTACKING) != 0 || o.PathWalking != 0;
    if (busy)
    {
        const bool switches = platform::rand() % 2 == 1 && o.PathWalking == 0 && current != nullptr &&
                              (gObjCalDistance(&o, s) <= reach || map.HasClearLine(o.X, o.Y, current->X, current->Y));
        if (switches)
        {
            o.ActionFlags |= MONSTER_ACT_ATTACKING;
            o.TargetNumber = static_cast<int16_t>(sender);
        }
        else if (o.Life < static_cast<int>(o.MaxLife) / 2 && o.Attribute != 2)
        {
            gObjMonsterSetMood(o, MONSTER_MOOD_FLEEING, 2);
        }
    }
    else if (gObjCalDistance(&o, s) > reach)
    {
        if (InClassRange(o.MapNumber, 69, 72) && InClassRange(o.Class, 504, 521))
            gMomentMonsterGroupAttacked.Raise(o, sender);
        else if (map.HasClearLine(o.X, o.Y, s->X, s->Y) && !IsSafeCell(*s) && current == nullptr)
            o.TargetNumber = static_cast<int16_t>(sender);
    }
    else
    {
        const bool mayTake = o.SummonIndex < 0 || s->Type == OBJ_MONSTER;
        if (mayTake && (IsSummoned(*s) || platform::rand() % 10 != 0))
            o.TargetNumber = static_cast<int16_t>(sender);
    }
    if (o.IsInHerd != 0 && o.Herd != nullptr && o.TargetNumber == sender)
        static_cast<MonsterHerd*>(o.Herd)->OnMemberHit(&o, sender);
}

// The death message, after the death code (gObjLifeCheck) marked the monster dead. The quest item of the
// kill is the drop control's to give (it needs the result), so only the kill counts run here.
void Died(OBJECT_DATA& o, int killer)
{
    MonsterDeathMessage message{o, killer};
    gMomentMonsterDeathMessage.Raise(message);
    const int owner = IsSummoned(o) ? o.SummonIndex : -1;
    g_ItemDropControl.DropOnMonsterDeath(o.m_Index, killer);
    // The drop may have removed the monster (the chaos castles): its slot is free and is left alone.
    if (o.Connected > PLAYER_EMPTY)
        o.ActionDelay = 500;
    if (owner >= 0)
        gObjRemoveSummonedMonster(owner);
    // A released siege object goes last, so that every step above saw it in the world.
    if (message.deleteLast)
        gObjDel(o.m_Index);
}

void PushBack(OBJECT_DATA& o, OBJECT_DATA* s)
{
    if (s == nullptr || s->Live == 0 || IsBloodCastleMap(o.MapNumber))
        return;
    if (s->Class == 131 && InClassRange(o.Class, 132, 134))
        return;
    gObjPushBack(&o, s);
}

void Poison(OBJECT_DATA& o, OBJECT_DATA* s, int seconds)
{
    if (s == nullptr || gObjHasBuffEffect(s, kBuffPoison))
        return;
    const int resistance = s->Resistance[1];
    if (resistance == 255 || platform::rand() % (resistance + 1) != 0)
        return;
    gObjAddBuffEffect(s, kBuffPoison, 19, 3, 0, 0, seconds, 0, o.m_Index);
}

void Shock(OBJECT_DATA& o, OBJECT_DATA* s, int seconds)
{
    if (s == nullptr || gObjHasBuffEffect(s, kBuffShock) || gObjRollResistance(s, 2) != 0)
        return;
    gObjAddBuffEffect(s, kBuffShock, 89, 3, 0, 0, seconds, 0, o.m_Index);
}
} // namespace

void gObjMonsterKillCounts(MonsterDeathMessage& message)
{
    OBJECT_DATA& o = message.monster;
    const int killer = message.killer;
    OBJECT_DATA* k = ObjectAt(killer);
    if (InClassRange(o.Class, 409, 412))
    {
        gMomentQuestMonsterKilled.Raise(o, killer);
    }
    if (k != nullptr && k->Type == OBJ_USER)
        gMomentKillCounted.Raise(*k, o);
    g_MonsterItemDropByCondition.DropOnDeath(&o);
}

void gObjLordSilvesterDeathMessage(MonsterDeathMessage& message)
{
    const OBJECT_DATA& o = message.monster;
    if (o.Class == LORD_SILVESTER_CLASS)
        LordSilvesterDied();
    else if (InClassRange(o.Class, 678, 680))
        gLog.LogAdd("[LORDSILVESTER]Kill %s INDEX:%d, X(%d)/Y(%d)", o.Name, o.m_Index, o.X.Value(), o.Y.Value());
}

void gObjMonsterStrikeMessage(OBJECT_DATA& o, int code, OBJECT_DATA* s, int parameter)
{
    if (s == nullptr)
        return;
    if (code == MONSTER_MSG_PLAIN_HIT)
        gObjAttack.ResolveAttack(&o, s, nullptr, 0, 0, 0, 0, 0, 0, 0);
    else if (code == MONSTER_MSG_PUSH_SENDER)
        gObjPushBackDistance(s, &o, parameter);
    else if (code == MONSTER_MSG_LIFE_STRIKE)
        gObjAttack.ResolveAttack(&o, s, nullptr, 0, 0, static_cast<int>(s->MaxLife * 20 / 100), 0, 0, 0, 0);
}

void gObjMonsterMessageProc(OBJECT_DATA* lpObj, int code, int sender, int parameter)
{
    if (lpObj == nullptr || lpObj->PauseTicks > 0)
        return;
    OBJECT_DATA& o = *lpObj;
    OBJECT_DATA* s = ObjectAt(sender);
    switch (code)
    {
    case MONSTER_MSG_ATTACKED:
        Attacked(o, sender);
        break;
    case MONSTER_MSG_DIED:
        Died(o, sender);
        break;
    case MONSTER_MSG_PUSH_BACK:
        PushBack(o, s);
        break;
    case MONSTER_MSG_FORGET:
        o.TargetNumber = -1;
        o.SecondTargetIndex = -1;
        o.ActionFlags &= MONSTER_ACT_RESTING;
        o.ActionDelay = 1000;
        break;
    case MONSTER_MSG_WAIT:
        gObjMonsterSetMood(o, MONSTER_MOOD_WAITING, 1);
        break;
    case MONSTER_MSG_LEAVE:
        gObjRemoveNow(o.m_Index);
        break;
    case MONSTER_MSG_PUSH_BACK_2:
    case MONSTER_MSG_PUSH_BACK_3:
        if (s != nullptr && s->Live != 0)
            gObjPushBackDistance(&o, s, code == MONSTER_MSG_PUSH_BACK_2 ? 2 : 3);
        break;
    case MONSTER_MSG_SKILL_HIT:
        if (s != nullptr && (o.Class == 533 || o.Live != 0))
            gObjAttack.ResolveAttack(&o, s, gObjFindMagic(&o, parameter), 0, 1, 0, 0, 0, 0, 0);
        break;
    case MONSTER_MSG_PLAIN_HIT:
    case MONSTER_MSG_PUSH_SENDER:
    case MONSTER_MSG_LIFE_STRIKE:
        gObjMonsterStrikeMessage(o, code, s, parameter);
        break;
    case MONSTER_MSG_POISON:
        Poison(o, s, parameter);
        break;
    case MONSTER_MSG_SHOCK:
        Shock(o, s, parameter);
        break;
    case MONSTER_MSG_AWAKEN_BUFF:
        if (o.Live != 0 && (o.Class == 704 || o.Class == 705))
            gObjAddBuffEffect(&o, o.Class == 704 ? 227 : 228, 0, 0, 0, 0, -10, 0, -1);
        break;
    case MONSTER_MSG_REVIVE:
        o.Live = 1;
        o.STATE = OBJ_STATE_CREATED;
        gObjAddBuffEffect(&o, kBuffRevived, 0, 0, 0, 0, 5, 0, -1);
        break;
    case MONSTER_MSG_HIDE:
        o.Live = 0;
        o.STATE = OBJ_STATE_EVENT_HELD;
        gObjRemoveFromOthersViewports(&o);
        break;
    case MONSTER_MSG_SHOW_SKILL:
        GCMonsterSkillSend(&o, &o, parameter);
        break;
    case MONSTER_MSG_SKILL_UNIT:
        TMonsterSkillManager::UserMonsterSkill(o.m_Index, o.m_Index, 32);
        gObjAddBuffEffect(&o, 229, 0, 0, 0, 0, -10, 0, -1);
        break;
    default:
        gMomentMonsterEventMessage.Raise(o, code, sender, parameter);
        break;
    }
}
