#pragma once
// The master skill tree: three trees of nine ranks by four columns per class, read once at start-up from
// "MasterSkillTree.xml", the master value table that the two master scripts fill in a script host of the tree's
// own, the learning of master skills and their effect values, the use of master skills (their routine table),
// the passive refreshes of each recalculation and the master skill reset. One global instance, which also
// holds the master levels of its base part.
#include "world/skills/master_level_system.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OBJECT_DATA;
class CMagicInf;
class CLuaHost;

constexpr int MASTER_TREE_CLASSES = 8;
constexpr int MASTER_TREE_TYPES = 3;
constexpr int MASTER_TREE_RANKS = 9;
constexpr int MASTER_TREE_COLUMNS = 4;
constexpr int MASTER_TREE_CELLS = MASTER_TREE_RANKS * MASTER_TREE_COLUMNS;
constexpr int MASTER_VALUE_ROWS = 800;
// Kinds of master value rows the server reads.
constexpr int MASTER_VALUE_KIND_ATTACK = 1;
constexpr int MASTER_VALUE_KIND_MANA = 2;

struct MasterSkillTreeCell
{
    int32_t Index = 0; // position in the client's tree window, 1-36; 0 an empty cell
    uint8_t ReqMinPoint = 0; // points one step costs, and the levels it adds
    uint8_t MaxPoint = 0;
    int32_t ParentSkill1 = 0; // must stand at level 10 or more before the first step; 0 none
    int32_t ParentSkill2 = 0;
    int32_t MagicNumber = 0; // 0 an empty cell
};

struct MasterSkillTreeClass
{
    MasterSkillTreeCell Cells[MASTER_TREE_TYPES][MASTER_TREE_RANKS][MASTER_TREE_COLUMNS] = {};
};

struct MasterSkillValueRow
{
    int32_t Kind = 0;
    std::vector<float> LevelValues; // MaxSkillLevel + 1 values, element 0 always 0
};

// The energy requirement of skill adding; the character set-up turns it off while it restores a skill list. The
// one switch of both adding functions: the skill lists' gSkillRequirementCheck.
extern int32_t& SkillEnergyCheck;

class CMasterLevelSkillTreeSystem : public CMasterLevelSystem
{
public:
    CMasterLevelSkillTreeSystem();
    ~CMasterLevelSkillTreeSystem() override;
    CMasterLevelSkillTreeSystem(const CMasterLevelSkillTreeSystem&) = delete;
    CMasterLevelSkillTreeSystem& operator=(const CMasterLevelSkillTreeSystem&) = delete;

    // Loading (start-up only).
    // The tree file, then the value table through InitScripts; a file that does not parse keeps everything.
    void LoadTree(const std::string& path);
    // Empty trees, a zeroed value table for MaxSkillLevel, the two scripts and MLS_ValueInit.
    void InitScripts();
    // One value row from a script function: each level's value with at most two decimals.
    void AddToMLSTable(int id, const char* functionName, int kind);
    // The tree's own script state, locked on every use.
    CLuaHost& Script();

    // Tree lookups: the first cell of the class's trees 0, 1, 2 holding the skill.
    int GetRequireMLPoint(int cls, int skill);
    int GetMaxPointOfMasterSkill(int cls, int skill);
    int GetMasterSkillUIIndex(int cls, int skill);
    int GetParentSkill1(int cls, int skill);
    int GetParentSkill2(int cls, int skill);
    bool IsSkillInTreeType(int cls, int skill, int type);
    // The cell of the skill in the class's trees, or null; tree receives its type.
    const MasterSkillTreeCell* FindCell(int cls, int skill, int* tree = nullptr) const;

    // Value lookups.
    float GetMasterSkillValue(int valueId, int level) const;
    // The value of a held skill: its value row at the level.
    float GetSkillValueAt(int skill, int level) const;
    float GetMasterSkillManaIncrease(int level) const;
    float GetBrandSkillValue(OBJECT_DATA* obj, int skill, int steps);
    int GetSkillLevel(OBJECT_DATA* obj, int skill);
    const MasterSkillValueRow* ValueRow(int valueId) const;
    // The damage a monster's slot of a master skill gets: its value at level 1, truncated; 0 when none.
    int GetMonsterSkillDamage(int skill) const;

