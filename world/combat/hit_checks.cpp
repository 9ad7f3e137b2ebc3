// Whether a blow hits (one check for every attack, one for user against user), the defender's effective
// defence, and the strike marks of the multi-strike skills.
#include "world/combat/obj_base_attack.h"

#include "common/log.h"
#include "world/combat/attack_common.h"
#include "world/data/combat/combo_attack.h"
#include "world/combat/damage_flags.h"
#include "world/data/moments.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/data/items/item_class.h"
#include "world/data/user_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace attack;

namespace
{
// How a multi-strike skill marks its strikes.
enum class StrikeRule : uint8_t
{
    None,
    OddEven, // 16 on odd strikes, 32 on even ones
    Fourths, // 16, and 32 on every fourth
    Thirds,  // 16, and 32 on every third
};

// The three places that mark strikes; class 7 marks them differently in each.
enum StrikePlace : int
{
    STRIKE_ON_MISS = 0,
    STRIKE_ON_PVP_MISS = 1,
    STRIKE_ON_HIT = 2,
};

struct StrikeRow
{
    std::initializer_list<int> skills;
    std::array<StrikeRule, 3> rules; // by StrikePlace
};

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

StrikeRule RuleOf(int cls, int skill, StrikePlace place)
{
    using R = StrikeRule;
    static const StrikeRow kGrowLancer[] = {
        {{274}, {R::Thirds, R::Thirds, R::Thirds}},
        {{276, 688}, {R::OddEven, R::OddEven, R::OddEven}},
        {{277, 699}, {R::OddEven, R::None, R::None}},
        {{691, 692, 694, 695}, {R::OddEven, R::OddEven, R::Thirds}},
    };
    if (cls == 6)
        return In(skill, {261, 263, 552, 555, 559, 563}) ? R::OddEven : R::Fourths;
    if (cls == 7)
        for (const StrikeRow& row : kGrowLancer)
            if (In(skill, row.skills))
                return row.rules[place];
    return R::None;
}

int StrikeMark(int cls, int skill, uint8_t hitCount, StrikePlace place)
{
    if (hitCount == 0)
        return 0;
    switch (RuleOf(cls, skill, place))
    {
    case StrikeRule::OddEven:
        return hitCount % 2 != 0 ? DAMAGE_FLAG_STRIKE_ODD : DAMAGE_FLAG_STRIKE_EVEN;
    case StrikeRule::Fourths:
        return hitCount % 4 == 0 ? DAMAGE_FLAG_STRIKE_EVEN : DAMAGE_FLAG_STRIKE_ODD;
    case StrikeRule::Thirds:
        return hitCount % 3 == 0 ? DAMAGE_FLAG_STRIKE_EVEN : DAMAGE_FLAG_STRIKE_ODD;
    default:
        return 0;
    }
}

void SendMiss(const OBJECT_DATA& attacker, const OBJECT_DATA& target, int flags)
{
    GCDamageSend(attacker.m_Index, target.m_Index, 0, 0, flags, 0, 0);
}

// The attack rate against a monster-style defence rate.
int AttackRateOf(OBJECT_DATA& attacker)
{
    if (!IsUser(attacker) || attacker.lpUserData == nullptr)
        return attacker.AttackRate;
    int a = attacker.lpUserData->AttackSuccessRatePvM;
    a += a * attacker.SetOption169 / 100;
    return static_cast<int>(static_cast<float>(a) + attacker.MasterEffects.AttackRateBonus);
}

// A monster's defence rate is its block rate from the monster table.
int DefenseRateOf(const OBJECT_DATA& target)
{
    return IsUser(target) ? target.DefenseSuccessRatePvM : target.BlockRate;
}
}

int CObjBaseAttack::CheckHit(OBJECT_DATA* attacker, OBJECT_DATA* target, int skill, uint8_t skillSuccess,
                             int sendSkillMessage, int& lowRate, uint8_t hitCount)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    if (IsUser(t) && IllusionTempleShields(a, t))
    {
        SendMiss(a, t, 0);
        return 0;
    }
    int rate = AttackRateOf(a);
    for (int buff : {144, 242})
    {
        const int v = BuffValue(a, buff);
        if (v > 0)
            rate = static_cast<int>(rate - rate * v / 100.0);
    }
    const int defense = DefenseRateOf(t);
    if (rate < defense)
        lowRate = 1;
    bool hit = false;
    if (lowRate == 1)
        hit = RandomBelow(100) < 5;
    else if (rate > 0) // a draw modulo a rate of 0 would divide by zero: such a blow misses
        hit = RandomBelow(rate) >= defense;
    if (hit)
        return 1;
    SendMiss(a, t, StrikeMark(a.Class, skill, hitCount, STRIKE_ON_MISS));
    if (sendSkillMessage != 0)
        GCMagicAttackSend(&a, skill, t.m_Index, skillSuccess);
    return 0;
}

