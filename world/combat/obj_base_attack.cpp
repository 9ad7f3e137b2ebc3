#include "world/combat/obj_base_attack.h"

#include "common/log.h"
#include "world/combat/attack_common.h"
#include "world/data/world_state.h"
#include "world/data/moments.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/items/item.h"
#include "world/objects/attack_checks.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/push_back.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <initializer_list>

using namespace attack;

namespace
{
constexpr int kPushBackMessage = 2;
constexpr int kPushBackDelayMs = 150;
constexpr int kNearbyPartyDistance = 10;
constexpr int kPartySlots = 5;

bool IsBow(int code)
{
    return code >= 2048 && code <= 2079; // category 4, indexes 0-31
}
bool IsWearingArrows(int code)
{
    return code == 2055 || code == 2063;
}
bool IsEndlessArrows(int code)
{
    return code >= 2080 && code <= 2083;
}

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The resistance roll of an element: 255 resists always, 0 never, r otherwise unless a draw of r + 1 is 0.
bool ResistsElement(const OBJECT_DATA& target, int element)
{
    const int r = target.Resistance[element];
    if (r == 255)
        return true;
    if (r == 0)
        return false;
    return RandomBelow(r + 1) != 0;
}

void QueuePushBack(OBJECT_DATA& target, const OBJECT_DATA& attacker)
{
    gObjQueueMessage(&target, kPushBackMessage, attacker.m_Index, kPushBackDelayMs, 0);
}

// Buff 55 (effect 19, value 3) for the ice skills; 1 when it was given.
int GiveFreeze(OBJECT_DATA& attacker, OBJECT_DATA& target, int seconds)
{
    constexpr int kBuff = 55;
    if (HasBuff(target, kBuff) || ResistsElement(target, 5))
        return 0;
    target.LastAttacker = &attacker;
    return gObjAddBuffEffect(&target, kBuff, 19, 3, 0, 0, seconds, 0, -1) ? 1 : 0;
}

// The chance of skill 512's second push: its master value at the attacker's level of the skill.
float SecondPushChance(OBJECT_DATA& attacker)
{
    constexpr int kSkill = 512;
    const CMagicInf* slot = gObjFindMagic(&attacker, kSkill);
    if (slot == nullptr || slot->m_Level < 1 || slot->m_Level > gMasterLevelSkillTreeSystem.MaxSkillLevel)
        return 0.0f;
    const int kind = gMagicDamage.GetSkillDamage(kSkill);
    if (kind > 800)
        return 0.0f;
    return gMasterLevelSkillTreeSystem.GetMasterSkillValue(kind, slot->m_Level);
}
}

int CObjBaseAttack::ConsumeArrow(OBJECT_DATA* attacker)
{
    if (attacker == nullptr || !IsUser(*attacker) || attacker->Class != 2)
        return 1;
    OBJECT_DATA& a = *attacker;
    if (!IsBow(Item(a, kPositionRightHand).m_Code))
        return 1;
    bool usedUp = true;
    if (a.AutoAttackOn == 1)
        usedUp = gMomentSelfPlayArrowsWear.Ask(false).has_value();
    else if (a.OffLevel == 1)
        usedUp = gMomentSelfPlayArrowsWear.Ask(true).has_value();

    CItem& ammunition = Item(a, kPositionLeftHand);
    const int code = ammunition.m_Code;
    if (!usedUp)
        return IsWearingArrows(code) || IsEndlessArrows(code) ? 1 : 0;
    if (IsEndlessArrows(code))
        return 1;
    if (!IsWearingArrows(code) || ammunition.m_Durability < 1.0f)
        return 0;
    ammunition.m_Durability -= 1.0f;
    GCItemDurabilityChangeSend(a.m_Index, kPositionLeftHand, static_cast<uint8_t>(ammunition.m_Durability), 0);
    if (ammunition.m_Durability < 1.0f)
    {
        ammunition.Clear();
        GCInventoryItemDeleteSend(a.m_Index, kPositionLeftHand, 0);
    }
    return 1;
}

