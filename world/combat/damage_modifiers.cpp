// The modifier chain of a computed hit: the defence reductions before the base damage, then hit-kind boosts,
// the target's reductions, the minimum damage, wear, pets, rings, wings, mounts, the per-skill scaling, buffs,
// duel, gens and class rates, and last the split of the damage between the target's shield and life.
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/attack_steps.h"
#include "world/combat/calc_common.h"
#include "world/combat/damage_flags.h"
#include "world/combat/damage_terms.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/hit_terms.h"
#include "world/combat/obj_attack.h"
#include "world/base/script_call.h"
#include "world/combat/wing_tables.h"
#include "world/crafting/lucky_item_system.h"
#include "world/data/world_state.h"
#include "world/data/moments.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_class.h"
#include "world/items/mount_wear.h"
#include "world/objects/item_wear.h"
#include "world/objects/object_messages.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/social/gens_system.h"
#include "world/social/new_pvp.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <tuple>

using namespace attack;

namespace
{
constexpr int kAttackingPet = 6657;  // group 13, index 1
constexpr int kWingsDoubleRaise = 6411;
constexpr int kSiegeMap = 30;
constexpr int kSiegeBattleState = 7;
constexpr int kRefillLifeMessage = 13;
constexpr int kRefillManaMessage = 14;
constexpr int kRefillShieldMessage = 15;
constexpr int kRefillDelayMs = 100;
constexpr int kPetPosition = 8;

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The life the rage fighter's skills cost with the attacking pet or the wings; -1 when no skill rule applies.
int RageFighterSkillCost(int skill)
{
    if (In(skill, {262, 263, 269, 558, 559, 562, 563}))
        return 4;
    if (In(skill, {265, 564, 566}))
        return 100;
    if (In(skill, {260, 261, 264, 270, 551, 552, 554, 555, 560, 561}))
        return 2;
    return -1;
}

bool OnChaosCastleMaps(int map)
{
    return (map >= 18 && map <= 23) || map == 53;
}

bool SiegeBetweenUsers(const OBJECT_DATA& a, const OBJECT_DATA& t)
{
    return rules::IsCastleSiegeServer() && gWorldState.castleSiege.State == kSiegeBattleState &&
           BothUsers(a, t) && a.MapNumber == kSiegeMap && t.MapNumber == kSiegeMap;
}

bool IsSiegeGate(const OBJECT_DATA& t)
{
    return IsMonster(t) && (t.Class == 277 || t.Class == 283);
}

// The class prefixes of the rate keys: a class outside 0-7 has no rate and keeps its damage.
int RateOf(const int32_t (&rates)[CAL_CLASS_COUNT], int cls, int damage)
{
    return cls >= 0 && cls < CAL_CLASS_COUNT ? Percent(damage, rates[cls]) : damage;
}

void QueueRefill(OBJECT_DATA& receiver, int message, const OBJECT_DATA& sender)
{
    gObjQueueMessage(&receiver, message, sender.m_Index, kRefillDelayMs, 0);
}

// rand() % 10000 below the chance x 100.
bool RollPerTenThousand(float chance)
{
    return static_cast<float>(RandomBelow(10000)) < chance * 100;
}

// Step 2: hit-kind boosts.
void HitKindBoosts(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    int& d = hit.damage;
    const int kind = hit.flags;
    if (kind != DAMAGE_FLAG_CRITICAL && kind != DAMAGE_FLAG_EXCELLENT)
        return;
    const bool critical = kind == DAMAGE_FLAG_CRITICAL;
    for (int buff : critical ? std::array<int, 3>{89, 122, 202} : std::array<int, 3>{90, 123, 203})
    {
        const int v = BuffValue(a, buff);
        if (v >= 1)
            d += Percent(d, v);
    }
    if (IsUser(a))
    {
        d += CompanionOption(a, critical ? 4 : 3);
        d += CompanionOption(a, critical ? 11 : 10, hit.target);
    }
}

// Steps 4-7: the target's reductions and the minimum damage.
void TargetReductions(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    if (t.DamageDecrease > gConfigArdo.MaximumDamageDec)
        t.DamageDecrease = static_cast<uint8_t>(std::max<int>(gConfigArdo.MaximumDamageDec, 0));
    d -= Percent(d, t.DamageDecrease);
    d -= static_cast<int8_t>(t.DamageDecreaseSkill);
    const int minimum = (a.Level + a.mLevel) / 10;
    if (d < minimum)
        d = std::max(minimum, 1);
    if (t.LastDispatchedSkill == 18 && d > 1)
        d >>= 1;
}

// Steps 8-9: wear on the target, the attacking pet's life cost.
void WearAndPetCost(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    gObjWearDownPet(&t, hit.damage);
    if (calc::RiddenMount(t) != nullptr)
        gObjInvenPetDurabilityDown(&t, hit.damage, 0);
    gMomentHitWearsHelpers.Raise(t, hit.damage);
    const CItem& pet = Item(a, kPetPosition);
    if (IsUser(a) && pet.m_Code == kAttackingPet && pet.m_Durability > 0.0f)
    {
        int cost = 3;
        if (a.Class == 6 && RageFighterSkillCost(hit.skillNumber) > 0)
            cost = RageFighterSkillCost(hit.skillNumber);
        PayLife(a, cost);
        SendLife(a);
    }
}

// Steps 10-12: the target's guarding pets and companions, the attacker's rings.
void PetsAndRings(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    if (IsUser(t))
    {
        if (gObjHasDamageAbsorbPet(&t) && d > 1)
            d = Percent(d, gConfigread.AngelReduceDamagePercent);
        int v = 0;
        if (d >= 2 && gMomentHelperOption.Ask(&t, 51, v, nullptr))
            d = static_cast<int>(d * (100 - v) / 100.0);
        v = 0;
        if (d >= 2 && gMomentHelperOption.Ask(&t, 54, v, &a))
            d = d * (100 - v) / 100;
        if (gObjHasLiveGuardianAngel(&t) && d > 1)
            d = Percent(d, gConfigread.GuardianAngelReduceDamagePercent);
    }
    if (!IsUser(a))
        return;
    static constexpr std::array<std::pair<int, int>, 7> kRings = {
        {{6732, 30}, {6733, 30}, {6734, 30}, {6819, 40}, {6820, 30}, {6821, 30}, {6822, 30}}};
    for (const auto& [code, bonus] : kRings)
    {
        const CItem& left = Item(a, kPositionRing1);
        const CItem& right = Item(a, kPositionRing2);
        const bool worn = (left.m_Code == code && left.m_Durability > 0.0f) ||
                          (right.m_Code == code && right.m_Durability > 0.0f);
        if (worn && d >= 2)
            d += bonus;
    }
}

// The life the attacker's wings cost per hit under the built-in rule.
int WingLifeCost(const OBJECT_DATA& a, const CItem& wings, int skill)
{
    if (wings.m_Code == 6410 && a.Class != 6)
        return wings.m_Durability > 0.0f ? 3 : 0;
    switch (a.Class)
    {
    case 0:
    case 2:
    case 5:
        return 1;
    case 7:
        return wings.m_Code == 6414 ? 3 : 1;
    case 6:
        return RageFighterSkillCost(skill) > 0 ? RageFighterSkillCost(skill) : 3;
    default:
        return 3;
    }
}

// Step 13: the attacker's wings raise the hit and cost it life.
void AttackerWings(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    if (!gObjHasLiveWings(&a))
        return;
    const CItem& wings = Item(a, kPositionWings);
    int& d = hit.damage;
    if (gConfigArdo.UseWingsCalcIncAttack == 0)
    {
        int cost = 0;
        CallFormulaScript(gConfigread.ItemCalcScript(), "Wings_DecreaseHP", "iiii>i",
                          std::make_tuple(static_cast<int>(wings.m_Code), static_cast<int>(wings.m_Durability),
                                          static_cast<int>(a.Class), hit.skillNumber),
                          cost);
        if (PayLife(a, cost))
        {
            int raised = d;
            CallFormulaScript(gConfigread.ItemCalcScript(), "Wings_CalcIncAttack", "iii>i",
                              std::make_tuple(d, static_cast<int>(wings.m_Code), static_cast<int>(wings.m_Level)),
                              raised);
            d = raised;
        }
    }
    else if (PayLife(a, WingLifeCost(a, wings, hit.skillNumber)))
    {
        if (wings.m_Code == kWingsDoubleRaise)
            d = d * 160 / 100;
        else
            ApplyWingAttackIncrease(wings, d);
    }
    SendLife(a);
}

struct RefillRolls
{
    bool lifeBit = false; // the wing row rolled the life refill with its excellent bit set
    bool manaBit = false;
};

// The absorb factor of a wing (b of the tables): 0 when the row has another formula.
int WingAbsorbBase(int code, int grade)
{
    if (grade == 13 || grade == 16 || grade == 18)
        return code == 6184 ? 76 : code == 6410 ? 29 : 61;
    if ((grade == 15 && code >= 6406 && code <= 6409) || (grade == 21 && code >= 6428 && code <= 6431))
    {
        const int first = grade == 15 ? 6406 : 6428;
        return code == first ? 87 : code == first + 1 ? 70 : 71;
    }
    return 0;
}

// Step 14 with the built-in table: the target's wings absorb their share and may roll their refills.
RefillRolls WingAbsorbTable(AttackHit& hit, const CItem& wings, float absorbBonus)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    RefillRolls rolls;
    const int code = wings.m_Code;
    const int level = wings.m_Level;
    const int grade = GetItemWingGrade(code);
    const float bonus = absorbBonus;
    if (grade == 13 || grade == 16 || grade == 18)
    {
        d = static_cast<int>(d * (WingAbsorbBase(code, grade) - (2 * level - bonus)) / 100.0);
        rolls.lifeBit = (wings.m_Excellent & 4) != 0;
        rolls.manaBit = (wings.m_Excellent & 8) != 0;
        if (RollPerTenThousand(static_cast<float>(rolls.lifeBit ? 5 : 0) + t.MasterEffects.Effect368))
            QueueRefill(t, kRefillLifeMessage, a);
        if (RollPerTenThousand(static_cast<float>(rolls.manaBit ? 5 : 0) + t.MasterEffects.Effect367))
            QueueRefill(t, kRefillManaMessage, a);
    }
    else if (WingAbsorbBase(code, grade) != 0)
    {
        d = static_cast<int>(d * (WingAbsorbBase(code, grade) - (2 * level - bonus)) / 100.0);
        rolls.lifeBit = (wings.m_Excellent & 2) != 0;
        if (RandomBelow(100) < (rolls.lifeBit ? 5 : 0))
            QueueRefill(t, kRefillLifeMessage, a);
    }
    else if (grade == 17 || grade == 20)
    {
        d = static_cast<int>(d * (40 - bonus) / 100.0);
        if (RandomBelow(100) < 4)
            QueueRefill(t, kRefillLifeMessage, a);
    }
    else if (code == 6193 || code == 6413)
        d = d * 2 * (45 - level) / 100;
    else if (code == 6686)
        d = d * (90 - level) / 100;
    else if (code >= 6423 && code <= 6426)
        d = d * (71 - 2 * level) / 100;
    else if (grade == 14)
        d = In(code, {6274, 6279, 6422}) ? d * 88 / 100 : d * 80 / 100;
    else if (code == 6185 || code <= 6146)
        d = d * 2 * (44 - level) / 100;
    else
        d = d * (75 - 2 * level) / 100;
    return rolls;
}

