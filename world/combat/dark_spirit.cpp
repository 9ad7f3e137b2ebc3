// The raven of a lord: its figures, commands and targets, the strike every few hundred milliseconds and its
// resolution 600 ms later, the wear of the raven item and the trainer's repair.
#include "world/combat/dark_spirit.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/calc_character.h"
#include "world/combat/hit_terms.h"
#include "world/base/script_call.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/objects/battle_ground.h"
#include "world/objects/death_penalty.h"
#include "world/objects/item_wear.h"
#include "world/objects/map.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/social/new_pvp.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cinttypes>
#include <memory>
#include <mutex>
#include <vector>

using namespace attack;

namespace
{
constexpr int kRavenStrikeMessage = 51;
constexpr int kRavenStrikeDelayMs = 600;
constexpr int kWearCounterCap = 65535;
constexpr int kWearCounterStep = 65000;
constexpr int kSoccerBall = 200;
constexpr int kSiegeMap = 30;
constexpr int kSiegeBattleState = 7;
constexpr int kCrywolfMap = 34;

struct RavenTable
{
    std::unique_ptr<CDarkSpirit[]> records;
    int count = 0;
};

RavenTable& Ravens()
{
    static RavenTable table;
    return table;
}

bool OnImperialGuardianMaps(int map)
{
    return map >= 69 && map <= 72;
}

bool OnNoSelfDefenseMaps(int map)
{
    return (map >= 18 && map <= 23) || map == 53 || map == 97 || (map >= 45 && map <= 50);
}

bool BothOnChaosCastleMaps(const OBJECT_DATA& a, const OBJECT_DATA& b)
{
    const auto chaos = [](int map) { return (map >= 18 && map <= 23) || map == 53; };
    return chaos(a.MapNumber) && chaos(b.MapNumber);
}

bool SiegeRuns()
{
    return rules::IsCastleSiegeServer() && gWorldState.castleSiege.State == kSiegeBattleState;
}

bool GuildAtWar(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->WarState != 0;
}

bool PartyHolds(int party, int index)
{
    for (int slot = 0; slot < 5 && party >= 0; ++slot)
        if (gParty.GetMemberIndex(party, slot) == index)
            return true;
    return false;
}

int PartySize(int party)
{
    int members = 0;
    for (int slot = 0; slot < 5 && party >= 0; ++slot)
        members += gParty.GetMemberIndex(party, slot) >= 0 ? 1 : 0;
    return members;
}

bool Playing(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING && o.CloseCount <= 0;
}

// Who a candidate belongs to: the owner of a summoned monster, else itself.
OBJECT_DATA& Judged(OBJECT_DATA& o)
{
    if (!IsUser(o))
        if (OBJECT_DATA* owner = ObjectAt(o.SummonIndex))
            return *owner;
    return o;
}

// Whether the raven may strike an object of the owner's viewport (without the duel and guardian rules).
bool MayStrike(OBJECT_DATA& owner, OBJECT_DATA& candidate)
{
    if (IsMonster(candidate) && candidate.SummonIndex < 0)
        return true;
    OBJECT_DATA& judged = Judged(candidate);
    if (IsUser(judged) && gObjIsGuildWarOpponent(&owner, &judged))
        return true;
    if (IsUser(candidate) && g_GensSystem.IsMapBattleZone(owner.MapNumber) &&
        g_GensSystem.IsPkEnableInBattleZone(&owner, &candidate))
        return true;
    return candidate.Class >= 678 && candidate.Class <= 680;
}

// A live object of the viewport, outside monster classes 100-110.
OBJECT_DATA* ViewportCandidate(const VIEWPORT_ENTRY& e)
{
    if (e.state == 0 || e.index < 0)
        return nullptr;
    OBJECT_DATA* o = ObjectAt(e.index);
    if (o == nullptr || o->Life <= 0 || (IsMonster(*o) && o->Class >= 100 && o->Class <= 110))
        return nullptr;
    return o;
}

bool DuelChannelStops(const OBJECT_DATA& o)
{
    if (!IsUser(o) || !gObjIsUserIndex(o.DuelPartner))
        return false;
    const int status = g_NewPVP.FindChannelByName(o.Name);
    return status < 0 || status == 2 || status == 4 || status == 5;
}

int ClassDexterityAttack(int cls, int dexterity)
{
    switch (cls)
    {
    case 0:
        return dexterity * 4 / 10;
    case 1:
        return dexterity * 45 / 10;
    case 2:
        return dexterity * 6 / 10;
    case 3:
    case 5:
        return dexterity * 35 / 10;
    default:
        return dexterity * 4;
    }
}

int ClassDexterityDefense(int cls, int dexterity)
{
    switch (cls)
    {
    case 1:
    case 4:
    case 5:
        return dexterity / 2;
    case 2:
        return dexterity / 10;
    default:
        return dexterity / 4;
    }
}
}