int CObjBaseAttack::CheckAttackArea(OBJECT_DATA* attacker, OBJECT_DATA* target)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    if (t.MapNumber == gWorldState.lastManStanding.MapNumber)
        return 1;
    if ((IsUser(t) || t.SummonIndex >= 0) && IsSafeCell(t.MapNumber, t.X, t.Y))
        return 0;
    if (IsUser(a))
    {
        const int reason = gObjValidateAttackPosition(a.m_Index, t.m_Index);
        if (reason != 0)
        {
            gLog.LogAdd("[%s][%s] Try Attack In Not Attack Area (%s,%d,%d) errortype = %d", a.AccountID, a.Name,
                        gLanguage.GetMapName(a.MapNumber.Value()), a.X.Value(), a.Y.Value(), reason);
            return gIsIgnorePacketHackDetect != 0 ? 0 : 1;
        }
    }
    return 1;
}

int CObjBaseAttack::ApplySkillEffect(OBJECT_DATA* attacker, OBJECT_DATA* target, int skill)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    if (rules::IsCastleSiegeServer() && !IsUser(t) &&
        ((t.Class >= 204 && t.Class <= 209) || (t.Class >= 215 && t.Class <= 219) ||
         In(t.Class, {277, 278, 283, 288})))
        return 0;
    if (IsUser(t))
    {
        constexpr int kGuardBuff = 133;
        if (HasBuff(t, 134) || HasBuff(t, 165))
            return 0;
        const float chance = t.MasterEffects.Buff133Chance;
        if (chance > 0.0f && !(chance < static_cast<float>(RandomBelow(100))) && !HasBuff(t, kGuardBuff))
        {
            GCMagicAttackSend(&t, 323, t.m_Index, 1);
            gObjAddBuffEffect(&t, kGuardBuff, 0, 0, 0, 0, 5, 0, a.m_Index);
        }
    }
    if (skill == 62 || skill == 512 || skill == 516)
    {
        gObjPushBackDistance(&t, &a, 3);
        if (skill == 512)
        {
            if (SecondPushChance(a) > static_cast<float>(RandomBelow(100)))
                gObjPushBack(&t, &a);
            return 1;
        }
    }
    if (skill == 275)
    {
        gObjPushBackDistance(&t, &a, 3);
        return 1;
    }
    if ((skill >= 19 && skill <= 23) || skill == 270 || (skill >= 326 && skill <= 329) || skill == 479)
        QueuePushBack(t, a);

    switch (skill)
    {
    case 3:
    case 379:
    case 480:
        if (ResistsElement(t, 4))
            return 0;
        QueuePushBack(t, a);
        return 1;
    case 1:
    case 384:
        return GiveFreeze(a, t, 20);
    case 38:
    case 387:
        return GiveFreeze(a, t, 10);
    case 7:
    case 39:
    case 389:
    case 391:
    case 393:
    case 489:
    case 491:
        if (HasBuff(t, 56) || gObjRollResistance(&t, 2) != 0)
            return 0;
        if (!gObjAddBuffEffect(&t, 56, 20, 0, 0, 0, 10, 0, -1))
            return 0;
        t.LastAttacker = &a;
        t.ExtraActionDelay = 800;
        t.DelayLevel = 1;
        return 1;
    case 51:
    case 424:
        if (HasBuff(t, 57) || gObjRollResistance(&t, 2) != 0)
            return 0;
        if (!gObjAddBuffEffect(&t, 57, 0, 0, 0, 0, 7, 0, -1))
            return 0;
        t.PathCount = 0;
        t.PathWalking = 0;
        gObjRelocate(t.m_Index, t.X, t.Y);
        return 1;
    default:
        return 1;
    }
}

int CObjBaseAttack::CountNearbyPartyMembers(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->PartyNumber < 0)
        return 0;
    int count = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const OBJECT_DATA* member = ObjectAt(gParty.GetMemberIndex(obj->PartyNumber, slot));
        if (member != nullptr && member->MapNumber == obj->MapNumber &&
            gObjCalDistance(obj, member) < kNearbyPartyDistance)
            ++count;
    }
    return count;
}