// Steps 14-15: the target's wings, then the refills outside the table.
void TargetWingsAndRefills(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    RefillRolls rolls;
    if (gObjHasLiveWings(&t))
    {
        const CItem& wings = Item(t, kPositionWings);
        const float bonus = t.MasterEffects.Wing > 0 ? t.MasterEffects.Wing : 0.0f;
        if (gConfigArdo.UseWingsCalcAbsorb != 1)
            ScriptWingAbsorb(hit);
        else if (hit.damage > 1)
        {
            rolls = WingAbsorbTable(hit, wings, bonus);
        }
    }
    if (IsUser(t))
    {
        const float life = t.MasterEffects.Effect368;
        const float mana = t.MasterEffects.Effect367;
        if (!rolls.lifeBit && life > 0 && RollPerTenThousand(life))
            QueueRefill(t, kRefillLifeMessage, a);
        if (!rolls.manaBit && mana > 0 && RollPerTenThousand(mana))
            QueueRefill(t, kRefillManaMessage, a);
    }
    const float shield = a.MasterEffects.MasterEffect372;
    if (IsUser(a) && shield > 0 && RollPerTenThousand(shield))
        QueueRefill(a, kRefillShieldMessage, t);
}

// Steps 16-18: the first and second mounts.
void Mounts(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    if (gObjIsRidingDinorant(&a))
    {
        if (PayLife(a, 1))
            hit.damage = hit.damage * 115 / 100;
        SendLife(a);
    }
    TargetMountCuts(hit);
}