CDarkSpirit::CDarkSpirit() = default;

OBJECT_DATA* CDarkSpirit::OwnerObject() const
{
    return gObjIsUserIndex(owner_) ? &gObj[owner_] : nullptr;
}

bool CDarkSpirit::HasLordOwner() const
{
    const OBJECT_DATA* o = OwnerObject();
    return o != nullptr && o->Class == 4;
}

void CDarkSpirit::Setup(int owner, CItem* raven)
{
    if (!gObjIsUserIndex(owner) || gObj[owner].Class != 4)
        return;
    std::scoped_lock lock(lock_);
    const bool hadOwner = owner_ >= 0;
    damageMin_ = damageMax_ = attackSpeed_ = attackRate_ = 0;
    strikeChance1_ = strikeChance2_ = 0;
    strikeChance3_ = ignoreDefenseChance_ = 0;
    nextAttackTime_ = 0;
    owner_ = -1;
    target_ = -1;
    item_ = nullptr;
    if (raven == nullptr || raven->m_Code != RAVEN_ITEM_CODE || raven->m_Durability <= 0.0f)
        return;
    OBJECT_DATA& o = gObj[owner];
    // The raven's figures live with the character formulas; a failed call leaves them at 0.
    CallFormulaScript(gObjCalCharacter.Script(), "DarkSpirit_CalcValues", "ii>iiddiiii",
                      std::make_tuple(LeadershipTotal(o), raven->m_PetLevel), damageMin_, damageMax_, strikeChance1_,
                      strikeChance2_, strikeChance3_, ignoreDefenseChance_, attackSpeed_, attackRate_);
    owner_ = owner;
    item_ = raven;
    if (!hadOwner)
        SetCommand(RAVEN_MODE_REST, -1);
}

void CDarkSpirit::SendMode()
{
    PMSG_RAVEN_MODE m{{0xC1, sizeof(PMSG_RAVEN_MODE), 0xA7}, 0, static_cast<uint8_t>(mode_), 0, 0};
    PutBE16(&m.TargetH, target_);
    ClientPacketSend(owner_, &m, sizeof(m));
}

void CDarkSpirit::SetCommand(int mode, int target)
{
    std::scoped_lock lock(lock_);
    if (!HasLordOwner())
        return;
    if (mode == RAVEN_MODE_COMMAND)
    {
        if (!gObjIndexInRange(target))
            return;
        target_ = target;
    }
    else if (mode == mode_)
    {
        return;
    }
    mode_ = mode;
    SendMode();
}

void CDarkSpirit::SetTarget(int target)
{
    std::scoped_lock lock(lock_);
    if (HasLordOwner())
        target_ = target;
}

void CDarkSpirit::ReleaseTarget(int index)
{
    std::scoped_lock lock(lock_);
    if (!HasLordOwner() || index != target_)
        return;
    target_ = -1;
    if (mode_ == RAVEN_MODE_COMMAND)
        SetCommand(RAVEN_MODE_REST, -1);
}

