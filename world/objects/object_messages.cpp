#include "world/objects/object_messages.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/objects/battle_ground.h"
#include "world/objects/death_penalty.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/player_services.h"
#include "world/objects/push_back.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/social/guild_record.h"

#include <algorithm>

namespace
{
constexpr const char* kSource = "user";
constexpr uint8_t kCurrentValues = 0xFF;

// The slot of an object record of the table, or -1.
int SlotOf(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || gObj == nullptr)
        return -1;
    const std::ptrdiff_t slot = lpObj - gObj;
    return slot >= 0 && slot < ObjectTableCount() ? static_cast<int>(slot) : -1;
}

OBJECT_MESSAGE* QueueOf(const OBJECT_DATA* lpObj)
{
    const int slot = SlotOf(lpObj);
    return slot < 0 || gObjMessages == nullptr ? nullptr : gObjMessages[slot];
}

OBJECT_MESSAGE* DelayedQueueOf(const OBJECT_DATA* lpObj)
{
    const int slot = SlotOf(lpObj);
    return slot < 0 || gObjDelayedMessages == nullptr ? nullptr : gObjDelayedMessages[slot];
}

uint64_t DueAfter(int delay)
{
    const int64_t due = static_cast<int64_t>(GetTickCount64()) + delay;
    return due < 0 ? 0 : static_cast<uint64_t>(due);
}

bool IsPushBack(int code)
{
    return code == 2 || code == 6 || code == 7;
}

bool IsCoreMagriffiMessage(const OBJECT_DATA& obj, int code)
{
    return obj.Class >= 716 && obj.Class <= 718 && (code == 67 || code == 68);
}

void Store(OBJECT_MESSAGE& entry, int code, int sender, uint64_t due, int subCode)
{
    entry.Code = code;
    entry.Sender = sender;
    entry.Due = due;
    entry.SubCode = subCode;
}

double FullLife(const OBJECT_DATA& o)
{
    return o.MaxLife + o.AddLife;
}

void SendLifeAndShield(const OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), kCurrentValues, 0, o.Shield);
}
} // namespace

void gObjQueueMessage(OBJECT_DATA* lpObj, int code, int sender, int delay, int subCode)
{
    OBJECT_MESSAGE* queue = QueueOf(lpObj);
    if (queue == nullptr)
        return;
    int stored = -1;
    for (int i = 0; i < MAX_OBJECT_MESSAGE && stored < 0; ++i)
    {
        if (queue[i].Code < 0)
        {
            Store(queue[i], code, sender, DueAfter(delay), subCode);
            stored = i;
        }
    }
    for (int i = 0; i < MAX_OBJECT_MESSAGE && stored < 0; ++i)
    {
        if (IsPushBack(queue[i].Code))
        {
            Store(queue[i], code, sender, GetTickCount64(), subCode);
            stored = i;
        }
    }
    if (stored < 0 && lpObj->Type == OBJ_MONSTER)
    {
        if (IsCoreMagriffiMessage(*lpObj, code))
        {
            for (int i = 0; i < MAX_OBJECT_MESSAGE && stored < 0; ++i)
            {
                if (queue[i].Code != 1)
                {
                    Store(queue[i], code, sender, GetTickCount64(), subCode);
                    stored = i;
                }
            }
        }
        else if (code == 1)
        {
            stored = MAX_OBJECT_MESSAGE - 1;
            Store(queue[stored], code, sender, GetTickCount64(), subCode);
        }
    }
    if (stored >= 0 && lpObj->Type == OBJ_MONSTER && IsCoreMagriffiMessage(*lpObj, code))
        gLog.LogAdd("[COREMAGRIFFI][MSG_IN] (%d)(%d)(%d: %d)", SlotOf(lpObj), lpObj->Class, stored, code);
}

void gObjQueueDelayedMessage(OBJECT_DATA* lpObj, int code, int other, int delay, int subCode, int parameter)
{
    OBJECT_MESSAGE* queue = DelayedQueueOf(lpObj);
    if (queue == nullptr)
        return;
    for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
    {
        if (queue[i].Code < 0)
        {
            Store(queue[i], code, other, DueAfter(delay), subCode);
            queue[i].Parameter = parameter;
            lpObj->DelayedQueueFullLogged = 0;
            return;
        }
    }
    // A full queue loses the hit; say so once until the queue has room again.
    if (lpObj->DelayedQueueFullLogged == 0)
    {
        lpObj->DelayedQueueFullLogged = 1;
        gLog.LogAddColor(LOG_RED, "[ObjectMessage] delayed queue full (%d)(%s) code %d dropped", SlotOf(lpObj),
                         lpObj->Name, code);
    }
}