// Step 28: the rise of a horn mount's kind; the red setting when no kind applies and the mount holds.
int FenrirRise(const CItem& mount, bool attack)
{
    for (int rise : attack ? std::array<int, 3>{mount.GetGoldFenrirAttackRise(), mount.GetBlackFenrirAttackRise(),
                                                mount.GetBlueFenrirAttackRise()}
                           : std::array<int, 3>{mount.GetGoldFenrirDefRise(), mount.GetBlackFenrirDefRise(),
                                                mount.GetBlueFenrirDefRise()})
        if (rise >= 1)
            return rise;
    if (mount.m_Durability >= 1.0f)
        return attack ? gConfigread.RedFenrirAttackRise : gConfigread.RedFenrirDefRise;
    return 0;
}

// Steps 21-30: what is left after the skill effects: buffs, mounts, maps and option additions.
bool BuffsMapsAndMounts(AttackHit& hit, int& result)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    if (HasBuff(t, 34))
    {
        d = 0;
        GCDamageSend(a.m_Index, t.m_Index, 0, 0, 0, 0, 0);
        result = 0;
        return false;
    }
    const CItem* mount = calc::RiddenMount(a);
    if (hit.skillNumber == 0 && mount != nullptr && mount->m_Code == 6659)
        d = d * 130 / 100;
    ManaShieldCut(hit);
    if (IsUser(a))
    {
        if (a.lpUserData != nullptr)
            d += a.lpUserData->SetOption168;
        // Against a user: the buff figure of effect 101 and the 380 option of type 2.
        if (IsUser(t))
            d += a.PvPDamageBonus + a.Item380OptionSums.Sum(2);
    }
    PvpMapCut(hit);
    SiegeSideCut(hit);
    SiegeGateCut(hit);
    d = static_cast<int>(d + d * a.AttackFigures.DamagePercentBonus / 100.0);
    if (gObjIsRidingFenrir(&a))
    {
        const CItem& horn = Item(a, a.RidePetSlot);
        const int x = horn.GetFenrirAttackBonus() + FenrirRise(horn, true);
        if (x >= 1)
            d += Percent(d, x);
    }
    if (gObjIsRidingFenrir(&t))
    {
        const CItem& horn = Item(t, t.RidePetSlot);
        const int y = horn.GetFenrirDefenseBonus() + FenrirRise(horn, false);
        if (y >= 1)
            d -= Percent(d, y);
    }
    if (HasBuff(t, 183))
        d = d * (100 - BuffValue(t, 183)) / 100;
    if (IsUser(t))
    {
        d -= CompanionOption(t, 6);
        d -= CompanionOption(t, 13, &a);
    }
    return true;
}