void CDarkSpirit::Tick()
{
    int mode = RAVEN_MODE_REST;
    OBJECT_DATA* owner = nullptr;
    {
        std::scoped_lock lock(lock_);
        owner = OwnerObject();
        if (owner == nullptr || owner->Connected != PLAYER_PLAYING || owner->Class != 4 || item_ == nullptr ||
            item_->m_Durability <= 0.0f || !IsValidMapNumber(owner->MapNumber) ||
            IsSafeCell(owner->MapNumber, owner->X, owner->Y))
            return;
        const uint32_t now = GetTickCount();
        if (static_cast<int32_t>(now - nextAttackTime_) < 0)
            return;
        float speed = static_cast<float>(attackSpeed_);
        if (owner->MasterEffects.RavenAttackSpeed > 0)
            speed += owner->MasterEffects.RavenAttackSpeed;
        nextAttackTime_ = now + static_cast<uint32_t>((150 - static_cast<int>(speed)) * 10);
        mode = mode_;
    }
    switch (mode)
    {
    case RAVEN_MODE_RANDOM:
        AttackRandomTarget(*owner);
        break;
    case RAVEN_MODE_OWNER_TARGET:
        AttackOwnerTarget(*owner);
        break;
    case RAVEN_MODE_COMMAND:
        AttackCommandTarget(*owner);
        break;
    default:
        break;
    }
}

int CDarkSpirit::RollStrikeKind(OBJECT_DATA& owner)
{
    const float* bonus = owner.MasterEffects.RavenStrikeChance;
    const int chances[3] = {static_cast<int>(strikeChance1_ + bonus[0]), static_cast<int>(strikeChance2_ + bonus[1]),
                            static_cast<int>(static_cast<float>(strikeChance3_) + bonus[2])};
    int kind = 0;
    for (int k = 0; k < 3; ++k)
        if (RandomBelow(100) < chances[k])
            kind = k + 1;
    return kind;
}

void CDarkSpirit::AttackRandomTarget(OBJECT_DATA& owner)
{
    const int kind = RollStrikeKind(owner);
    if (owner.SightList == nullptr)
        return;
    std::vector<OBJECT_DATA*> candidates;
    const int entries = std::min(gObjViewportLength(owner), MAX_VIEWPORT);
    for (int i = 0; i < entries; ++i)
    {
        OBJECT_DATA* c = ViewportCandidate(owner.SightList[i]);
        if (c == nullptr)
            continue;
        bool allowed = false;
        if (OnImperialGuardianMaps(owner.MapNumber))
            allowed = gMomentMonsterAttackable.Ask(c->m_Index).has_value();
        else
            allowed = (IsMonster(*c) && c->SummonIndex < 0) || c->m_Index == owner.DuelPartner || MayStrike(owner, *c);
        if (allowed && c->MapNumber == owner.MapNumber && gObjCalDistance(&owner, c) < 5)
            candidates.push_back(c);
    }
    if (candidates.empty())
        return;
    OBJECT_DATA& target = *candidates[static_cast<size_t>(RandomBelow(static_cast<int>(candidates.size())))];
    if (kind != 0)
        SendAttack(owner, target, kind, 1);
    else
        NormalAttack(owner, target);
}

void CDarkSpirit::AttackOwnerTarget(OBJECT_DATA& owner)
{
    OBJECT_DATA* target = ObjectAt(target_);
    if (target == nullptr || target->MapNumber != owner.MapNumber)
        return;
    if (target->Life <= 0)
    {
        ReleaseTarget(target->m_Index);
        return;
    }
    if (gObjCalDistance(&owner, target) >= 7)
        return;
    const int kind = RollStrikeKind(owner);
    if (kind == 0)
        NormalAttack(owner, *target);
    else
        SendAttack(owner, *target, kind, 1);
}

void CDarkSpirit::AttackCommandTarget(OBJECT_DATA& owner)
{
    OBJECT_DATA* target = ObjectAt(target_);
    if (target == nullptr)
        return;
    if (g_GensSystem.IsMapBattleZone(owner.MapNumber) && !g_GensSystem.IsPkEnableInBattleZone(&owner, target))
        return;
    if (target->MapNumber != owner.MapNumber)
        return;
    if (target->Life <= 0)
    {
        ReleaseTarget(target->m_Index);
        return;
    }
    if (gObjCalDistance(&owner, target) < 7)
        SendAttack(owner, *target, 1, 1);
}

void CDarkSpirit::NormalAttack(OBJECT_DATA& owner, OBJECT_DATA& target)
{
    SendAttack(owner, target, 0, 0);
    if (owner.SightList == nullptr)
        return;
    int splashed = 0;
    const int entries = std::min(gObjViewportLength(owner), MAX_VIEWPORT);
    for (int i = 0; i < entries && splashed < 4; ++i)
    {
        OBJECT_DATA* c = ViewportCandidate(owner.SightList[i]);
        if (c == nullptr || c == &target || !MayStrike(owner, *c) || gObjCalDistance(&target, c) > 3)
            continue;
        SendAttack(owner, *c, 2, 0);
        ++splashed;
    }
}

