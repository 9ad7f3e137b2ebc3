// The elemental part of a hit: the pentagram of a user or the element of a monster, the cycle of five
// elements, the elemental attack and defence, the success roll, the rates, the pentagram's procs and the split
// between shield and life.
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/calc_character.h"
#include "world/combat/damage_flags.h"
#include "world/combat/damage_terms.h"
#include "world/combat/derived_stats.h"
#include "world/combat/hit_terms.h"
#include "world/combat/obj_attack.h"
#include "world/base/script_call.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/world_state.h"
#include "world/data/items/item.h"
#include "world/objects/object_death.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <tuple>

using namespace attack;

namespace
{
constexpr int kSiegeMap = 30;
constexpr int kSiegeBattleState = 7;
constexpr uint32_t kShieldBuffPauseMs = 120000;
constexpr uint32_t kProcPauseMs = 60000;

constexpr const char* kClassFunctions[8] = {
    "WizardElementalDamageCalc",   "KnightElementalDamageCalc", "ElfElementalDamageCalc",
    "GladiatorElementalDamageCalc", "LordElementalDamageCalc",  "SummonerElementalDamageCalc",
    "RageFighterElementalDamageCalc", "GrowLancerElementalDamageCalc"};

// Relation of the attacker's element to the target's: k = (t - a) mod 5.
struct ElementRelation
{
    int attackUsers;  // user against user
    int attackOthers; // other pairs
    int defense;
};
constexpr std::array<ElementRelation, 5> kRelations = {{
    {130, 100, 100},
    {117, 90, 110},
    {123, 95, 105},
    {136, 105, 95},
    {143, 110, 90},
}};

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

int Relation(int attackerElement, int targetElement)
{
    return ((targetElement - attackerElement) % 5 + 5) % 5;
}

int ElementOf(const OBJECT_DATA& o)
{
    return o.ElementNumber >= 1 && o.ElementNumber <= 5 ? o.ElementNumber : 0;
}

// Class group of an object: 1 users of classes 0, 2, 3, 5; 2 users of classes 1, 4, 6, 7; monsters are both.
bool InClassGroup(const OBJECT_DATA& o, int group)
{
    if (!IsUser(o))
        return group == 1 || group == 2;
    const bool first = In(o.Class, {0, 2, 3, 5});
    return group == 1 ? first : group == 2 && !first;
}

// The selector-value pairs that count against an object: a kind selector matches its Type, a group
// selector its class group.
int KindValue(const PentagramSelectorValue& p, const OBJECT_DATA& other)
{
    return p.Selector == other.Type ? p.Value : 0;
}
int GroupValue(const PentagramSelectorValue& p, const OBJECT_DATA& other)
{
    return p.Selector != 0 && InClassGroup(other, p.Selector) ? p.Value : 0;
}

// x raised by the pentagram's damage or defence flag (10 %) and its two shared flags (5 % each).
int RaiseByFlags(int x, uint8_t ownFlag, const PentagramFigures& p)
{
    const auto raise = [](int v, float rate) { return static_cast<int>(static_cast<float>(v) + v * rate); };
    if (ownFlag != 0)
        x = raise(x, 0.10f);
    for (uint8_t shared : p.SharedFlag)
        if (shared != 0)
            x = raise(x, 0.05f);
    return x;
}

bool HasOwnElementBuff(OBJECT_DATA& o)
{
    const int element = ElementOf(o);
    return element != 0 && HasBuff(o, 178 + element);
}

// The elemental defence the target starts from.
int BaseElementalDefense(OBJECT_DATA& attacker, OBJECT_DATA& target)
{
    if (!IsUser(target))
        return target.ElementValues[ELEMENT_DEFENSE];
    const PentagramFigures& p = target.Pentagram;
    int d = gObjHasPentagram(target) ? RaiseByFlags(Item(target, kPositionPentagram).m_Defense, p.DefenseFlag, p) : 0;
    if (gConfigArdo.FormulaDefenseElemental == 1 && IsUser(attacker))
    {
        int part = 0;
        CallFormulaScript(gObjAttack.Script(), "ElementalDefenseCalc", "ii>i",
                          std::make_tuple(static_cast<int>(target.Class), static_cast<int>(target.Dexterity)), part);
        d += part;
    }
    return d;
}

int AttackSuccess(OBJECT_DATA& a, const OBJECT_DATA& t)
{
    const PentagramFigures& p = a.Pentagram;
    int s = 0;
    if (IsUser(a))
    {
        const int base = StrengthTotal(a) / 4 + DexterityTotal(a) * 3 / 2 + (a.Level + a.mLevel) * 5;
        s = base * (p.AttackSuccessPercent + 1);
    }
    else
    {
        s = a.ElementValues[ELEMENT_ATTACK_RATE];
    }
    s += (p.AttackGroup[1].Selector == t.Type ? p.SuccessAgainstKind : 0) + p.FlatSuccess[0] + p.FlatSuccess[1];
    if (HasBuff(a, 245))
        s = static_cast<int>(s * 1.5);
    const int weakened = BuffValue(a, 242);
    if (weakened > 0)
        s -= s * weakened / 100;
    return s;
}

int DefenseSuccess(const OBJECT_DATA& a, const OBJECT_DATA& t)
{
    const PentagramFigures& p = t.Pentagram;
    int r = 0;
    if (IsUser(t))
    {
        const int divisor = In(t.Class, {2, 5, 7}) ? 4 : t.Class == 4 ? 7 : t.Class == 6 ? 10 : 3;
        const int base = t.Dexterity / divisor;
        r = base + (p.DefenseSuccessPercent + base) / 100;
    }
    else
    {
        r = t.ElementValues[ELEMENT_DEFENSE_RATE];
    }
    return r + (p.DefenseGroup[1].Selector == a.Type ? p.DefenseSuccessAgainstKind : 0) + p.FlatDefenseSuccess[0] +
           p.FlatDefenseSuccess[1];
}

bool ProcPaused(uint32_t& last, uint32_t pause)
{
    const uint32_t now = GetTickCount();
    if (last != 0 && now - last <= pause)
        return true;
    last = now;
    return false;
}

// Step 4 of the elemental attack: the pentagram's procs on an elemental hit above 0.
void ElementalProcs(OBJECT_DATA& a, OBJECT_DATA& t, int& e)
{
    const PentagramFigures& p = a.Pentagram;
    if (HasBuff(t, 238))
        e = static_cast<int>(e * 0.1);
    if (RandomBelow(100) < p.StunChance)
        gObjAddBuffEffect(&t, 186, 20, 0, 0, 0, 20, 0, kNoCaster);
    const int element = ElementOf(a);
    if (element != 0 && RandomBelow(100) < p.DebuffChance)
    {
        static constexpr std::array<int, 5> kDebuffEffects = {83, 82, 84, 81, 0};
        const int buff = 173 + element;
        int seconds = 0;
        CallFormulaScript(gObjAttack.Script(), "ElementalDebuffGetDuration", "ii>i",
                          std::make_tuple(buff, a.Level + a.mLevel), seconds);
        gObjAddBuffEffect(&t, buff, kDebuffEffects[static_cast<size_t>(element - 1)], 0, 0, 0, seconds, 0, kNoCaster);
        if (IsUser(t))
            gObjCalCharacter.Recalculate(t.m_Index);
    }
    if (p.ShieldAbsorb > 0 && RandomBelow(100) < 30)
    {
        a.Shield = std::min(static_cast<int>(a.Shield + p.ShieldAbsorb / 100.0 * e), a.MaxShield);
        SendLife(a);
    }
    if (p.LifeAbsorb > 0 && RandomBelow(100) < 30)
    {
        a.Life = std::min(a.Life + p.LifeAbsorb / 100.0 * e, a.AddLife + a.MaxLife);
        SendLife(a);
    }
    const PentagramFigures& tp = t.Pentagram;
    if (tp.ShieldBuffDuration > 0 && t.MaxShield > 0 && t.Shield % t.MaxShield < 21 && RandomBelow(100) < 50 &&
        !ProcPaused(t.PentagramProcTick[0], kShieldBuffPauseMs))
        gObjAddBuffEffect(&t, 238, 0, 0, 0, 0, tp.ShieldBuffDuration, 0, kNoCaster);
    if (In(t.Class, {275, 295, 459, 561, 673, 716, 717}) && !IsUser(t))
        return;
    struct Proc
    {
        int buff;
        int chance;
        int effectType;
        bool valueIsSeconds;
    };
    static constexpr std::array<Proc, 4> kProcs = {{{239, 30, 18, false}, {240, 10, 20, true}, {241, 5, 0, true},
                                                    {242, 30, 0, false}}};
    for (size_t i = 0; i < kProcs.size(); ++i)
    {
        const int value = p.BuffProc[i];
        const Proc& proc = kProcs[i];
        if (value <= 0 || RandomBelow(100) >= proc.chance || ProcPaused(a.PentagramProcTick[i + 1], kProcPauseMs))
            continue;
        if (proc.buff == 239)
            t.LastAttacker = &a;
        const int seconds = proc.valueIsSeconds ? value : 50;
        const int effectValue = proc.buff == 239 || proc.buff == 242 ? value : 0;
        const int effectType = proc.buff == 242 ? 0 : proc.effectType;
        gObjAddBuffEffect(&t, proc.buff, effectType, effectValue, 0, 0, seconds, 0, a.m_Index);
    }
    if (p.PunishPercent > 0 && RandomBelow(100) < 30)
    {
        const int punish = std::min(static_cast<int>(p.PunishPercent * t.MaxLife / 100), gConfigArdo.PunishMaxDamage);
        LoseLife(t, punish);
        gObjLifeCheck(&t, &a, punish, 0, 0, 0, 0, 0, 0);
    }
}
}