void gObjSetDeathMessage(OBJECT_DATA* lpObj, int sender, int entry)
{
    OBJECT_MESSAGE* queue = QueueOf(lpObj);
    if (queue == nullptr || entry < 0 || entry >= MAX_OBJECT_MESSAGE)
        return;
    Store(queue[entry], 1, sender, GetTickCount64(), 0);
}

void gObjQueueKillMessage(OBJECT_DATA* lpObj, int sender)
{
    OBJECT_MESSAGE* queue = QueueOf(lpObj);
    if (queue == nullptr)
        return;
    for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
    {
        if (queue[i].Code < 0)
        {
            Store(queue[i], 3, sender, GetTickCount64(), 0);
            return;
        }
    }
    for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
    {
        if (IsPushBack(queue[i].Code))
        {
            Store(queue[i], 3, sender, GetTickCount64(), 0);
            return;
        }
    }
}

void gObjClearMessages(OBJECT_DATA* lpObj)
{
    if (OBJECT_MESSAGE* queue = QueueOf(lpObj))
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            queue[i].Code = -1;
    if (OBJECT_MESSAGE* queue = DelayedQueueOf(lpObj))
        for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
            queue[i].Code = -1;
}

void gObjProcessMessages(OBJECT_DATA* lpObj)
{
    OBJECT_MESSAGE* queue = QueueOf(lpObj);
    if (queue == nullptr)
        return;
    for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
    {
        if (queue[i].Code < 0)
            continue;
        if (!(queue[i].Due < GetTickCount64()))
            continue;
        const int code = queue[i].Code;
        const int sender = queue[i].Sender;
        const int subCode = queue[i].SubCode;
        if (IsCoreMagriffiMessage(*lpObj, code))
            gLog.LogAdd("[COREMAGRIFFI][MSG_PROC] (%d)(%d)(%d: %d)", SlotOf(lpObj), lpObj->Class, i, code);
        if (lpObj->Type == OBJ_MONSTER || lpObj->Type == OBJ_NPC)
            gMomentMonsterMessage.Raise(*lpObj, code, sender, subCode);
        else
            gObjUserMessageProc(lpObj, code, sender, subCode);
        queue[i].Code = -1;
    }
}

void gObjProcessDelayedMessages(OBJECT_DATA* lpObj)
{
    OBJECT_MESSAGE* queue = DelayedQueueOf(lpObj);
    if (queue == nullptr)
        return;
    for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
    {
        if (queue[i].Code < 0 || !(queue[i].Due < GetTickCount64()))
            continue;
        const OBJECT_MESSAGE message = queue[i];
        gObjDelayedMessageProc(lpObj, message.Code, message.Sender, message.SubCode, message.Parameter);
        queue[i].Code = -1;
    }
}