    // Checks and learning.
    int IsMasterSkill(int skill) const;
    bool HasMasterSkillOfBrand(OBJECT_DATA* obj, int skill);
    int CheckMasterSkillLearn(OBJECT_DATA* obj, int skill, int newLevel);
    bool CheckParentSkills(OBJECT_DATA* obj, int skill);
    int CheckPreviousRankSkill(OBJECT_DATA* obj, int skill);
    int AddMasterSkill(OBJECT_DATA* obj, int skill, int level);
    void LearnMasterSkill(const uint8_t* request, int userIndex);
    // The effect value of the skill at the level, then the recalculation.
    void ApplyMasterSkillValue(OBJECT_DATA* obj, int skill, int level);
    // The same without the recalculation (the character set-up recalculates once at its end); false when the
    // object may not take the value.
    bool StoreMasterSkillValue(OBJECT_DATA* obj, int skill, int level);
    void GCMasterSkillListSend(int userIndex);

    // Use: 0 without a caster, a slot or the script state; otherwise the routine's answer (1 done, 0 refused).
    int UseMasterSkill(int caster, int target, CMagicInf* skill, int combo, int x, int y, int targetPos);
    // Called by the multi-target hit handler.
    void MLS_MultiHitDebuff(int casterIndex, int targetIndex);
    void MLS_MultiHitDebuffStrengthen(int casterIndex, int targetIndex, CMagicInf* slot);
    void MLS_FireScreamExplosion(int casterIndex, int targetIndex, CMagicInf* slot);
    void MLS_NovaStart(int casterIndex);
    int MLS_NovaRelease(int casterIndex, int targetIndex, CMagicInf* slot);
    void MLS_BarrageStun(OBJECT_DATA* caster, OBJECT_DATA* target, CMagicInf* slot);

    // Passive skills and the reset.
    void ApplyPassiveSkills(OBJECT_DATA* obj, int weaponKind);
    int CheckStrongMindResist(OBJECT_DATA* attacker, OBJECT_DATA* target);
    bool HasWeaponMasterSkill(OBJECT_DATA* obj, int weaponSkill);
    bool ShowWeaponMasterSkill(OBJECT_DATA* obj, int weaponSkill);
    bool IsWeaponMasterSkillListed(OBJECT_DATA* obj, int slotPosition);
    int ResetMasterSkills(int userIndex, int treeType);

    // Tests only: an empty tree and value table for a highest level, without the scripts.
    void ResetForTest(int maxSkillLevel);
    // Tests only: one value row filled from a list of values for levels 1 upward.
    void SetValueRowForTest(int id, int kind, const std::vector<float>& values);
    // Tests only: one cell of a class's tree.
    void SetCellForTest(int cls, int type, int index, const MasterSkillTreeCell& cell);

    uint16_t MaxSkillLevel = 0; // the highest master skill level (20 when the file names none)

private:
    void ClearTrees();
    void AllocateValueTable();

    std::unique_ptr<CLuaHost> script_;
    std::array<MasterSkillTreeClass, MASTER_TREE_CLASSES> Trees{};
    std::vector<MasterSkillValueRow> ValueTable;
};

extern CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;

// The client's C1 F3 52, checked against the length it reads.
void CGMasterSkillLearnRecv(const uint8_t* packet, int length, int index);

// The shared wing effect value for the wings' code, and the ride-pet defence value for code 6660.
void ApplyWingMasterValue(OBJECT_DATA* obj, int itemCode);
void ApplyPetMasterValue(OBJECT_DATA* obj, int itemCode);

// The attack damage a master skill adds along its brand chain.
float GetSkillAttackDamage(OBJECT_DATA* obj, int skill);

// The master routines of the multi-target hit handler: the debuffs of 490 and 493 and the explosion of 518
// and 520.
void MLS_MultiHitDebuff(int caster, int target);
void MLS_MultiHitDebuffStrengthen(int caster, int target, CMagicInf* skill);
void MLS_FireScreamExplosion(int caster, int target, CMagicInf* skill);
