#include "world/skills/master_skill_tree.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/data/object_data.h"
#include "world/objects/skill_lists.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>

CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;
CMasterLevelSystem& gMasterLevelSystem = gMasterLevelSkillTreeSystem;
int32_t& SkillEnergyCheck = gSkillRequirementCheck;

namespace
{
constexpr const char* kSource = "MasterLevelSkillTreeSystem";
constexpr uint16_t kDefaultMaxSkillLevel = 20;

// The ID bits of a Class element and the class each one fills, in the order they are written.
struct ClassBit
{
    int bit;
    int cls;
};
constexpr ClassBit kClassBits[] = {{2, 0}, {1, 1}, {4, 2}, {16, 3}, {8, 5}, {32, 4}, {64, 6}, {128, 7}};

bool ValidClass(int cls)
{
    return cls >= 0 && cls < MASTER_TREE_CLASSES;
}

// A skill number the tree lookups take: inside the skill table (a number of 800 or more reads nothing).
bool ValidSkill(int skill)
{
    return skill >= 0 && skill < MAX_SKILL;
}

// The tree window's position: 36 (and every multiple of it) is the last cell.
bool CellOfIndex(int index, int& row, int& column)
{
    const int r = index % MASTER_TREE_CELLS;
    if (r < 0)
        return false;
    if (r == 0)
    {
        row = MASTER_TREE_RANKS - 1;
        column = MASTER_TREE_COLUMNS - 1;
        return true;
    }
    row = (r - 1) / MASTER_TREE_COLUMNS;
    column = (r - 1) % MASTER_TREE_COLUMNS;
    return true;
}

int Attr(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}
} // namespace

CMasterLevelSkillTreeSystem::CMasterLevelSkillTreeSystem() = default;

CMasterLevelSkillTreeSystem::~CMasterLevelSkillTreeSystem() = default;

CLuaHost& CMasterLevelSkillTreeSystem::Script()
{
    // Made on first use rather than during static construction, so that the exports it registers exist.
    if (!script_)
        script_ = std::make_unique<CLuaHost>(true);
    return *script_;
}

void CMasterLevelSkillTreeSystem::ClearTrees()
{
    for (MasterSkillTreeClass& c : Trees)
        c = MasterSkillTreeClass{};
}

void CMasterLevelSkillTreeSystem::AllocateValueTable()
{
    ValueTable.assign(MASTER_VALUE_ROWS, MasterSkillValueRow{});
    for (MasterSkillValueRow& row : ValueTable)
        row.LevelValues.assign(static_cast<size_t>(MaxSkillLevel) + 1, 0.0f);
}

void CMasterLevelSkillTreeSystem::LoadTree(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[MasterLevelSkillTreeSystem] - Can't Load %s (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("MasterSkillTree");
    MaxSkillLevel = static_cast<uint16_t>(root.attribute("MaxSkillLevel").as_uint(kDefaultMaxSkillLevel));
    InitScripts();

    for (pugi::xml_node cls = root.child("Class"); cls; cls = cls.next_sibling("Class"))
    {
        const int id = Attr(cls, "ID");
        for (pugi::xml_node tree = cls.child("Tree"); tree; tree = tree.next_sibling("Tree"))
        {
            const int type = Attr(tree, "Type");
            for (pugi::xml_node node = tree.child("Skill"); node; node = node.next_sibling("Skill"))
            {
                MasterSkillTreeCell cell;
                cell.Index = Attr(node, "Index");
                cell.ReqMinPoint = static_cast<uint8_t>(Attr(node, "ReqMinPoint"));
                cell.MaxPoint = static_cast<uint8_t>(Attr(node, "MaxPoint"));
                cell.ParentSkill1 = Attr(node, "ParentSkill1");
                cell.ParentSkill2 = Attr(node, "ParentSkill2");
                cell.MagicNumber = Attr(node, "MagicNumber");
                int row = 0;
                int column = 0;
                if (type < 0 || type >= MASTER_TREE_TYPES || !CellOfIndex(cell.Index, row, column))
                {
                    gLog.LogAddColor(LOG_RED, "[MasterLevelSkillTreeSystem] - %s: skill %d left out (Tree %d, Index %d)",
                                     path.c_str(), cell.MagicNumber, type, cell.Index);
                    continue;
                }
                for (const ClassBit& b : kClassBits)
                    if ((id & b.bit) != 0)
                        Trees[static_cast<size_t>(b.cls)].Cells[type][row][column] = cell;
            }
        }
    }
}