// Step 35: skill 76 between users wears one random armour piece to half.
void PlasmaStormArmourWear(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (hit.skillNumber != 76 || !BothUsers(a, t) || hit.damage < 1 ||
        (a.CastleSide != 0 && a.CastleSide == t.CastleSide))
        return;
    const int position = RandomBelow(5) + 2;
    CItem& item = Item(t, position);
    if (!item.IsItem())
        return;
    int rate = 50;
    if (t.MasterEffects.MasterEffect300 > 0)
        rate += t.MasterEffects.MasterEffect300Level;
    if (!HasBuff(t, 100) && !g_LuckyItemSystem.IsLuckyEquipment(item.m_Code))
        item.m_Durability = std::max(static_cast<float>(static_cast<int>(rate * item.m_Durability / 100.0)), 0.0f);
    GCItemDurabilityChangeSend(t.m_Index, static_cast<uint8_t>(position), static_cast<uint8_t>(item.m_Durability), 0);
}

}

void attack::ScriptWingAbsorb(AttackHit& hit)
{
    const OBJECT_DATA& t = *hit.target;
    const CItem& wings = Item(t, kPositionWings);
    const double bonus = t.MasterEffects.Wing > 0 ? t.MasterEffects.Wing : 0.0;
    int absorbed = hit.damage;
    CallFormulaScript(gConfigread.ItemCalcScript(), "Wings_CalcAbsorb", "iiid>i",
                      std::make_tuple(hit.damage, static_cast<int>(wings.m_Code), static_cast<int>(wings.m_Level),
                                      bonus),
                      absorbed);
    hit.damage = absorbed;
}

