#include "world/skills/master_skill_effects.h"

#include "world/data/combat/master_figure_values.h"
#include "world/data/object_data.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace
{
using Store = void (*)(OBJECT_DATA& o, float v, int level);
using M = MasterFigureValues;

template <float M::*F> void Float(OBJECT_DATA& o, float v, int)
{
    o.MasterEffects.*F = v;
}
template <int32_t M::*F> void Int(OBJECT_DATA& o, float v, int)
{
    o.MasterEffects.*F = static_cast<int32_t>(v);
}
template <int32_t OBJECT_DATA::*F> void ObjectInt(OBJECT_DATA& o, float v, int)
{
    o.*F = static_cast<int32_t>(v);
}
template <float OBJECT_DATA::*F> void ObjectFloat(OBJECT_DATA& o, float v, int)
{
    o.*F = v;
}
// A value with a second reader of its own in the object routines (the per-second regeneration).
template <float M::*F, float OBJECT_DATA::*G> void FloatAndObject(OBJECT_DATA& o, float v, int)
{
    o.MasterEffects.*F = v;
    o.*G = v;
}
// The weapon-bound values, in the order of the weapon pass of the recalculation.
template <MasterFigureValues::WeaponValue N> void Weapon(OBJECT_DATA& o, float v, int)
{
    o.MasterEffects.WeaponValues[N] = v;
}

void Effect300(OBJECT_DATA& o, float v, int level)
{
    o.MasterEffects.MasterEffect300 = v;
    o.MasterEffects.MasterEffect300Level = static_cast<uint8_t>(level);
}


// Kept on the figures after the recalculation's derived pass, which leaves them alone.
void LifeGainPerHit(OBJECT_DATA& o, float v, int)
{
    o.StatLifeGainPerHit = v;
}
void ShieldGainPerHit(OBJECT_DATA& o, float v, int)
{
    o.StatShieldGainPerHit = v;
}


struct EffectRow
{
    std::array<int16_t, 9> skills; // 0 ends the list
    Store store;
    bool byRecheck = false;
};

// The effect values of the master skills.
const EffectRow kRows[] = {
    {{300, 578}, Effect300},
    {{301, 579}, Float<&M::PvPDefenseRateBonus>},
    {{302, 580}, Float<&M::Shield>},
    {{303, 581}, FloatAndObject<&M::Effect303, &OBJECT_DATA::ManaRegenPercentBonus>},
    {{304, 582}, Float<&M::ResistPoison>},
    {{305, 583}, Float<&M::MasterEffect305>},
    {{306, 584}, FloatAndObject<&M::Effect306, &OBJECT_DATA::ShieldRegenPercentBonus>},
    {{307, 585}, FloatAndObject<&M::Effect307, &OBJECT_DATA::LifeRegenPercentBonus>},
    {{308, 586}, Float<&M::ResistLightning>},
    {{309, 587}, Float<&M::Defense>},
    {{310, 588}, FloatAndObject<&M::Effect310, &OBJECT_DATA::BPRegenPercentBonus>},
    {{311, 589}, Float<&M::ResistIce>},
    {{312, 590}, Float<&M::MasterEffect312>},
    {{313, 591}, Float<&M::DefenseSuccess>},
    {{314, 592}, Float<&M::Buff133Chance>},
    {{315, 593}, Float<&M::FullArmourDefense>},
    {{316, 594}, Float<&M::Effect316>},
    {{317, 595}, ObjectInt<&OBJECT_DATA::MasterEnergyBonus>},
    {{318, 596}, ObjectInt<&OBJECT_DATA::MasterVitalityBonus>},
    {{319, 597}, ObjectInt<&OBJECT_DATA::MasterDexterityBonus>},
    {{320, 598}, ObjectInt<&OBJECT_DATA::MasterStrengthBonus>},
    {{321, 374, 409, 445, 475, 504, 548, 684}, Float<&M::MasterEffect321>},
    {{324, 377, 412, 447, 478, 507, 550, 686}, Float<&M::Wing>},
    {{325, 599}, Float<&M::AttackRateBonus>},
    {{334, 600}, Float<&M::Life>},
    {{335, 485, 513, 557, 689}, Float<&M::MasterEffect335>},
    {{338, 601}, Float<&M::Mana>},
    {{341, 602}, Float<&M::BP>},
    {{345}, Float<&M::MasterEffect345>},
    {{347, 603}, Float<&M::PvPAttackRateBonus>},
    {{348}, Weapon<M::W348>},
    {{349}, Weapon<M::W349>},
    {{350}, Weapon<M::W350>},
    {{351}, Weapon<M::W351>},
    {{352}, Weapon<M::W352>},
    {{353}, Weapon<M::W353>},
    {{354}, Weapon<M::W354>},
    {{355}, Weapon<M::W355>},
    {{357, 604}, ObjectFloat<&OBJECT_DATA::ManaCostReduction>},
    {{358, 605}, Float<&M::MasterEffect358>},
    {{359, 606}, Float<&M::MasterEffect359>},
    {{361}, Float<&M::WeaponDamageMin>},
    {{362, 608}, Float<&M::MasterEffect362>},
    {{364}, Float<&M::WeaponDamageMax>},
    {{366, 610}, Float<&M::Effect366>},
    {{367, 611}, Float<&M::Effect367>},
    {{368, 612}, Float<&M::Effect368>},
    {{369, 613}, Float<&M::Effect369>},
    {{370, 614}, Float<&M::Effect370>},
    {{371, 615}, Float<&M::Effect371>},
    {{372, 616}, Float<&M::MasterEffect372>},
    {{373, 617}, Float<&M::Effect373>},
    {{386, 488}, Float<&M::CommonMagic>},
    {{397}, Weapon<M::W397>},
    {{398}, Weapon<M::W398>},
    {{399}, Weapon<M::W399>},
    {{400}, Weapon<M::W400>},
    {{401}, Weapon<M::W401>},
    {{402}, Weapon<M::W402>},
    {{405}, Float<&M::MagicMin>},
    {{407}, Float<&M::MagicMax>},
    {{415}, Float<&M::MasterEffect415>},
    {{419}, Float<&M::MasterEffect419>},
    {{421}, Float<&M::MasterEffect421>},
    {{428}, Float<&M::MasterEffect428>},
    {{435}, Weapon<M::W435>},
    {{436}, Weapon<M::W436>},
    {{438}, Weapon<M::W438>},
    {{439}, Weapon<M::W439>},
    {{442}, Float<&M::BowDamageMin>},
    {{443}, Float<&M::BowDamageMax>},
    {{448}, Float<&M::MasterEffect448>},
    {{449}, Float<&M::MasterEffect449>},
    {{450}, Float<&M::MasterEffect450>},
    {{452}, Float<&M::MasterEffect452>},
    {{453}, Float<&M::MasterEffect453>},
    {{457}, Float<&M::MasterEffect457>},
    {{465}, Weapon<M::W465>},
    {{466}, Weapon<M::W466>},
    {{467}, Weapon<M::W467>},
    {{468}, Weapon<M::W468>},
    {{471}, Float<&M::MasterEffect471>},
    {{473}, Float<&M::MasterEffect473>},
    {{506}, ObjectInt<&OBJECT_DATA::MasterLeadershipBonus>},
    {{526}, Float<&M::RavenAttackSpeed>},
    {{527}, Weapon<M::W527>},
    {{528}, Weapon<M::W528>},
    {{529}, Weapon<M::W529>},
    {{530}, [](OBJECT_DATA& o, float v, int) { o.MasterEffects.RavenStrikeChance[0] = v; }},
    {{531}, Weapon<M::W531>},
    {{532}, Weapon<M::W532>},
    {{533}, Weapon<M::W533>},
    {{534}, [](OBJECT_DATA& o, float v, int) { o.MasterEffects.RavenStrikeChance[1] = v; }},
    {{535}, Float<&M::RavenWearReduction>},
    {{536}, [](OBJECT_DATA& o, float v, int) { o.MasterEffects.RavenStrikeChance[2] = v; }},
    {{538}, Float<&M::RavenIgnoreDefense>},
    {{539}, [](OBJECT_DATA& o, float v, int) { o.MasterEffects.RavenDamage[0] = v; }},
    {{556}, [](OBJECT_DATA& o, float v, int) { o.MasterEffects.DefenseSuccessMore[2] = v; }},
    {{568}, Weapon<M::W568>},
    {{571}, Float<&M::MasterEffect571>},
    {{574}, Float<&M::DefensePerVitality>},
    {{607}, Float<&M::RageDamageMin>},
    {{609}, Float<&M::RageDamageMax>},
    {{623, 634, 643, 653, 663, 670, 677, 713}, Float<&M::Effect623>},
    {{624, 635, 644, 654, 664, 671, 678, 714}, Float<&M::Effect624>},
    {{625, 636, 645, 655, 665, 672, 679, 715}, Float<&M::Effect625>},
    {{626, 637, 646, 656, 666, 673, 680, 716}, Int<&M::Effect626>},
    {{627, 638, 647, 657, 667, 674, 681, 717}, Int<&M::StrongMindRate>},
    {{628, 629, 639, 648, 658, 668, 675, 682, 718}, LifeGainPerHit},
    {{630}, Float<&M::MasterEffect630>},
    {{640, 649, 659, 669, 676, 683, 719}, ShieldGainPerHit},
    {{641}, Float<&M::MasterEffect641>},
    {{650}, Float<&M::MasterEffect650>},
    {{660}, Float<&M::MasterEffect660>},
    {{702}, Float<&M::MasterEffect702>},
    {{704}, Weapon<M::W704>},
    {{705}, Float<&M::Effect705>},
    {{707}, Weapon<M::W707>},
    {{708}, Float<&M::MasterEffect708>},
    {{710}, Float<&M::MasterEffect710>},
    // Written only by the weapon and pet rechecks of each recalculation.
    {{437}, Weapon<M::W437>, true},
    {{440}, Weapon<M::W440>, true},
    {{510}, Weapon<M::W510>, true},
};

const EffectRow* Find(int skill)
{
    if (skill <= 0)
        return nullptr;
    for (const EffectRow& row : kRows)
        if (std::find(row.skills.begin(), row.skills.end(), skill) != row.skills.end())
            return &row;
    return nullptr;
}

// The fields that combat reads for a weapon-bound value besides its weapon-bound copy.
struct Mirror
{
    int weapon;
    float M::*single;
    int successIndex; // into DefenseSuccessMore, -1 none
    int ravenIndex;   // into RavenDamage, -1 none
};
constexpr Mirror kMirrors[] = {
    {M::W354, &M::Effect354, -1, -1}, {M::W355, &M::Effect355, -1, -1}, {M::W402, nullptr, 0, -1},
    {M::W532, nullptr, 1, -1},        {M::W707, nullptr, 3, -1},        {M::W440, nullptr, 4, -1},
    {M::W529, nullptr, -1, 1},
};
} // namespace

bool StoreMasterSkillEffect(OBJECT_DATA& obj, int skill, float value, int level, bool byRecheck)
{
    const EffectRow* row = Find(skill);
    if (row == nullptr || (row->byRecheck && !byRecheck))
        return false;
    row->store(obj, value, level);
    return true;
}

bool HasMasterSkillEffect(int skill)
{
    return Find(skill) != nullptr;
}

void ClearMasterSkillEffects(OBJECT_DATA& obj)
{
    for (const EffectRow& row : kRows)
        row.store(obj, 0.0f, 0);
    SyncWeaponBoundMirrors(obj);
}

void SyncWeaponBoundMirrors(OBJECT_DATA& obj)
{
    MasterFigureValues& m = obj.MasterEffects;
    for (const Mirror& mirror : kMirrors)
    {
        const float v = m.WeaponValues[mirror.weapon];
        if (mirror.single != nullptr)
            m.*mirror.single = v;
        if (mirror.successIndex >= 0)
            m.DefenseSuccessMore[mirror.successIndex] = v;
        if (mirror.ravenIndex >= 0)
            m.RavenDamage[mirror.ravenIndex] = v;
    }
}
