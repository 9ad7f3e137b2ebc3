// The combat options of equipped companions (types 50 to 55): the per-second pass, the firing with its
// notice, the delayed effects (the companion's own attack, the stun, the re-arming of the once-firing
// options), the kept targets and the companions' life loss when their owner is hit.
#include "world/economy/pexi_attack.h"
#include "world/data/moments.h"
#include "world/wire/client/pexi_messages.h"
#include "world/economy/pexi_system.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/attack_steps.h"
#include "world/combat/hit_terms.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/data/items/item.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/item_wear.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <initializer_list>

namespace
{
constexpr int kSlots = 2;
constexpr int kCombatMessage = 63;
constexpr int kEffectDelay = 600;
constexpr int kReach = 4;
constexpr int kStunBuff = 61;
constexpr int kNoAttackBuff = 98;
constexpr int kEventBuff = 18;
constexpr int kAuthorityAdmin = 2;
constexpr int kAuthorityEventMaster = 32;
constexpr int kGuardianFirstMap = 69;
constexpr int kGuardianLastMap = 72;
constexpr int kSiegeGuardedClass = 34;
constexpr int kSiegeBattleState = 7;
constexpr int kSoccerBall = 200;
constexpr int kPushMessage = 6;
constexpr int kHalvingSkill = 18;
constexpr int kCape = 13 * 512 + 30;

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

bool Playing(const OBJECT_DATA& o)
{
    return o.Type != OBJ_USER || (o.Connected == PLAYER_PLAYING && o.CloseCount <= 0);
}

bool EitherHasBuff(OBJECT_DATA& u, OBJECT_DATA& x, int buff)
{
    return gObjHasBuffEffect(&u, buff) || gObjHasBuffEffect(&x, buff);
}

bool SiegeServerIn(std::initializer_list<int> states)
{
    return rules::IsCastleSiegeServer() &&
           std::find(states.begin(), states.end(), gWorldState.castleSiege.State) != states.end();
}

// The companion's blow takes the entry rules of the normal attack in its own order.
AttackVerdict Admits(OBJECT_DATA& u, OBJECT_DATA& x)
{
    using namespace attack;
    if ((u.Authority & kAuthorityAdmin) != 0 || (x.Authority & kAuthorityAdmin) != 0)
        return AttackVerdict::Refuse;
    if (((u.Authority & kAuthorityEventMaster) != 0 || (x.Authority & kAuthorityEventMaster) != 0) &&
        EitherHasBuff(u, x, kEventBuff))
        return AttackVerdict::Refuse;
    if (u.MapNumber != x.MapNumber || x.Live == 0 || x.Connected < PLAYER_PLAYING)
        return AttackVerdict::Refuse;
    if (u.MapNumber >= kGuardianFirstMap && u.MapNumber <= kGuardianLastMap &&
        !gMomentMonsterAttackable.Ask(x.m_Index))
        return AttackVerdict::Refuse;
    if (GuardedEvolvingMonster(u, x))
        return AttackVerdict::Refuse;
    if (SiegeServerIn({3, 5}) && x.Type == OBJ_MONSTER && x.Class == kSiegeGuardedClass)
        return AttackVerdict::Refuse;
    if (GuildWarSwallows(u, x))
        return AttackVerdict::Swallow;
    if (x.Type == OBJ_MONSTER && x.Class == kSoccerBall)
    {
        gObjMonsterMessageProc(&x, kPushMessage, u.m_Index, 0);
        return AttackVerdict::Swallow;
    }
    if (!Playing(u) || !Playing(x))
        return AttackVerdict::Refuse;
    if (u.Type == OBJ_USER && u.SummonIndex == x.m_Index)
        return AttackVerdict::Refuse;
    if (gConfigArdo.EnableAttackBlockInSafeZone == 1 && IsSafeCell(u.MapNumber, u.X, u.Y))
        return AttackVerdict::Refuse;
    if (gObjIsAttackableTarget(&x) == 0)
        return AttackVerdict::Refuse;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && gWorldState.acheronGuardian.PlayFlag == 0 &&
        u.Type == OBJ_USER && x.Type == OBJ_MONSTER && !gMomentMayAttackObelisk.Ask(u.m_Index, x.Class))
        return AttackVerdict::Refuse;
    if (!DuelChannelAllows(x) || !DuelChannelAllows(u))
        return AttackVerdict::Refuse;
    if (EitherHasBuff(u, x, kNoAttackBuff))
        return AttackVerdict::Refuse;
    if (SiegeServerIn({kSiegeBattleState}) && u.Type == OBJ_USER && x.Type == OBJ_USER &&
        u.CastleSide == x.CastleSide)
        return AttackVerdict::Refuse;
    return AttackVerdict::GoOn;
}

