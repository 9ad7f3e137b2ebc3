#include "world/data/skills/magic_damage.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/items/xml_list.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <cstring>
#include <memory>

CMagicDamage gMagicDamage;

namespace
{
// The class bytes in class-number order.
constexpr const char* kClassColumns[MAX_SKILL_CLASS] = {"DarkWizard",     "DarkKnight", "FairyElf", "MagicGladiator",
                                                        "DarkLord",       "Summoner",   "RageFighter", "GrowLancer"};

struct ForcedEnergy
{
    int first;
    int last;
    int energy;
};

// What the file says about these skills' energy does not count.
constexpr ForcedEnergy kForcedEnergy[] = {
    {30, 30, 30},   {31, 31, 60},   {32, 32, 90},   {33, 33, 130},  {34, 34, 170},  {35, 35, 210},
    {36, 36, 300},  {17, 25, 0},    {41, 49, 0},    {51, 52, 0},    {55, 57, 0},    {60, 60, 0},
    {62, 62, 0},    {67, 74, 0},    {76, 79, 0},    {214, 225, 0},  {230, 230, 0},  {232, 239, 0},
    {260, 279, 0},  {720, 739, 0},
};

int Attr(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

int RequireEnergyOf(int skill, int reqLevel, int reqEnergy)
{
    int energy = reqLevel * reqEnergy * 4 / 100 + 20;
    if (energy <= 0)
        energy = 0;
    for (const ForcedEnergy& f : kForcedEnergy)
        if (skill >= f.first && skill <= f.last)
            energy = f.energy;
    return energy;
}

bool InTable(int skill)
{
    return static_cast<unsigned>(skill) < static_cast<unsigned>(MAX_SKILL);
}

// The columns the first row of a skill number sets.
void SetFirstPart(SkillRow& row, int skill, const pugi::xml_node& node, const std::string& path)
{
    const char* name = node.attribute("Name").as_string("");
    if (std::strlen(name) >= SKILL_NAME_SIZE)
        gLog.LogAddColor(LOG_RED, "[%s] Skill %d: name longer than %d characters, cut", path.c_str(), skill,
                         SKILL_NAME_SIZE - 1);
    std::memset(row.Name, 0, sizeof(row.Name));
    std::memcpy(row.Name, name, strnlen(name, SKILL_NAME_SIZE - 1));
    row.Damage = Attr(node, "Damage");
    row.ManaUsage = static_cast<uint16_t>(Attr(node, "ManaUsage"));
    row.Distance = static_cast<uint8_t>(Attr(node, "Distance"));
    row.ReqCommand = Attr(node, "ReqCommand");
    row.Delay = Attr(node, "Delay");
    row.BPUsage = static_cast<uint16_t>(Attr(node, "BPUsage"));
    row.Element = Attr(node, "Element");
    row.Type = Attr(node, "Type");
    for (int c = 0; c < MAX_SKILL_CLASS; ++c)
        row.ClassReq[c] = static_cast<uint8_t>(Attr(node, kClassColumns[c]));
    row.ItemSkill = static_cast<uint8_t>(Attr(node, "ItemSkill"));
    row.isDamage = static_cast<uint8_t>(Attr(node, "isDamage"));
    row.EngravingSkillValue = Attr(node, "EngravingSkillValue");
    row.AddDamageOpt = Attr(node, "AddDamageOpt");
    row.RequireEnergy = RequireEnergyOf(skill, Attr(node, "ReqLevel"), Attr(node, "ReqEnergy"));
}

// The columns every row of a present skill number sets: a skill listed twice keeps the last row's.
void SetSecondPart(SkillRow& row, const pugi::xml_node& node)
{
    row.UseType = Attr(node, "UseType");
    row.Brand = Attr(node, "Brand");
    row.KillCount = Attr(node, "KillCount");
    row.ReqStatus[0] = Attr(node, "ReqStatus0");
    row.ReqStatus[1] = Attr(node, "ReqStatus1");
    row.ReqStatus[2] = Attr(node, "ReqStatus2");
    row.Rank = static_cast<uint16_t>(Attr(node, "Rank"));
    row.Group = static_cast<uint16_t>(Attr(node, "Group"));
    row.ReqMLPoint = static_cast<uint16_t>(Attr(node, "ReqMLPoint"));
    row.HP = static_cast<uint16_t>(Attr(node, "HP"));
    row.SD = static_cast<uint16_t>(Attr(node, "SD"));
    row.Duration = static_cast<uint16_t>(Attr(node, "Duration"));
    row.ReqStrength = static_cast<uint16_t>(Attr(node, "ReqStrength"));
    row.ReqDexterity = static_cast<uint16_t>(Attr(node, "ReqDexterity"));
}
} // namespace

CMagicDamage::CMagicDamage()
{
    for (int skill = 0; skill < MAX_SKILL; ++skill)
        defaults_[static_cast<size_t>(skill)].m_Skill = skill;
}

void CMagicDamage::LoadSkillTable(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s load status - fail, error (%s)", path.c_str(), result.description());
        return;
    }

    // Columns of skills the new file leaves out keep their values; the skills themselves read as absent.
    auto fresh = std::make_unique<std::array<SkillRow, MAX_SKILL>>(rows_);
    for (SkillRow& row : *fresh)
        row.Damage = -1;
    ForEachListElement(doc.child("SkillList"), "Skill", [&](const pugi::xml_node& node) {
        const int skill = Attr(node, "Index");
        if (!InTable(skill))
            return;
        SkillRow& row = (*fresh)[static_cast<size_t>(skill)];
        if (row.Damage == -1)
            SetFirstPart(row, skill, node, path);
        if (row.Damage != -1)
            SetSecondPart(row, node);
    });