void CDarkSpirit::SendAttack(OBJECT_DATA& owner, OBJECT_DATA& target, int kind, int special)
{
    PMSG_RAVEN_ATTACK m{{0xC1, sizeof(PMSG_RAVEN_ATTACK), 0xA8}, 0, static_cast<uint8_t>(kind == 0 || kind == 3), 0,
                        0, 0, 0};
    PutBE16(&m.OwnerH, owner.m_Index);
    PutBE16(&m.TargetH, target.m_Index);
    ClientPacketSend(owner.m_Index, &m, sizeof(m));
    if (owner.SightList != nullptr)
    {
        for (int i = 0; i < MAX_VIEWPORT; ++i)
        {
            const VIEWPORT_ENTRY& e = owner.SightList[i];
            if (e.state != 0 && e.type == OBJ_USER && e.index != owner.m_Index)
                ClientPacketSend(e.index, &m, sizeof(m));
        }
    }
    gObjQueueDelayedMessage(&owner, kRavenStrikeMessage, target.m_Index, kRavenStrikeDelayMs, kind == 3 ? 0 : kind,
                            special);
}

int CDarkSpirit::CheckHit(OBJECT_DATA* owner, OBJECT_DATA* target, int& low)
{
    OBJECT_DATA& a = *owner;
    OBJECT_DATA& t = *target;
    int rate = attackRate_;
    if (IsUser(a) && a.MasterEffects.AttackRateBonus > 0)
        rate = static_cast<int>(static_cast<float>(rate) + a.MasterEffects.AttackRateBonus);
    const int defense = t.DefenseSuccessRatePvM;
    bool hits = false;
    if (!(IsUser(t) && IllusionTempleShields(a, t)))
    {
        if (rate < defense)
            low = 1;
        if (low == 1)
            hits = RandomBelow(100) < 5;
        else
            hits = rate == 0 || RandomBelow(rate) >= defense;
    }
    if (hits)
        return 1;
    GCDamageSend(a.m_Index, t.m_Index, 0, 0, 0, 0, 0);
    return 0;
}

int CDarkSpirit::CheckHitPvP(OBJECT_DATA* owner, OBJECT_DATA* target)
{
    OBJECT_DATA& a = *owner;
    OBJECT_DATA& t = *target;
    if (IsUser(t) && IllusionTempleShields(a, t))
    {
        GCDamageSend(a.m_Index, t.m_Index, 0, 0, 0, 0, 0);
        return 0;
    }
    const int la = a.Level + a.mLevel;
    const int lt = t.Level + t.mLevel;
    const int attack = 3 * la + ClassDexterityAttack(a.Class, a.Dexterity);
    const int defense = 2 * lt + ClassDexterityDefense(t.Class, t.Dexterity);
    if (attack <= 0 || defense <= 0 || la < 1 || lt < 1)
        return 0;
    const double A = attack + a.Item380OptionSums.Sum(1) + HarmonySlot(a, 7) + a.MasterEffects.PvPAttackRateBonus;
    const double D = defense + t.Item380OptionSums.Sum(3) + HarmonySlot(t, 16) + t.MasterEffects.PvPDefenseRateBonus;
    const int chance = PvPHitChance(A, D, la, lt);
    if (chance >= 0 && RandomBelow(100) <= chance)
        return 1;
    GCDamageSend(a.m_Index, t.m_Index, 0, 0, 0, 0, 0);
    return 0;
}