void CMasterLevelSkillTreeSystem::InitScripts()
{
    ClearTrees();
    AllocateValueTable();
    CLuaHost& host = Script();
    if (host.GetLua() == nullptr)
    {
        gLog.LogAdd("[MasterLevelSkillTreeSystem] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    host.DoFile(gConfigread.BuildDataPath("\\Character\\Skills\\MasterSkillPoint.lua"));
    host.DoFile(gConfigread.BuildDataPath("\\Character\\Skills\\MasterSkillCalc.lua"));
    luacall_Generic_Call(host, "MLS_ValueInit", ">");
}

void CMasterLevelSkillTreeSystem::AddToMLSTable(int id, const char* functionName, int kind)
{
    if (id < 0 || id >= MASTER_VALUE_ROWS || static_cast<size_t>(id) >= ValueTable.size())
    {
        gLog.LogAdd("[MasterLevelSkillTreeSystem] - Error - Wrong iSkillValueID [%d] - [%s] [%d]", id, kSource,
                    __LINE__);
        return;
    }
    MasterSkillValueRow& row = ValueTable[static_cast<size_t>(id)];
    row.Kind = kind;
    row.LevelValues.assign(static_cast<size_t>(MaxSkillLevel) + 1, 0.0f);
    for (int level = 1; level <= MaxSkillLevel; ++level)
    {
        double value = 0.0;
        luacall_Generic_Call(Script(), functionName != nullptr ? functionName : "", "i>d", level, &value);
        // Two decimals, as the value's text shows them.
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f", value);
        row.LevelValues[static_cast<size_t>(level)] = std::strtof(text, nullptr);
    }
}

const MasterSkillTreeCell* CMasterLevelSkillTreeSystem::FindCell(int cls, int skill, int* tree) const
{
    if (!ValidClass(cls) || skill <= 0)
        return nullptr;
    const MasterSkillTreeClass& c = Trees[static_cast<size_t>(cls)];
    for (int type = 0; type < MASTER_TREE_TYPES; ++type)
        for (const auto& row : c.Cells[type])
            for (const MasterSkillTreeCell& cell : row)
                if (cell.MagicNumber == skill)
                {
                    if (tree != nullptr)
                        *tree = type;
                    return &cell;
                }
    return nullptr;
}

namespace
{
// The common checks of the lookups that log: -1 after the line for a bad class or skill number.
bool LookupArgumentsValid(int cls, int skill, const char* lookup, const char* skillGap)
{
    if (!ValidClass(cls))
    {
        gLog.LogAdd("[MasterLevelSkillTreeSystem] %s - Invalid Class Code  : %d", lookup, cls);
        return false;
    }
    if (!ValidSkill(skill))
    {
        gLog.LogAdd("[MasterLevelSkillTreeSystem] %s - Invalid Skill Code%s: %d", lookup, skillGap, skill);
        return false;
    }
    return true;
}
} // namespace

int CMasterLevelSkillTreeSystem::GetRequireMLPoint(int cls, int skill)
{
    if (!LookupArgumentsValid(cls, skill, "GetRequireMLPoint", "  "))
        return -1;
    const MasterSkillTreeCell* cell = FindCell(cls, skill);
    return cell != nullptr ? cell->ReqMinPoint : -1;
}

int CMasterLevelSkillTreeSystem::GetMaxPointOfMasterSkill(int cls, int skill)
{
    if (!LookupArgumentsValid(cls, skill, "GetMaxPointOfMasterSkill", "  "))
        return -1;
    const MasterSkillTreeCell* cell = FindCell(cls, skill);
    return cell != nullptr ? cell->MaxPoint : -1;
}

int CMasterLevelSkillTreeSystem::GetMasterSkillUIIndex(int cls, int skill)
{
    if (!LookupArgumentsValid(cls, skill, "GetMasterSkillUIIndex", " "))
        return -1;
    const MasterSkillTreeCell* cell = FindCell(cls, skill);
    return cell != nullptr ? cell->Index : -1;
}

int CMasterLevelSkillTreeSystem::GetParentSkill1(int cls, int skill)
{
    const MasterSkillTreeCell* cell = ValidSkill(skill) ? FindCell(cls, skill) : nullptr;
    return cell != nullptr ? cell->ParentSkill1 : 0;
}

int CMasterLevelSkillTreeSystem::GetParentSkill2(int cls, int skill)
{
    const MasterSkillTreeCell* cell = ValidSkill(skill) ? FindCell(cls, skill) : nullptr;
    return cell != nullptr ? cell->ParentSkill2 : 0;
}

bool CMasterLevelSkillTreeSystem::IsSkillInTreeType(int cls, int skill, int type)
{
    if (!ValidClass(cls) || !ValidSkill(skill) || skill == 0 || type < 0 || type >= MASTER_TREE_TYPES)
        return false;
    for (const auto& row : Trees[static_cast<size_t>(cls)].Cells[type])
        for (const MasterSkillTreeCell& cell : row)
            if (cell.MagicNumber == skill)
                return true;
    return false;
}

const MasterSkillValueRow* CMasterLevelSkillTreeSystem::ValueRow(int valueId) const
{
    if (valueId < 0 || valueId >= MASTER_VALUE_ROWS || static_cast<size_t>(valueId) >= ValueTable.size())
        return nullptr;
    return &ValueTable[static_cast<size_t>(valueId)];
}

float CMasterLevelSkillTreeSystem::GetMasterSkillValue(int valueId, int level) const
{
    const MasterSkillValueRow* row = ValueRow(valueId);
    if (row == nullptr || level < 1 || level > MaxSkillLevel || static_cast<size_t>(level) >= row->LevelValues.size())
        return 0.0f;
    return row->LevelValues[static_cast<size_t>(level)];
}

float CMasterLevelSkillTreeSystem::GetSkillValueAt(int skill, int level) const
{
    return GetMasterSkillValue(gMagicDamage.GetSkillDamage(skill), level);
}

int CMasterLevelSkillTreeSystem::GetMonsterSkillDamage(int skill) const
{
    return static_cast<int>(GetSkillValueAt(skill, 1));
}

float CMasterLevelSkillTreeSystem::GetMasterSkillManaIncrease(int level) const
{
    if (level <= 0 || level > MaxSkillLevel)
        return -1.0f;
    for (int id = 0; id < static_cast<int>(ValueTable.size()); ++id)
        if (ValueTable[static_cast<size_t>(id)].Kind == MASTER_VALUE_KIND_MANA)
            return GetMasterSkillValue(id, level);
    return -1.0f;
}

int CMasterLevelSkillTreeSystem::GetSkillLevel(OBJECT_DATA* obj, int skill)
{
    if (obj == nullptr || obj->Magic == nullptr)
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (obj->Magic[slot].IsMagic() && obj->Magic[slot].m_Skill == skill)
            return obj->Magic[slot].m_Level;
    return -1;
}

float CMasterLevelSkillTreeSystem::GetBrandSkillValue(OBJECT_DATA* obj, int skill, int steps)
{
    int current = skill;
    for (int step = 0; step < steps; ++step)
    {
        if (!ValidSkill(current))
            return 0.0f;
        const int brand = gMagicDamage.Row(current).Brand;
        if (brand == 0)
            break;
        current = brand;
    }
    if (IsMasterSkill(current) < 0)
        return 0.0f;
    const int level = GetSkillLevel(obj, current);
    if (level <= 0 || level > MaxSkillLevel)
        return 0.0f;
    return GetSkillValueAt(current, level);
}

int CMasterLevelSkillTreeSystem::IsMasterSkill(int skill) const
{
    return ValidSkill(skill) && gMagicDamage.IsMasterSkill(skill) ? skill : -1;
}

bool CMasterLevelSkillTreeSystem::HasMasterSkillOfBrand(OBJECT_DATA* obj, int skill)
{
    if (obj == nullptr || obj->Magic == nullptr || skill <= 0)
        return false;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = obj->Magic[slot];
        if (m.IsMagic() && IsMasterSkill(m.m_Skill) >= 0 && gMagicDamage.Row(m.m_Skill).Brand == skill)
            return true;
    }
    return false;
}

void CMasterLevelSkillTreeSystem::ResetForTest(int maxSkillLevel)
{
    MaxSkillLevel = static_cast<uint16_t>(maxSkillLevel);
    ClearTrees();
    AllocateValueTable();
}

void CMasterLevelSkillTreeSystem::SetValueRowForTest(int id, int kind, const std::vector<float>& values)
{
    if (ValueRow(id) == nullptr)
        return;
    MasterSkillValueRow& row = ValueTable[static_cast<size_t>(id)];
    row.Kind = kind;
    row.LevelValues.assign(static_cast<size_t>(MaxSkillLevel) + 1, 0.0f);
    for (size_t i = 0; i < values.size() && i + 1 < row.LevelValues.size(); ++i)
        row.LevelValues[i + 1] = values[i];
}

void CMasterLevelSkillTreeSystem::SetCellForTest(int cls, int type, int index, const MasterSkillTreeCell& cell)
{
    int row = 0;
    int column = 0;
    if (ValidClass(cls) && type >= 0 && type < MASTER_TREE_TYPES && CellOfIndex(index, row, column))
    {
        MasterSkillTreeCell& target = Trees[static_cast<size_t>(cls)].Cells[type][row][column];
        target = cell;
        target.Index = index;
    }
}