    {
        CsLock lock(WorldLock());
        rows_ = *fresh;
        for (int skill = 0; skill < MAX_SKILL; ++skill)
        {
            CMagicInf& entry = defaults_[static_cast<size_t>(skill)];
            entry.Clear();
            entry.Fill(skill, 0);
        }
    }
    gLog.LogAdd("[%s] Skill information data load complete", path.c_str());
}

void CMagicDamage::LoadSkillRequire(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s load status - fail, error (%s)", path.c_str(), result.description());
        return;
    }
    std::array<SkillRequireRow, MAX_SKILL_REQUIRE> fresh = require_;
    int count = 0;
    int refused = 0;
    ForEachListElement(doc.child("SkillRequire"), "Skill", [&](const pugi::xml_node& node) {
        if (count >= MAX_SKILL_REQUIRE)
        {
            ++refused;
            return;
        }
        SkillRequireRow& row = fresh[static_cast<size_t>(count++)];
        row.Index = Attr(node, "Index");
        row.ItemGroup = static_cast<uint8_t>(Attr(node, "ItemGroup"));
        row.ItemIndex = static_cast<int16_t>(Attr(node, "ItemIndex"));
        row.ReqIndex = Attr(node, "ReqIndex");
        row.ReqMasterSkillIndex = Attr(node, "ReqMasterSkillIndex");
        row.ReqMasterPoint = Attr(node, "ReqMasterPoint");
    });
    if (refused > 0)
        gLog.LogAddColor(LOG_RED, "[%s] %d rows past the first %d left out", path.c_str(), refused, MAX_SKILL_REQUIRE);
    CsLock lock(WorldLock());
    require_ = fresh;
}

const SkillRow& CMagicDamage::Row(int skill) const
{
    return rows_[InTable(skill) ? static_cast<size_t>(skill) : 0];
}

int CMagicDamage::GetSkillDamage(int skill) const
{
    if (!InTable(skill) || rows_[static_cast<size_t>(skill)].Damage == -1)
        return rows_[0].Damage;
    return rows_[static_cast<size_t>(skill)].Damage;
}

int CMagicDamage::IsClassSkill(int cls, int changeUp, int skill) const
{
    if (!InTable(skill) || cls < 0 || cls >= MAX_SKILL_CLASS)
        return -1;
    const int need = rows_[static_cast<size_t>(skill)].ClassReq[cls];
    if (need == 0)
        return 0;
    return need == 1 || changeUp >= need - 1 ? 1 : 0;
}

bool CMagicDamage::CheckSkillStatus(int skill, int guildStatus) const
{
    if (!InTable(skill))
        return false;
    const SkillRow& row = rows_[static_cast<size_t>(skill)];
    if (row.UseType == 0 || row.UseType == 3 || row.UseType == 4)
        return true;
    switch (guildStatus)
    {
    case 128:
        return row.ReqStatus[0] == 1;
    case 64:
        return row.ReqStatus[1] == 1;
    case 32:
        return row.ReqStatus[2] == 1;
    default:
        return false;
    }
}

int CMagicDamage::CheckSkillRequire(int objectIndex, int skill) const
{
    if (!gObjIndexInRange(objectIndex) || !InTable(skill))
        return -1;
    const SkillRequireRow* found = nullptr;
    for (const SkillRequireRow& row : require_)
    {
        if (row.Index == skill)
        {
            found = &row;
            break;
        }
        if (row.Index < 0)
            return 0;
    }
    if (found == nullptr)
        found = &require_[0];
    const OBJECT_DATA& obj = gObj[objectIndex];
    if (obj.Magic == nullptr)
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = obj.Magic[slot];
        if (m.IsMagic() && m.m_Skill == found->ReqMasterSkillIndex && m.m_Level >= found->ReqMasterPoint)
            return 1;
    }
    return -1;
}

bool CMagicDamage::IsMasterSkill(int skill) const
{
    if (!InTable(skill))
        return false;
    const int useType = rows_[static_cast<size_t>(skill)].UseType;
    return useType == 3 || useType == 4;
}

int CMagicDamage::GetSkillType(int skill) const
{
    return InTable(skill) ? rows_[static_cast<size_t>(skill)].Type : -1;
}

int CMagicDamage::GetSkillUseType(int skill) const
{
    return InTable(skill) ? rows_[static_cast<size_t>(skill)].UseType : -1;
}

int CMagicDamage::GetSkillElement(int skill) const
{
    return InTable(skill) ? rows_[static_cast<size_t>(skill)].Element : 0;
}

int CMagicDamage::GetSkillEngravingValue(int skill) const
{
    return InTable(skill) ? rows_[static_cast<size_t>(skill)].EngravingSkillValue : 0;
}

int CMagicDamage::GetSkillAddDamageOpt(int skill) const
{
    return InTable(skill) ? rows_[static_cast<size_t>(skill)].AddDamageOpt : 0;
}

CMagicInf* CMagicDamage::GetDefaultSkillEntry(int skill)
{
    return InTable(skill) ? &defaults_[static_cast<size_t>(skill)] : nullptr;
}