int CDarkSpirit::CalcDamage(OBJECT_DATA* owner, int defense, int kind)
{
    if (owner == nullptr || !IsUser(*owner))
        return 0;
    std::scoped_lock lock(lock_);
    OBJECT_DATA& a = *owner;
    const int range = std::max(damageMax_ - damageMin_, 0);
    int d = 0;
    if (kind == 1)
        d = damageMin_ + range;
    else if (kind == 2)
        d = static_cast<int>(static_cast<double>(damageMin_ + range) * 20 / 100.0 + damageMax_);
    else
        d = damageMin_ + RandomBelow(range + 1);
    const CItem& right = Item(a, kPositionRightHand);
    if (right.IsItem() && ItemAttribute[right.m_Code].KindA == 1 && ItemAttribute[right.m_Code].KindB == 6)
    {
        const float x = static_cast<float>(right.m_MagicPower) / 2;
        d += d * static_cast<int>(x - x * right.m_DurabilityPenalty) / 100;
    }
    for (float bonus : a.MasterEffects.RavenDamage)
        if (bonus > 0)
            d = static_cast<int>(static_cast<float>(d) + bonus);
    d = static_cast<int>(static_cast<float>(d) * gConfigArdo.DarkRavenDamageMultiplier / 100);
    return d - defense;
}

void CDarkSpirit::WearRaven(OBJECT_DATA& a, int damage)
{
    std::scoped_lock lock(lock_);
    if (item_ == nullptr)
        return;
    CItem& raven = *item_;
    const int share = damage * 2 / 100;
    const int wear = static_cast<int>(static_cast<float>(share) -
                                      static_cast<float>(share) * a.MasterEffects.RavenWearReduction / 100);
    raven.m_WearCounter = std::min(raven.m_WearCounter + wear, kWearCounterCap);
    if (raven.m_WearCounter < kWearCounterStep)
        return;
    raven.m_WearCounter = 0;
    raven.m_Durability -= 1.0f;
    const char* name = ItemAttribute[raven.m_Code].Name;
    gLog.LogAdd("[%s][%s][DarkSpiritDurDown] [%s] Dur:[%d]", a.AccountID, a.Name, name,
                static_cast<int>(raven.m_Durability));
    bool fell = false;
    if (raven.m_Durability < 1.0f)
    {
        raven.m_Durability = 0.0f;
        const int64_t before = raven.m_PetExp;
        if (raven.LosePetExp() != 0)
        {
            fell = true;
            gLog.LogAdd("[%s][%s][PetItemExpDown] [%s] Level:[%d]Exp:[%d]DecExp[%" PRId64 "]", a.AccountID, a.Name,
                        name, raven.m_PetLevel, static_cast<int>(raven.m_PetExp), before - raven.m_PetExp);
            Setup(a.m_Index, item_);
        }
        gLog.LogAdd("[%s][%s] 다크스피릿의발톱 Item is Broken because durability is exhausted [%" PRIu64 "]",
                    a.AccountID, a.Name, raven.m_Serial);
    }
    GCPetItemInfoSend(a.m_Index, a.DarkSpiritSlot, 0, fell ? 255 : 0);
    GCItemDurabilityChangeSend(a.m_Index, a.DarkSpiritSlot, static_cast<uint8_t>(raven.m_Durability), 0);
}