int CObjAttack::CalcElementalDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, uint8_t& element,
                                    uint8_t& damageType, int physicalDamage, int defenseBefore)
{
    element = 0;
    damageType = 0;
    if (attacker == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    const int ae = ElementOf(a);
    const int te = ElementOf(t);
    element = static_cast<uint8_t>(ae);
    if (ae == 0)
        return 0;
    const bool userAttacker = IsUser(a);
    const bool userTarget = IsUser(t);
    const PentagramFigures& p = a.Pentagram;

    // 1-4: the range and the value rolled in it.
    bool critical = false;
    bool maximum = false;
    int low = 0;
    int high = 0;
    if (userAttacker)
    {
        const CItem& pentagram = Item(a, kPositionPentagram);
        int pmin = gObjHasPentagram(a) ? pentagram.m_DamageMin : 0;
        int pmax = gObjHasPentagram(a) ? pentagram.m_DamageMax : 0;
        critical = RandomBelow(10000) < KindValue(p.CriticalChance, t);
        if (!critical)
        {
            int chance = KindValue(p.MaximumChance, t);
            static constexpr std::array<int, 3> kBoosts = {1000, 500, 2500};
            for (size_t i = 0; i < kBoosts.size(); ++i)
                chance += p.MaximumBoostFlag[i] != 0 ? kBoosts[i] : 0;
            maximum = RandomBelow(10000) < chance;
        }
        pmin = RaiseByFlags(pmin, p.DamageFlag, p);
        pmax = RaiseByFlags(pmax, p.DamageFlag, p);
        if (a.Class < 8)
            CallFormulaScript(Script(), kClassFunctions[a.Class], "iiiiii>ii",
                              std::make_tuple(a.Strength + p.StatBonus[0], a.Dexterity + p.StatBonus[1],
                                              a.Vitality + p.StatBonus[3], a.Energy + p.StatBonus[2], pmin, pmax),
                              low, high);
    }
    else
    {
        low = a.ElementValues[ELEMENT_DAMAGE_MIN];
        high = a.ElementValues[ELEMENT_DAMAGE_MAX];
    }
    if (maximum)
        low = high;
    int v = 0;
    if (a.ElementOne != 0)
        v = RandomBelow(std::abs(high - low) + 1) + low;
    else if (a.ElementPair[0] != 0)
        v = high;
    else if (a.ElementPair[1] != 0)
        v = low;

    // 5-6: the attacker's additions.
    if (userAttacker)
    {
        v += p.FlatAttack[0] + KindValue(p.AttackKind[0], t) + KindValue(p.AttackKind[1], t) +
             GroupValue(p.AttackGroup[0], t) + GroupValue(p.AttackGroup[1], t) + p.FlatAttack[1] + p.FlatAttack[2];
        if (p.PhysicalShareFlag != 0)
            v += physicalDamage / 100;
        v += v * KindValue(p.AttackPercentKind, t) / 100;
        if (v > 0)
        {
            if (HasOwnElementBuff(a))
                v += v * 5 / 100;
            if (p.AttackGroup[0].Selector == t.Type && p.AttackPercentByGroup > 0)
                v += v * p.AttackPercentByGroup / 100;
            if (p.GeneralAttackPercent > 0)
                v += v * p.GeneralAttackPercent / 100;
            if (HasBuff(a, 245))
                v = static_cast<int>(v * 1.5);
        }
    }

    // 7-8: the target's defence, and its change of the attacker's value.
    const PentagramFigures& tp = t.Pentagram;
    int d = BaseElementalDefense(a, t);
    if (userTarget && gObjHasPentagram(t))
    {
        d += tp.FlatDefense[0] + KindValue(tp.DefenseKind[0], a) + KindValue(tp.DefenseKind[1], a) +
             GroupValue(tp.DefenseGroup[0], a) + GroupValue(tp.DefenseGroup[1], a);
        if (tp.DoubleDefenseFlag != 0)
            d += 2 * defenseBefore * 10 / 100;
        d += tp.FlatDefense[1] + tp.FlatDefense[2];
    }
    if (userTarget && HasOwnElementBuff(t))
        d += d * 5 / 100;
    if (userTarget)
        v -= v * KindValue(tp.AttackChange, a) / 100;

    // 9-10: the element factors.
    int f = 0;
    int g = 0;
    if (te == 0)
    {
        f = userAttacker && userTarget ? 143 : !userAttacker && userTarget ? 110 : 100;
        g = userTarget ? 80 : userAttacker ? 130 : 0;
    }
    else
    {
        const ElementRelation& r = kRelations[static_cast<size_t>(Relation(ae, te))];
        f = userAttacker && userTarget ? r.attackUsers : r.attackOthers;
        g = r.defense;
    }
    if (userAttacker)
        for (const PentagramSelectorValue& factor : p.ElementAttackFactor)
            f += factor.Selector == te && te != 0 ? factor.Value : 0;
    if (userAttacker && userTarget)
        f *= 2;
    if (userAttacker)
        v += CompanionOption(a, 18) + CompanionOption(a, 20);
    int attack = f * v / 100;
    if (userAttacker && userTarget)
        for (const PentagramSelectorValue& factor : tp.ElementDefenseFactor)
            g += factor.Selector == ae ? factor.Value : 0;
    if (userTarget && Item(t, kPositionPentagram).m_Valid != 0 && gObjHasPentagram(t))
        d += CompanionOption(t, 19) + CompanionOption(t, 21);
    const int defense = g * d / 100;

    // 11-12: a small fixed damage, or the rated difference.
    int result = 0;
    if (attack - defense < 1 || attack < 11)
    {
        const int level = a.Level + a.mLevel;
        if (userAttacker && userTarget)
            result = level / (70 + RandomBelow(31));
        else if (userAttacker)
            result = a.Level > t.Level + 10 ? (level - t.Level) / (70 + RandomBelow(31)) : 0;
        else
            result = userTarget ? 0 : attack;
    }
    else
    {
        if (userAttacker && userTarget && a.Class < CAL_CLASS_COUNT && t.Class < CAL_CLASS_COUNT)
            attack = attack * gConfigArdo.ElementalDamageRateTo[a.Class][t.Class] / 100;
        else if (userAttacker && a.Class < CAL_CLASS_COUNT)
            attack = attack * gConfigArdo.ElementalDamageRatePvM[a.Class] / 100;
        attack -= defense;
        if (critical)
        {
            attack = static_cast<int>(attack * 1.5);
            damageType = 6;
        }
        else if (maximum)
        {
            damageType = 7;
        }
        if (tp.DefenseGroup[0].Selector == a.Type)
            attack -= v * tp.AbsorbAgainstKind / 100;
        if (tp.GeneralAbsorbPercent > 0)
            attack -= v * tp.GeneralAbsorbPercent / 100;
        result = attack;
    }

    // 13-14: nullified hits.
    const int k = Relation(ae, te);
    if (userTarget && tp.NullifyFlag[0] != 0 && RandomBelow(100) < 5 && te != 0 && (k == 3 || k == 4))
        result = 0;
    if (HasBuff(a, 243))
        result = 0;
    if (userTarget && tp.NullifyFlag[1] != 0 && RandomBelow(100) < 5)
        result = 0;
    if (a.PartyNumber >= 0 && a.PartyNumber == t.PartyNumber)
        result = 0;

    // 15-16: the success roll; a monster always hits.
    if (!userAttacker)
        return result;
    const int s = AttackSuccess(a, t);
    const int r = DefenseSuccess(a, t);
    if (s < r || s <= 0)
        return 0;
    return RandomBelow(s) >= r ? result : 0;
}

int CObjAttack::ElementalAttack(OBJECT_DATA* attacker, OBJECT_DATA* target, int hitEffect, int flags, int damage,
                                int defense)
{
    if (attacker == nullptr || target == nullptr)
        return 1;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    const bool userAttacker = IsUser(a);
    const bool computes =
        (userAttacker ? gObjHasPentagram(a) && Item(a, kPositionPentagram).m_Valid != 0 : ElementOf(a) != 0) &&
        (flags & 0x0F) != DAMAGE_FLAG_PRESET;
    if (!computes)
        return 1;
    uint8_t element = 0;
    uint8_t type = 0;
    int e = CalcElementalDamage(&a, &t, element, type, damage, defense);
    const bool bothUsers = BothUsers(a, t);
    if (rules::IsCastleSiegeServer() && gWorldState.castleSiege.State == kSiegeBattleState && bothUsers &&
        a.MapNumber == kSiegeMap && t.MapNumber == kSiegeMap && a.CastleSide == t.CastleSide &&
        gWorldState.castleSiege.FriendlyFire == 0)
        e = 0;
    if (userAttacker && a.Class < CAL_CLASS_COUNT)
    {
        if (IsUser(t) && t.Class < CAL_CLASS_COUNT)
        {
            e = gConfigArdo.ElementalDamageRatePvP[a.Class] * (gConfigArdo.GeneralElementalDamageRatePvP * e / 100) /
                100 * gConfigArdo.ElementalDamageRateTo[a.Class][t.Class] / 100;
            if (gObjAreDuelPartners(&a, &t) == 0 && g_GensSystem.IsPkEnableInBattleZone(&a, &t))
                e = e * g_GensSystem.DamageReduction / 100;
        }
        else if (!IsUser(t))
        {
            e = gConfigArdo.ElementalDamageRatePvM[a.Class] * (gConfigArdo.GeneralElementalDamageRatePvM * e / 100) /
                100;
        }
    }
    if (e > 0)
        ElementalProcs(a, t, e);

    // The strike marks go with the damage type, or with the element when there is no type.
    const uint8_t marks = static_cast<uint8_t>(flags & (DAMAGE_FLAG_STRIKE_ODD | DAMAGE_FLAG_STRIKE_EVEN));
    const uint8_t shown = type != 0 ? static_cast<uint8_t>(type + marks) : static_cast<uint8_t>(element + marks);
    if (e < 1)
    {
        GCElementalDamageSend(a.m_Index, t.m_Index, 0, shown, 0);
        return 1;
    }
    if (bothUsers)
    {
        // The shield takes nine tenths as far as it reaches; life takes the rest of the hit.
        const int shield = std::min(e * 90 / 100, std::max(t.Shield, 0));
        t.Shield -= shield;
        LoseLife(t, e - shield);
    }
    else
    {
        LoseLife(t, e);
    }
    if (IsUser(t))
        SendLife(t);
    gObjLifeCheck(&t, &a, e, 0, hitEffect, shown, 0, 0, 1);
    if (t.Class == 718 && !IsUser(t) && HasBuff(t, 72))
        gObjRemoveBuffEffect(&t, 72);
    return 1;
}
