// The combat options of equipped companions (types 50 to 55): the per-second pass, the firing with its
// notice, the delayed effects (the companion's own attack, the stun, the re-arming of the once-firing
// options), the kept targets and the companions' life loss when their owner is hit.
#include "world/economy/pexi_attack.h"
#include "world/economy/pexi_messages.h"
#include "world/economy/pexi_system.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/hit_terms.h"
#include "world/frame/client_engine.h"
#include "world/frame/random.h"
#include "world/items/item.h"
#include "world/objects/map.h"
#include "world/objects/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/objects/object_table.h"
#include "world/protocol/combat_senders.h"
#include "world/skills/buff_operations.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/gens_system.h"

#include <algorithm>

namespace
{
constexpr int kSlots = 2;
constexpr int kCombatMessage = 63;
constexpr int kEffectDelay = 600;
constexpr int kReach = 4;
constexpr int kStunBuff = 61;
constexpr int kNoAttackBuff = 98;

bool KeepsTarget(int type)
{
    return type == 50 || type == 52 || type == 53 || type == 55;
}

bool InSafeZone(const OBJECT_DATA& o)
{
    return IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0;
}

void DropKeptTargets(OBJECT_DATA* obj)
{
    for (PEXI_OPTION_STATE& s : obj->CompanionOptions)
        if (KeepsTarget(s.OptionType))
            s.Target = -1;
}

CPexiAttack gPexiAttack;
} // namespace

bool CPexiAttack::PexiAttack(OBJECT_DATA* u, OBJECT_DATA* x, int slot)
{
    if (u == nullptr || x == nullptr || slot < 0 || slot >= kSlots)
        return false;
    if (u->MapNumber != x->MapNumber || x->Live == 0 || x->Connected < PLAYER_PLAYING)
        return false;
    if (u->Type == OBJ_USER && (u->Connected != PLAYER_PLAYING || u->CloseCount > 0))
        return false;
    if (x->Type == OBJ_USER && (x->Connected != PLAYER_PLAYING || x->CloseCount > 0))
        return false;
    if (gObjHasBuffEffect(u, kNoAttackBuff) || gObjHasBuffEffect(x, kNoAttackBuff))
        return false;
    if (CheckAttackArea(u, x) == 0)
        return false;
    if (u->Type == OBJ_USER && x->Type == OBJ_USER && CheckPvpAllowed(u, x) == 0)
        return false;
    int d = (u->mLevel + u->Level) * u->CompanionOptions[slot].Value + 10;
    if (x->Type == OBJ_USER)
        d /= 2;
    int ignored = 0;
    int before = 0;
    d -= GetTargetDefense(u, x, ignored, before);
    if (x->DamageDecrease != 0)
        d -= x->DamageDecrease * d / 100;
    if (d < u->Level / 10)
        d = std::max(u->Level / 10, 1);
    if (x->Type == OBJ_USER && d > 1)
    {
        int v = 0;
        if (g_PexiSystem.CheckAttackOption(x, 51, v))
            d = (100 - v) * d / 100;
        if (g_PexiSystem.CheckAttackOption(x, 54, v))
            d = static_cast<int>((100.0 - v) * d / 100.0);
    }
    if (d < 1)
    {
        GCDamageSend(u->m_Index, x->m_Index, 0, 0, 0, 0, 0);
        return true;
    }
    gObjLifeCheck(x, u, d, 0, 0, 0, 0, 0, 0);
    return true;
}

bool CPexiAttack::PexiStun(OBJECT_DATA* u, OBJECT_DATA* x, int slot)
{
    if (u == nullptr || x == nullptr || slot < 0 || slot >= kSlots)
        return true;
    int chance = u->CompanionOptions[slot].Value;
    if (x->Type == OBJ_USER)
        chance -= attack::StunResistanceOf(*x);
    const int draw = static_cast<int>(LargeRandomNext() % 1000000);
    if (chance >= 0 && draw <= chance)
    {
        if (gMasterLevelSkillTreeSystem.CheckStrongMindResist(u, x) == 0)
            gObjAddBuffEffect(x, kStunBuff, 0, 0, 0, 0, 2, 0, u->m_Index);
        gObjRelocate(x->m_Index, x->X, x->Y);
    }
    return true;
}

void CPexiSystem::ResetAttackTarget(OBJECT_DATA* obj)
{
    if (obj != nullptr)
        DropKeptTargets(obj);
}