void attack::TargetMountCuts(AttackHit& hit)
{
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    if (gObjIsRidingDinorant(&t))
    {
        const int x = Item(t, t.RidePetSlot).GetFenrirAttackBonus();
        if (PayLife(t, 1))
            d = d * (90 - x) / 100;
        SendLife(t);
    }
    if (gObjIsRidingDarkHorse(&t))
    {
        if (PayLife(t, 1))
            d = d * (100 - (Item(t, t.RidePetSlot).m_PetLevel + 30) / 2) / 100;
        SendLife(t);
    }
}

void attack::ManaShieldCut(AttackHit& hit)
{
    if (hit.damage > 0)
        hit.damage -= Percent(hit.damage, ManaShieldDamageCut(*hit.target));
}

void attack::PvpMapCut(AttackHit& hit)
{
    const OBJECT_DATA& a = *hit.attacker;
    const OBJECT_DATA& t = *hit.target;
    if (BothUsers(a, t) && ((OnChaosCastleMaps(a.MapNumber) && OnChaosCastleMaps(t.MapNumber)) ||
                            (a.MapNumber == 97 && t.MapNumber == 97)))
        hit.damage = hit.damage * 50 / 100;
}

void attack::SiegeSideCut(AttackHit& hit)
{
    const OBJECT_DATA& a = *hit.attacker;
    const OBJECT_DATA& t = *hit.target;
    if (!SiegeBetweenUsers(a, t))
        return;
    int& d = hit.damage;
    if (a.CastleSide == t.CastleSide)
        d = gWorldState.castleSiege.FriendlyFire == 0 ? 0 : Percent(d, gWorldState.castleSiege.SameSideDamageRate);
    else
        d = Percent(d, gWorldState.castleSiege.OtherSideDamageRate);
}

void attack::SiegeGateCut(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    if (!IsUser(a) || !IsSiegeGate(*hit.target))
        return;
    int& d = hit.damage;
    if (HasBuff(a, 10))
    {
        d += d * 20 / 100;
    }
    else if (!HasBuff(a, 11))
    {
        CountSiegeGateHit(a, d);
        d = d * 5 / 100;
    }
}