int CDarkSpirit::RunAttack(OBJECT_DATA* owner, OBJECT_DATA* target, int kind, int special)
{
    if (owner == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *owner;
    OBJECT_DATA& t = *target;
    // 1-9: who may be struck at all.
    if ((a.Authority & 2) != 0 || (t.Authority & 2) != 0)
        return 0;
    if (((a.Authority & 32) != 0 || (t.Authority & 32) != 0) && (HasBuff(a, 18) || HasBuff(t, 18)))
        return 0;
    if (a.MapNumber != t.MapNumber)
        return 0;
    if (OnImperialGuardianMaps(a.MapNumber) && !gMomentMonsterAttackable.Ask(t.m_Index))
        return 0;
    if (t.Class == 681 || t.Class == 690)
    {
        const int evolutionOwner = gMomentEvolvingMonsterOwner.Ask(t.m_Index).value_or(-1);
        if (evolutionOwner >= 0 && evolutionOwner != a.m_Index && !PartyHolds(a.PartyNumber, evolutionOwner))
            return 0;
    }
    const bool crywolfHolds = gWorldState.crywolf.EventState == 3 || gWorldState.crywolf.EventState == 5;
    if (rules::IsCastleSiegeServer() && crywolfHolds && IsMonster(t) &&
        t.MapNumber == kCrywolfMap)
        return 0;
    if (GuildAtWar(a) && a.lpUserData->lpGuild->WarType == 1 && BattleSoccerBallTouched() == 0)
        return 1;
    if (IsMonster(t) && t.Class == kSoccerBall)
    {
        gMomentMonsterMessage.Raise(t, 6, a.m_Index, 0);
        return 1;
    }
    if ((IsUser(a) && !Playing(a)) || (IsUser(t) && !Playing(t)))
        return 0;
    if (IsUser(a) && a.SummonIndex == t.m_Index)
        return 0;
    if (gObjIsAttackableTarget(&t) == 0)
        return 0;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && gWorldState.arcaBattle.WarFlag == 0 &&
        !gMomentMayAttackObelisk.Ask(a.m_Index, t.Class))
        return 0;
    if (DuelChannelStops(t) || DuelChannelStops(a))
        return 0;
    if (HasBuff(t, 98) || HasBuff(a, 98))
        return 0;
    if (SiegeRuns() && a.CastleSide != 0 && a.CastleSide == t.CastleSide)
        return 0;

    // 10-12: the attack counts, the places allow it, and it hits.
    ++a.AttackCount;
    if (CheckAttackArea(&a, &t) == 0 || CheckPvpAllowed(&a, &t) == 0)
        return 0;
    const bool duel = gObjAreDuelPartners(&a, &t) != 0;
    if (duel)
        a.DuelActivityTick = t.DuelActivityTick = GetTickCount();
    int damageKind = 0;
    int flags = 0;
    if (kind == 1)
    {
        damageKind = 1;
        flags = 3;
    }
    else if (kind == 2)
    {
        damageKind = 2;
        flags = 2;
    }
    const bool bothUsers = IsUser(a) && IsUser(t);
    int low = 0;
    const int hits = gConfigArdo.ShieldSystemOn == 1 && bothUsers ? CheckHitPvP(&a, &t) : CheckHit(&a, &t, low);
    if (hits == 0)
        return 0;

    // 13-19: defence, damage and its first cuts.
    int before = 0;
    int def = GetTargetDefense(&a, &t, flags, before);
    float ignore = static_cast<float>(ignoreDefenseChance_);
    if (a.MasterEffects.RavenIgnoreDefense > 0)
        ignore += a.MasterEffects.RavenIgnoreDefense;
    if (ignore > static_cast<float>(RandomBelow(100)))
    {
        def = 0;
        flags = 1;
    }
    int d = CalcDamage(&a, def, damageKind);
    if (damageKind == 0 && special == 0)
        d = static_cast<int>(d / 1.5);
    else if (damageKind == 2)
        d = static_cast<int>(d + d * 20 / 100);
    if (low != 0)
        d = d * 30 / 100;
    d -= Percent(d, t.DamageDecrease);
    d -= static_cast<int8_t>(t.DamageDecreaseSkill);
    const int floor = a.Level / 10;
    if (d < floor)
        d = std::max(floor, 1);
    if (t.LastDispatchedSkill == 18 && d > 1)
        d /= 2;

    // 20-21: the raven wears, the target's gear absorbs.
    WearRaven(a, d);
    if (gObjHasDamageAbsorbPet(&t) && d > 1)
        d = static_cast<int>(d * 8 / 10.0);
    const CItem& wings = Item(t, kPositionWings);
    if (gObjHasLiveWings(&t) && wings.m_Code != 6686 && d > 1)
        d = WingsCalcAbsorb(t, wings, d);
    if (gObjIsRidingDinorant(&t))
    {
        if (PayLife(a, 1))
        {
            const CItem& mount = Item(t, t.RidePetSlot);
            const int w = mount.m_Durability >= 1.0f && (mount.m_Excellent & 1) != 0 ? 10 : 0;
            d = (90 - w) * d / 100;
        }
        SendLife(a);
    }
    if (gObjIsRidingDarkHorse(&t))
    {
        if (PayLife(t, 1))
            d = (100 - (Item(t, t.RidePetSlot).m_PetLevel + 30) / 2) * d / 100;
        SendLife(t);
    }

    // 22: what is left of the blow reaches a living target.
    bool manaShieldUsed = false;
    int shield = 0;
    if (t.Live != 0)
    {
        // The raven's blow meets the shield's own percent, the value its buff effect 21 gave.
        const int manaShield = t.ManaShieldPercent;
        if (manaShield != 0 && d > 0)
        {
            const int cost = (static_cast<int>(t.Mana) % 65536) * 2 / 100;
            if (t.Mana > cost)
            {
                t.Mana -= cost;
                d -= Percent(d, manaShield);
                manaShieldUsed = true;
            }
        }
        if (gConfigArdo.ShieldSystemOn == 0 && bothUsers)
        {
            if (BothOnChaosCastleMaps(a, t) || (a.MapNumber == 97 && t.MapNumber == 97))
                d = d * 50 / 100;
        }
        if (SiegeRuns() && bothUsers && a.MapNumber == kSiegeMap && t.MapNumber == kSiegeMap)
        {
            if (a.CastleSide == t.CastleSide)
                d = Percent(d, gWorldState.castleSiege.SameSideDamageRate);
            else if (gConfigArdo.ShieldSystemOn == 0)
                d = Percent(d, gWorldState.castleSiege.OtherSideDamageRate);
        }
        if (IsUser(a) && IsMonster(t))
        {
            for (int gate : {283, 277})
            {
                if (t.Class != gate)
                    continue;
                if (HasBuff(a, 10) || HasBuff(a, 11))
                {
                    d = d + d * 20 / 100;
                }
                else
                {
                    CountSiegeGateHit(a, d);
                    d = d * 20 / 100;
                }
            }
        }
        if (duel)
            d = Percent(d, g_NewPVP.DamageReduction);
        if (bothUsers && g_GensSystem.IsMapBattleZone(a.MapNumber) && g_GensSystem.IsMapBattleZone(t.MapNumber) &&
            g_GensSystem.IsPkEnableInBattleZone(&a, &t))
            d = Percent(d, g_GensSystem.DamageReduction);
        if (IsUser(a))
        {
            if (IsUser(t) && a.Class < CAL_CLASS_COUNT && t.Class < CAL_CLASS_COUNT)
                d = Percent(d, gConfigArdo.DarkSpiritPvPDmgRate[a.Class][t.Class]);
            else if (!IsUser(t))
                d = Percent(d, gConfigArdo.DarkSpiritPvMDamageRate);
        }
        if (bothUsers)
        {
            shield = gObjGetShieldDamage(&a, &t, d);
            t.Shield -= shield;
            LoseLife(t, d - shield);
        }
        else
        {
            LoseLife(t, d);
        }
    }

    // 23-27: the target learns of it, self-defence, knock-back, messages.
    if (IsMonster(t))
    {
        gObjQueueMessage(&t, 0, a.m_Index, 100, 0);
        t.LastAttacker = &a;
        if (t.AgroTable != nullptr)
            t.AgroTable->AddAggro(a.m_Index, d / 100);
    }
    if (HasBuff(t, 57))
    {
        gObjRemoveBuffEffect(&t, 57);
        GCMagicCancelSend(&t, 51);
    }
    if (d >= 1)
    {
        bool counted = false;
        OBJECT_DATA* victim = &t;
        if (bothUsers)
        {
            counted = !duel && !OnNoSelfDefenseMaps(a.MapNumber) && !OnNoSelfDefenseMaps(t.MapNumber) &&
                      gObjQueryUnionRelation(&a, &t) != 2 && !(SiegeRuns() && a.CastleSide != 0);
        }
        else if (IsUser(a) && IsMonster(t))
        {
            victim = ObjectAt(t.SummonIndex);
            counted = victim != nullptr;
        }
        if (IsUser(t))
            gObjWearDownArmor(&t, &a);
        if (counted && !gObjIsGuildWarOpponent(&a, victim) &&
            (victim->PartyNumber < 0 || PartySize(victim->PartyNumber) < 5))
            gObjAddSelfDefenseTarget(&a, victim->m_Index);
    }
    int knockBack = 0;
    if (d >= 5)
    {
        if (IsMonster(t))
        {
            if (RandomBelow(26) == 0)
                gObjQueueMessage(&t, 4, a.m_Index, 100, 0);
        }
        else if (RandomBelow(4) == 0 && !gObjHasLiveHelperPet(&t))
        {
            knockBack = 1;
        }
        if (IsMonster(t) && gConfigread.DisableMSBEffect_Monster == 1)
            knockBack = 0;
        else if (IsUser(t) && gObjIsRidingFenrir(&t) && gConfigread.DisableMSBEffect_Character_Fenrir == 1)
            knockBack = 0;
        else if (IsUser(t) && !gObjIsRidingFenrir(&t) && gConfigread.DisableMSBEffect_Character == 1)
            knockBack = 0;
    }
    if (manaShieldUsed)
        GCManaSend(t.m_Index, static_cast<int>(t.Mana), REFILL_CURRENT, 0, t.BP);
    if (IsUser(a) && a.SkinClass == 9)
        GCMagicAttackSend(&a, 3, t.m_Index, 1);

    // 28-29: reflection, the life check, a raven owner killed by the reflection.
    if (d > 0)
    {
        const int reflect = std::min<int>(t.DamageReflect, gConfigArdo.MaxDamageReflectPercent);
        if (t.DamageReflect > gConfigArdo.MaxDamageReflectPercent)
            t.DamageReflect = static_cast<uint8_t>(gConfigArdo.MaxDamageReflectPercent);
        const int returned = d * reflect / 100;
        if (returned != 0)
            gObjQueueMessage(&t, 10, a.m_Index, 10, returned);
        if (gConfigArdo.ShieldSystemOn == 1)
            d -= shield;
        gObjLifeCheck(&t, &a, d, 0, knockBack, flags, 0, shield, 0);
    }
    else
    {
        GCDamageSend(a.m_Index, t.m_Index, 0, 0, flags, 0, 0);
    }
    if (IsUser(a) && a.Life <= 0 && a.DieCountdown <= 0)
    {
        a.DieCountdownKiller = &t;
        a.DieCountdown = 3;
        a.DieCountdownKillerIsUser = IsUser(t) ? 1 : 0;
    }
    return 1;
}