int CObjBaseAttack::CheckHitPvP(OBJECT_DATA* attacker, OBJECT_DATA* target, int skill, uint8_t hitCount)
{
    if (attacker == nullptr || target == nullptr || !IsUser(*attacker) || !IsUser(*target) ||
        attacker->lpUserData == nullptr || target->lpUserData == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    if (IllusionTempleShields(a, t))
    {
        SendMiss(a, t, 0);
        return 0;
    }
    const double attackRate = a.lpUserData->AttackSuccessRatePvP;
    const double defenseRate = t.lpUserData->DefenseSuccessRatePvP;
    const int attackerLevel = a.Level + a.mLevel;
    const int targetLevel = t.Level + t.mLevel;
    if (attackRate <= 0 || defenseRate <= 0 || attackerLevel <= 0)
        return 0;

    const double A = attackRate + a.Item380OptionSums.Sum(1) + HarmonySlot(a, 7) + a.MasterEffects.PvPAttackRateBonus;
    double D = defenseRate + t.Item380OptionSums.Sum(3) + HarmonySlot(t, 16) + t.MasterEffects.PvPDefenseRateBonus;
    if (HasBuff(t, 214))
        D *= 1.5;
    int chance = PvPHitChance(A, D, attackerLevel, targetLevel);
    if (a.Connected >= PLAYER_PLAYING)
    {
        const int v = BuffValue(a, 242);
        if (v > 0)
            chance -= chance * v / 100;
    }
    if (a.Class == 6 && In(skill, {262, 558, 562}))
        chance -= chance * 10 / 100;
    if (chance >= 0 && RandomBelow(100) <= chance)
        return 1;

    SendMiss(a, t, StrikeMark(a.Class, skill, hitCount, STRIKE_ON_PVP_MISS));
    if (gConfigArdo.ShieldComboMissOptionOn == 1 && gComboAttack.IsChainRunning(a.m_Index))
    {
        gLog.LogAdd("[Shield] ComboSkill Cancel! [%s][%s]", a.AccountID, a.Name);
        gComboAttack.ResetComboState(a.m_Index);
    }
    return 0;
}

int CObjBaseAttack::GetTargetDefense(OBJECT_DATA* attacker, OBJECT_DATA* target, int& ignored, int& before)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    int def = t.Defense;
    if (IsUser(a) && IsUser(t))
        def += t.Item380OptionSums.Sum(4) / 2;
    if (t.Connected >= PLAYER_PLAYING)
    {
        def -= def * gObjGetTotalBuffEffectValue(&t, 23) / 100;
        if (HasBuff(t, 180))
            def += BuffValue(t, 180);
    }
    if (IsUser(t))
    {
        int v = 0;
        if (gMomentHelperOption.Ask(&t, 2, v, nullptr))
            def += v * 10 / 20;
        v = 0;
        if (gMomentHelperOption.Ask(&t, 9, v, &a))
            def += v * 10 / 20;
    }
    if (t.ElementDefenseModTime > 0)
        def = std::max(def + t.ElementDefenseMod, 0);

    // The chance to ignore the defence.
    float p = 0.0f;
    const CItem& wings = Item(a, kPositionWings);
    if (wings.IsItem())
    {
        p = static_cast<float>(wings.GetWingExtraOption());
        const int grade = GetItemWingGrade(wings.m_Code);
        if ((grade == 13 || grade == 16 || grade == 18) && wings.m_Durability >= 1.0f && (wings.m_Excellent & 1) != 0)
            p += 5;
    }
    if (a.Connected >= PLAYER_PLAYING && HasBuff(a, 129))
    {
        int v1 = 0;
        int v2 = 0;
        gObjGetBuffEffectValue(&a, 129, &v1, &v2);
        p += static_cast<float>(v1);
        if (v2 > 0 && RandomBelow(100) <= 10)
            gObjAddBuffEffect(&t, 169, 23, v2, 75, static_cast<int>(v2 * t.DefenseSuccessRatePvM / 100.0), 10, 0,
                              a.m_Index);
    }
    if (IsUser(a))
    {
        p += a.SocketSetSum45;
        if (a.MasterEffects.Effect371 > 0)
            p += a.MasterEffects.Effect371;
        if (a.MasterEffects.IgnoreDefenseSecond > 0)
            p += a.MasterEffects.IgnoreDefenseSecond;
        if (a.Connected >= PLAYER_PLAYING && (HasBuff(a, 219) || HasBuff(a, 226)))
            p += static_cast<float>(gObjGetTotalBuffEffectValue(&a, 95)) / 100.0f;
    }
    if (IsUser(t))
        p -= static_cast<float>(t.AccessoryBonus171);
    before = def;
    if (p != 0.0f && p >= static_cast<float>(RandomBelow(100)))
    {
        def = 0;
        ignored = 1;
    }
    if (IsUser(t))
    {
        const int extra = t.SetOption185 + t.MasterEffects.Effect626;
        if (extra > 0)
            def = static_cast<int>(static_cast<float>(def) + static_cast<float>(std::min(extra, t.Defense)));
    }
    return def;
}

void CObjBaseAttack::SetComboDamageFlag(int cls, int skill, int& flags, uint8_t hitCount)
{
    flags |= StrikeMark(cls, skill, hitCount, STRIKE_ON_HIT);
}

namespace attack
{
int PvPHitChance(double attack, double defense, int attackerLevel, int targetLevel)
{
    int chance = 0;
    if (attack + defense > 0 && attackerLevel + targetLevel > 0)
    {
        const float rateShare = static_cast<float>(attack * 10000 / (attack + defense)) / 10000;
        const float levelShare = static_cast<float>(attackerLevel * 10000 / (attackerLevel + targetLevel)) / 10000;
        chance = static_cast<int>(rateShare * 100 * gConfigArdo.SuccessAttackRateOption * levelShare);
    }
    const int gap = targetLevel - attackerLevel;
    if (gap >= 300)
        chance -= 15;
    else if (gap >= 200)
        chance -= 10;
    else if (gap >= 100)
        chance -= 5;
    return chance;
}
}