// Steps 31-34: duel, gens and class rates.
void attack::DuelGensAndClassRates(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int& d = hit.damage;
    if (gObjAreDuelPartners(&a, &t) != 0)
        d = Percent(d, g_NewPVP.DamageReduction);
    if (BothUsers(a, t) && g_GensSystem.IsMapBattleZone(a.MapNumber) && g_GensSystem.IsMapBattleZone(t.MapNumber) &&
        g_GensSystem.IsPkEnableInBattleZone(&a, &t))
        d = Percent(d, g_GensSystem.DamageReduction);
    if (BothUsers(a, t))
    {
        d = Percent(d, gConfigArdo.GeneralDamageRatePvP);
        d = RateOf(gConfigArdo.DamageRatePvP, a.Class, d);
        if (a.Class < CAL_CLASS_COUNT && t.Class < CAL_CLASS_COUNT)
            d = Percent(d, gConfigArdo.DamageRateTo[a.Class][t.Class]);
    }
    else if (IsUser(a) && IsMonster(t))
    {
        d = Percent(d, gConfigArdo.GeneralDamageRatePvM);
        d = RateOf(gConfigArdo.DamageRatePvM, a.Class, d);
    }
    d = std::max(d, 0);
}

// Step 38: the damage reaches the target.
void attack::Deal(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (BothUsers(a, t))
        DealBetweenUsers(hit, hit.damage, true);
    else if (ObjectAt(a.SummonIndex) != nullptr || IsUser(t))
    {
        const int shield = gObjGetShieldDamage(&a, &t, hit.damage);
        t.Shield -= shield;
        hit.shieldDamage += shield;
        LoseLife(t, hit.damage - shield);
    }
    else
        LoseLife(t, hit.damage);
}

void CObjAttack::ReduceTargetDefense(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    const int x = DexterityTotal(t) / 3;
    auto lower = [&](float fortyLess) {
        const float y = std::max(fortyLess / 100, 0.1f);
        hit.defense = static_cast<int>(static_cast<float>(hit.defense) - y * static_cast<float>(x));
        hit.defenseBefore = static_cast<int>(static_cast<float>(hit.defenseBefore) - y * static_cast<float>(x));
    };
    if (IsUser(t) && HasBuff(t, 81))
        lower(static_cast<float>(40 - EffectTotal(t, 32)));
    if (HasBuff(t, 150) || HasBuff(t, 151) || HasBuff(t, 152))
        lower(40 - (static_cast<float>(EffectTotal(t, 32)) + a.MasterEffects.MasterEffect469));
    if (t.Connected < PLAYER_PLAYING)
        return;
    for (int buff : {77, 163})
    {
        if (!HasBuff(t, buff))
            continue;
        const int v = BuffValue(t, buff);
        hit.defense -= Percent(hit.defense, v);
        hit.defenseBefore -= Percent(hit.defense, v);
    }
}

bool CObjAttack::ApplyDamageModifiers(AttackHit& hit, int& result)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    HitKindBoosts(hit);
    if (hit.lowRate != 0)
        hit.damage = hit.damage * 30 / 100;
    TargetReductions(hit);
    WearAndPetCost(hit);
    PetsAndRings(hit);
    AttackerWings(hit);
    TargetWingsAndRefills(hit);
    Mounts(hit);
    if (t.Live == 0)
        return true;
    if (!ApplySkillDamage(hit, result))
        return false;
    if (!BuffsMapsAndMounts(hit, result))
        return false;
    DuelGensAndClassRates(hit);
    PlasmaStormArmourWear(hit);
    if (rules::IsCastleSiegeServer() && gWorldState.castleSiege.State != kSiegeBattleState &&
        IsUser(a) && IsSiegeGate(t) && t.MapNumber == kSiegeMap)
    {
        result = 0;
        return false;
    }
    if (hit.isFollowUpHit == 0 && BothUsers(a, t))
    {
        // The five weapon masteries that strike users harder; each holds only while its weapon is in hand.
        using MW = MasterFigureValues;
        const MasterFigureValues& m = a.MasterEffects;
        for (float add : {m.Weapon(MW::W352), m.Weapon(MW::W401), m.Weapon(MW::W439), m.Weapon(MW::W467),
                          m.Weapon(MW::W531)})
            if (add > 0)
                hit.damage = static_cast<int>(static_cast<float>(hit.damage) + add);
    }
    Deal(hit);
    return true;
}