// Steps a to i: the companion's own damage and the reductions before the later factors.
void CompanionDamage(AttackHit& hit, int optionValue)
{
    OBJECT_DATA& u = *hit.attacker;
    OBJECT_DATA& x = *hit.target;
    int& d = hit.damage;
    d = (u.mLevel + u.Level) * optionValue + 10;
    if (x.Type == OBJ_USER)
        d /= 2;
    int ignored = 0;
    int before = 0;
    int defense = gPexiAttack.GetTargetDefense(&u, &x, ignored, before);
    if (before > 0)
        defense = before;
    d -= defense;
    if (x.DamageDecrease != 0)
        d -= x.DamageDecrease * d / 100;
    if (d < u.Level / 10)
        d = std::max(u.Level / 10, 1);
    if (x.LastDispatchedSkill == kHalvingSkill && d > 1)
        d /= 2;
    if (gObjHasDamageAbsorbPet(&x) && d > 1)
        d = static_cast<int>(static_cast<float>(d) * 8.0f / 10.0f);
    if (gObjHasLiveWings(&x) && x.pInventory != nullptr && x.pInventory[WINGS_POSITION].m_Code != kCape && d > 1)
        attack::ScriptWingAbsorb(hit);
    attack::TargetMountCuts(hit);
    if (x.Type == OBJ_USER && d > 1)
    {
        int v = 0;
        if (g_PexiSystem.CheckAttackOption(&x, 51, v))
            d = (100 - v) * d / 100;
        if (g_PexiSystem.CheckAttackOption(&x, 54, v))
            d = static_cast<int>((100.0 - v) * d / 100.0);
    }
}

// Step j: the later factors of the normal attack and the split between shield and life.
void LaterFactors(AttackHit& hit)
{
    using namespace attack;
    for (void (*step)(AttackHit&) : {ManaShieldCut, PvpMapCut, SiegeSideCut, SiegeGateCut, DuelGensAndClassRates, Deal})
        step(hit);
}

// Step 4: what the hit does to both sides.
void Deliver(AttackHit& hit)
{
    OBJECT_DATA& u = *hit.attacker;
    OBJECT_DATA& x = *hit.target;
    attack::MonsterLearnsOfHit(hit);
    if (hit.damage < 1)
    {
        GCDamageSend(u.m_Index, x.m_Index, 0, 0, 0, 0, 0);
    }
    else
    {
        if (x.Type == OBJ_USER)
            gObjWearDownArmor(&x, &u);
        attack::MarkSelfDefense(hit);
        attack::ReflectDamage(hit);
        if (gConfigArdo.ShieldSystemOn == 1)
            hit.damage -= hit.shieldDamage;
        gObjLifeCheck(&x, &u, hit.damage, 0, 0, 0, 0, hit.shieldDamage, 0);
    }
    attack::DieByTarget(hit);
}
} // namespace

bool CPexiAttack::PexiAttack(OBJECT_DATA* u, OBJECT_DATA* x, int slot)
{
    if (u == nullptr || x == nullptr || slot < 0 || slot >= kSlots)
        return false;
    const AttackVerdict verdict = Admits(*u, *x);
    if (verdict != AttackVerdict::GoOn)
        return verdict == AttackVerdict::Swallow;
    ++u->AttackCount;
    if (CheckAttackArea(u, x) == 0)
        return false;
    if (u->Type == OBJ_USER && !g_GensSystem.IsMapBattleZone(u->MapNumber) && CheckPvpAllowed(u, x) == 0)
        return false;
    if (gObjAreDuelPartners(u, x) != 0)
        u->DuelActivityTick = x->DuelActivityTick = GetTickCount();
    AttackHit hit;
    hit.attacker = u;
    hit.target = x;
    hit.firstTarget = x;
    CompanionDamage(hit, u->CompanionOptions[slot].Value);
    if (x->Live != 0)
        LaterFactors(hit);
    Deliver(hit);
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
