#include "world/data/skills/magic_inf.h"

#include "common/log.h"
#include "world/data/combat/master_figure_values.h"
#include "world/data/moments.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/skill_brand.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int kBrandMasterLevel = 10;

// A master skill's damage: its value row at the level, truncated; 1 when the table gives nothing.
int MasterValue(int row, int level)
{
    const float value = gMomentMasterSkillValue.Ask(row, level).value_or(0.0f);
    return value == 0.0f ? 1 : static_cast<int>(value);
}

// The damage of a UseType 4 skill: its ordinary brand's damage, or the master value of its brand or itself.
int BrandedDamage(int skill, int level)
{
    const int brand = GetNormalBrandOfSkill(skill);
    if (brand > 0 && brand != skill)
    {
        if (!gMagicDamage.IsMasterSkill(brand))
            return gMagicDamage.GetSkillDamage(brand);
        return MasterValue(gMagicDamage.GetSkillDamage(brand), kBrandMasterLevel);
    }
    return MasterValue(gMagicDamage.GetSkillDamage(skill), level);
}

void SetDamage(CMagicInf& slot, int damage)
{
    slot.m_DamageMin = damage;
    slot.m_DamageMax = damage + damage / 2;
}

struct ItemSkill
{
    int index;
    int skill;
};

// Group 12 index 11 teaches the summon skills by level and is handled apart.
constexpr ItemSkill kOrbSkills[] = {
    {7, 41},    {8, 26},    {9, 27},    {10, 28},   {12, 42},   {13, 47},   {14, 48},   {16, 55},   {17, 52},
    {18, 51},   {19, 43},   {21, 61},   {22, 63},   {23, 64},   {24, 65},   {35, 78},   {44, 232},  {45, 235},
    {46, 234},  {47, 236},  {48, 238},  {271, 271}, {272, 273}, {273, 274}, {274, 276}, {275, 277}, {276, 278},
    {277, 279}, {289, 723}, {290, 724}, {291, 725}, {292, 726}, {293, 727}, {295, 729}, {296, 730}, {297, 731},
    {298, 732}, {299, 733}, {300, 734}, {303, 737}, {305, 739},
};
constexpr ItemSkill kScrollSkills[] = {
    {16, 38},  {17, 39},  {18, 40},  {19, 215}, {20, 214}, {21, 230}, {22, 217}, {23, 218}, {24, 219}, {26, 221},
    {27, 222}, {28, 233}, {29, 237}, {30, 262}, {31, 263}, {32, 264}, {33, 265}, {34, 266}, {35, 267}, {36, 268},
};

int Lookup(const ItemSkill* begin, const ItemSkill* end, int index)
{
    const ItemSkill* found = std::find_if(begin, end, [&](const ItemSkill& e) { return e.index == index; });
    return found != end ? found->skill : -1;
}
} // namespace

// The damage of a slot: a skill outside the table reads skill 0's; an ordinary skill its table damage (on a fill);
// a master skill the value of its own row or of its brand's.
static int SlotDamage(int skill, int level, bool fill)
{
    if (skill < 0 || skill >= MAX_SKILL)
        return gMagicDamage.GetSkillDamage(0);
    if (fill && !gMagicDamage.IsMasterSkill(skill))
        return gMagicDamage.GetSkillDamage(skill);
    if (gMagicDamage.GetSkillUseType(skill) == 4)
        return BrandedDamage(skill, level);
    return MasterValue(gMagicDamage.GetSkillDamage(skill), level);
}

int CMagicInf::Fill(int skill, int level)
{
    if (IsMagic())
        return -1;
    m_Skill = skill;
    m_Level = static_cast<uint8_t>(level);
    SetDamage(*this, SlotDamage(skill, level, true));
    return m_Skill;
}

int CMagicInf::UpdateMasterSkill(int skill, int level)
{
    if (!IsMagic())
    {
        gLog.LogAdd("[MasterSkill] [ERROR!!] Fail - Update Master Skill:%d, Level:%d", skill, level);
        return -1;
    }
    m_Skill = skill;
    m_Level = static_cast<uint8_t>(level);
    SetDamage(*this, SlotDamage(skill, level, false));
    return m_Skill;
}

int CMagicInf::SetFromItem(int itemGroup, int itemIndex, int level)
{
    if (IsMagic())
    {
        gLog.LogAdd("No space to add %s %d", "MagicInf", __LINE__);
        return -1;
    }
    m_Level = static_cast<uint8_t>(level);
    int skill = GetSkillNumberFromItem(itemGroup, itemIndex, level);
    if (skill < 0)
        skill = 1;
    m_Skill = skill;
    SetDamage(*this, gMagicDamage.GetSkillDamage(skill));
    return m_Skill;
}

int CMagicInf::RollDamage() const
{
    if (!IsMagic())
    {
        gLog.LogAdd("Damage value doesn't exist (%s %d)", "MagicInf", __LINE__);
        return 0;
    }
    return m_DamageMin;
}

int GetSkillNumberFromItem(int itemGroup, int itemIndex, int level)
{
    if (itemGroup == 15)
    {
        if (itemIndex >= 0 && itemIndex <= 15)
            return itemIndex + 1;
        return Lookup(std::begin(kScrollSkills), std::end(kScrollSkills), itemIndex);
    }
    if (itemGroup == 12)
    {
        if (itemIndex == 11)
            return level + 30;
        return Lookup(std::begin(kOrbSkills), std::end(kOrbSkills), itemIndex);
    }
    return -1;
}

void ClearMasterSkillEffectData(MasterFigureValues& block)
{
    // The attack value of buff 143, the integer rows and the rows from skill 623 on outlive the clear.
    const MasterFigureValues kept = block;
    block = MasterFigureValues{};
    block.Effect441 = kept.Effect441;
    block.Effect623 = kept.Effect623;
    block.Effect624 = kept.Effect624;
    block.Effect625 = kept.Effect625;
    block.Effect626 = kept.Effect626;
    block.StrongMindRate = kept.StrongMindRate;
    block.MasterEffect630 = kept.MasterEffect630;
    block.MasterEffect641 = kept.MasterEffect641;
    block.MasterEffect650 = kept.MasterEffect650;
    block.MasterEffect660 = kept.MasterEffect660;
    block.MasterEffect702 = kept.MasterEffect702;
    block.Effect705 = kept.Effect705;
    block.MasterEffect708 = kept.MasterEffect708;
    block.MasterEffect710 = kept.MasterEffect710;
    // The weapon-bound values of skills 704 and 707 and the block-rate copy of 707.
    for (MasterFigureValues::WeaponValue w : {MasterFigureValues::W704, MasterFigureValues::W707})
        block.WeaponValues[w] = kept.WeaponValues[w];
    block.DefenseSuccessMore[3] = kept.DefenseSuccessMore[3];
}