void CPexiSystem::SetAttackOptionTargets(OBJECT_DATA* obj, int target)
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->Connected != PLAYER_PLAYING || gObjIsBot(obj))
        return;
    for (PEXI_OPTION_STATE& s : obj->CompanionOptions)
        if (KeepsTarget(s.OptionType))
            s.Target = target;
}

void CPexiSystem::WearDownEquipped(OBJECT_DATA* obj, int damage)
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->pPexiInventory == nullptr || damage < 1)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        CItem& item = obj->pPexiInventory[slot];
        if (!item.IsItem() || item.m_Durability <= 0)
            continue;
        item.m_Durability -= (static_cast<float>(damage) * 2.0f / 400.0f) / 400.0f;
        if (item.m_Durability != 0.0f)
        {
            PexiMsg::GCSlotByte msg{};
            msg.h.set(PexiMsg::kHead, PexiMsg::kLife, sizeof(msg));
            msg.slot = static_cast<uint8_t>(slot);
            msg.value = static_cast<uint8_t>(std::max(item.m_Durability, 0.0f));
            ClientPacketSend(obj->m_Index, &msg, sizeof(msg));
        }
        if (item.m_Durability < 1)
            item.m_Durability = 0;
    }
}

void CPexiSystem::PexiCombatOptionProc(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->pPexiInventory == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        const CItem& item = obj->pPexiInventory[slot];
        if (!item.IsItem() || item.m_Durability <= 0 || s.Condition == 0 || s.OptionType < 50 || s.OptionType > 55)
            continue;
        if (KeepsTarget(s.OptionType) && s.Target < 0)
            continue;
        const int targetIndex = KeepsTarget(s.OptionType) ? s.Target : obj->m_Index;
        if (!gObjIndexInRange(targetIndex))
            continue;
        OBJECT_DATA* target = &gObj[targetIndex];
        if (!g_GensSystem.IsPkEnableInBattleZone(obj, target))
            return;
        if (!IsValidMapNumber(target->MapNumber) || InSafeZone(*target))
        {
            DropKeptTargets(obj);
            return;
        }
        if (InSafeZone(*obj))
        {
            ResetAttackTarget(obj);
            return;
        }
        int delay = s.SkillDelay;
        const bool expired = (item.m_SocketBonus & PEXI_EXPIRED_MARK) != 0;
        if (!expired && s.AddOptionType == 3 && s.AddOptionValue != 0)
            delay /= s.AddOptionValue;
        const uint32_t now = GetTickCount();
        if (now - s.CombatStamp > static_cast<uint32_t>(std::max(delay, 0)))
        {
            s.CombatStamp = now;
            FirePexiCombatOption(obj->m_Index, targetIndex, s.OptionType, slot);
        }
    }
}

void CPexiSystem::FirePexiCombatOption(int index, int target, int type, int slot)
{
    if (!gObjIndexInRange(index) || !gObjIndexInRange(target))
        return;
    OBJECT_DATA* u = &gObj[index];
    if (type == 51)
        target = index;
    else
    {
        OBJECT_DATA* x = &gObj[target];
        if (type == 50 || type == 52 || type == 53)
        {
            if (gObjCalDistance(u, x) > kReach || x->Life <= 0)
            {
                DropKeptTargets(u);
                return;
            }
            if (type == 53 && x->Type == OBJ_USER)
            {
                ResetAttackTarget(u);
                return;
            }
        }
        GCPexiCombatNoticeSend(u, slot, type, target);
    }
    gObjQueueDelayedMessage(u, kCombatMessage, target, kEffectDelay, type, slot);
}

void CPexiSystem::CombatOptionEffect(int index, int target, int type, int slot)
{
    if (!gObjIndexInRange(index) || !gObjIndexInRange(target) || slot < 0 || slot >= kSlots)
        return;
    OBJECT_DATA* u = &gObj[index];
    OBJECT_DATA* x = &gObj[target];
    switch (type)
    {
    case 50:
    case 53:
        gPexiAttack.PexiAttack(u, x, slot);
        break;
    case 51:
    case 54:
        u->CompanionOptions[slot].Fired = 0;
        break;
    case 52:
    case 55:
        gPexiAttack.PexiStun(u, x, slot);
        break;
    default:
        break;
    }
}