void gObjUserMessageProc(OBJECT_DATA* lpObj, int code, int sender, int subCode)
{
    if (lpObj == nullptr)
    {
        gLog.LogAdd("error : %s %d", kSource, 6586);
        return;
    }
    if (!gObjIndexInRange(sender))
    {
        gLog.LogAdd("error : %s %d", kSource, 6592);
        return;
    }
    OBJECT_DATA& o = *lpObj;
    switch (code)
    {
    case 2:
        gObjPushBack(lpObj, &gObj[sender]);
        break;
    case 3:
        gObjKillRecovery(lpObj, &gObj[sender]);
        break;
    case 4:
        if (o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.lpUserData != nullptr &&
            o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->TargetGuild != nullptr)
            gObjResetGuildWarPair(o.lpUserData->lpGuild, o.lpUserData->lpGuild->TargetGuild);
        break;
    case 5:
        if (o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.lpUserData != nullptr &&
            o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->WarState != 0 &&
            o.lpUserData->lpGuild->WarType == 1 && BattleSoccerGround() != nullptr)
            BattleSoccerGround()->BallTouched = 1;
        break;
    case 10:
        if (o.DamageReflect != 0)
            gMomentAttackDue.Raise(lpObj, &gObj[sender], nullptr, 0, 0, subCode, 0, 0, 1, 0);
        break;
    case 12:
        gMomentAttackDue.Raise(lpObj, &gObj[sender], nullptr, 0, 0, subCode, 0, 0, 0, 0);
        break;
    case 13:
        o.Life = FullLife(o);
        SendLifeAndShield(o);
        break;
    case 14:
        o.Mana = o.MaxMana + o.AddMana;
        GCManaSend(o.m_Index, static_cast<int>(o.Mana), kCurrentValues, 0, o.BP);
        break;
    case 15:
        o.Shield = o.MaxShield + o.AddShield;
        SendLifeAndShield(o);
        break;
    case 16:
        o.Life = std::min(o.Life + subCode, FullLife(o));
        SendLifeAndShield(o);
        break;
    case 54:
        // The splash deals its damage once: the skill-216 repeat of code 58 is not added to it.
        if (o.Live != 0)
            gMomentAttackDue.Raise(lpObj, &gObj[sender], gMagicDamage.GetDefaultSkillEntry(79), 1, 0, subCode, 0, 0,
                                     0, 0);
        break;
    case 58:
        if (o.Live != 0)
            gMomentAttackDue.Raise(lpObj, &gObj[sender], gMagicDamage.GetDefaultSkillEntry(216), 1, 0, subCode, 0, 0,
                                     0, 0);
        break;
    case 59:
        if (o.Live != 0)
        {
            CMagicInf* skill = gObjFindMagic(lpObj, 225);
            if (skill != nullptr)
                gMomentSkillPulseDue.Raise(o.m_Index, skill, subCode & 0xFF, (subCode >> 8) & 0xFF, sender,
                                           ((subCode >> 16) & 0xFF) + 1);
        }
        break;
    case 65:
        if (o.Live != 0)
        {
            CMagicInf* skill = gObjFindMagic(lpObj, 339);
            if (skill != nullptr)
                gMomentAreaRepeatDue.Raise(o.m_Index, skill, 0, 0, sender, subCode + 1);
        }
        break;
    case 1000:
        gObjSendBillingNotice(lpObj);
        break;
    case 1001:
        gObjMapServerJoinSend(lpObj);
        break;
    default:
        break;
    }
}

void gObjDelayedMessageProc(OBJECT_DATA* lpObj, int code, int other, int subCode, int parameter)
{
    if (lpObj == nullptr)
        return;
    if (!gObjIndexInRange(other))
    {
        gLog.LogAdd("error : %s %d", kSource, 6720);
        return;
    }
    OBJECT_DATA& o = *lpObj;
    switch (code)
    {
    case 50:
    {
        CMagicInf* skill = o.Live != 0 ? gObjFindMagic(lpObj, subCode) : nullptr;
        if (skill == nullptr)
            break;
        if (subCode == 274)
            gMomentBarrageStrikeDue.Raise(o.m_Index, skill, other);
        else if (subCode == 692 || subCode == 694 || subCode == 695)
            gMomentMasterBarrageStrikeDue.Raise(o.m_Index, skill, other);
        else if (subCode >= 696 && subCode <= 698)
            gMomentAttackDue.Raise(lpObj, &gObj[other], skill, 1, 0, 0, 0, 0, 0, 0);
        else if (subCode == 279)
            gMomentAttackDue.Raise(lpObj, &gObj[other], skill, 1, 1, 0, parameter, 0, 0, 0);
        else
            gMomentAttackDue.Raise(lpObj, &gObj[other], skill, 0, 1, 0, parameter, 0, 0, 0);
        break;
    }
    case 51:
        if (o.lpUserData == nullptr || o.lpUserData->IsBot == 0)
        {
            gMomentRavenStrikeDue.Raise(lpObj, &gObj[other], subCode, parameter);
        }
        break;
    case 53:
    case 60:
        if (o.Live != 0)
        {
            CMagicInf* skill = gObjFindMagic(lpObj, subCode);
            if (skill != nullptr)
                gMomentAttackDue.Raise(lpObj, &gObj[other], skill, 1, 1, 0, code == 60 ? parameter : 0, 0, 0, 0);
        }
        break;
    case 61:
    {
        CMagicInf* skill = gObjFindMagic(lpObj, subCode);
        if (skill == nullptr)
            break;
        if (subCode == 263)
            gMomentMonkBarrageStrikeDue.Raise(o.m_Index, skill, parameter);
        else if (subCode == 559 || subCode == 563)
            gMomentMasterMonkBarrageStrikeDue.Raise(o.m_Index, skill, parameter);
        break;
    }
    case 63:
        gMomentHelperOptionDue.Raise(o.m_Index, other, subCode, parameter);
        break;
    default:
        break;
    }
}