bool CDarkSpirit::RepairRaven(int owner)
{
    if (!gObjIsUserIndex(owner) || gObj[owner].pInventory == nullptr)
        return false;
    OBJECT_DATA& o = gObj[owner];
    // The raven stays where it is: only its life comes back, and the owner sees the new durability.
    const int position = o.DarkSpiritSlot;
    if (position < INVENTORY_BAG_START || position >= INVENTORY_SHOP_START ||
        o.pInventory[position].m_Code != RAVEN_ITEM_CODE)
        return false;
    o.pInventory[position].m_Durability = 255.0f;
    GCItemDurabilitySend(owner, static_cast<uint8_t>(position), 255);
    return true;
}

void gObjDarkSpiritAllocate(int users)
{
    RavenTable& table = Ravens();
    table.count = std::max(users, 0);
    table.records = std::make_unique<CDarkSpirit[]>(static_cast<size_t>(table.count));
}

void gObjDarkSpiritFree()
{
    RavenTable& table = Ravens();
    table.records.reset();
    table.count = 0;
}

CDarkSpirit* gObjDarkSpirit(int userIndex)
{
    RavenTable& table = Ravens();
    const int k = userIndex - ObjectFirstUserIndex();
    if (!gObjIsUserIndex(userIndex) || k < 0 || k >= table.count)
        return nullptr;
    return &table.records[static_cast<size_t>(k)];
}

void GCPetItemInfoSend(int owner, int position, int petKind, int change)
{
    if (!gObjIsUserIndex(owner))
        return;
    const CItem& pet = Item(gObj[owner], position);
    PMSG_PET_ITEM_INFO m{};
    m.Head[0] = 0xC1;
    m.Head[1] = sizeof(PMSG_PET_ITEM_INFO);
    m.Head[2] = 0xA9;
    m.PetKind = static_cast<uint8_t>(petKind);
    m.Change = static_cast<uint8_t>(change);
    m.Position = static_cast<uint8_t>(position);
    m.Level = static_cast<uint8_t>(pet.m_PetLevel);
    m.Experience = static_cast<uint32_t>(pet.m_PetExp - GetPetLevelExp(pet.m_PetLevel));
    m.Durability = static_cast<uint8_t>(pet.m_Durability);
    ClientPacketSend(owner, &m, sizeof(m));
}
