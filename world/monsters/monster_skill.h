#pragma once
// Monster skills: the skill elements (one effect each), the skill units (a skill number shown to clients, a
// scope and up to five elements) and the per-class skill list (up to ten units, each tagged with a kind).
// The tables are fixed arrays indexed by number or class; a reload parses into a fresh table and copies
// it over the slots, so the references units and skill lists hold stay valid.
#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;
class CMagicInf;

constexpr int MAX_MONSTER_SKILL_ELEMENT = 130;
constexpr int MAX_MONSTER_SKILL_UNIT = 200;
constexpr int MAX_MONSTER_SKILL_INFO = 1000;
constexpr int MAX_MONSTER_SKILL_UNIT_SLOT = 10;
constexpr int MAX_SKILL_UNIT_ELEMENT = 5;

class TSkillElement
{
public:
    virtual ~TSkillElement() = default;
    virtual void ForceSkillElement(int monsterIndex, int targetIndex) = 0;
};

class TMonsterSkillElement : public TSkillElement
{
public:
    static void LoadData(const std::string& path);
    static TMonsterSkillElement* FindSkillElement(int number);

    void ForceSkillElement(int monsterIndex, int targetIndex) override;

    char Name[50] = {};
    int32_t Number = -1;
    int32_t Type = -1;
    int32_t SuccessRate = -1;
    int32_t ContinuanceTime = -1;
    int32_t IncAndDecType = -1;
    int32_t IncAndDecValue = -1;
    int32_t NullifiedMagic = -1;
    int32_t CharacterClass = -1;
    int32_t CharacterLevel = -1;

private:
    void ApplySummon(OBJECT_DATA& m, OBJECT_DATA& t);
    void ApplyTeleport(OBJECT_DATA& m);
    void ApplyDeathTouch(OBJECT_DATA& m, OBJECT_DATA& t, int kind);
};

class TSkillUnit
{
public:
    virtual ~TSkillUnit() = default;
};

class TMonsterSkillUnit : public TSkillUnit
{
public:
    static void LoadData(const std::string& path);
    static TMonsterSkillUnit* FindSkillUnit(int number);
    // The unit's elements on the target in slot order.
    void RunSkillUnit(int monsterIndex, int targetIndex);

    char Name[50] = {};
    int32_t Number = -1;
    int32_t TargetType = -1;
    int32_t ScopeType = -1;
    int32_t ScopeAngle = -1;
    int32_t ScopeValue = -1;
    int32_t Delay = -1;
    int32_t ElementCount = -1;
    TMonsterSkillElement* Elements[MAX_SKILL_UNIT_ELEMENT] = {};
};

struct MonsterSkillInfo
{
    int32_t MonsterIndex = -1;
    int32_t UnitCount = 0;
    int32_t Kinds[MAX_MONSTER_SKILL_UNIT_SLOT] = {};
    TMonsterSkillUnit* Units[MAX_MONSTER_SKILL_UNIT_SLOT] = {};
};

class TMonsterSkillManager
{
public:
    static void LoadData(const std::string& path);
    static bool CheckMonsterSkill(int monsterClass);
    static TMonsterSkillUnit* PickSkillUnitByType(int monsterIndex, int kind);
    // The monster uses a skill unit on the target: slot 0-9 that slot's unit, -1 one of the kind.
    static void UserMonsterSkill(int monsterIndex, int targetIndex, int kind, int slot = -1,
                                 CMagicInf* skill = nullptr);
    static void BuildScopeTriangle(int monsterIndex, int angleByte, float halfWidth, float length);
    static bool IsInScopeTriangle(int x, int y, int monsterIndex);
};

extern std::array<TMonsterSkillElement, MAX_MONSTER_SKILL_ELEMENT> gMonsterSkillElement;
extern std::array<TMonsterSkillUnit, MAX_MONSTER_SKILL_UNIT> gMonsterSkillUnit;
extern std::array<MonsterSkillInfo, MAX_MONSTER_SKILL_INFO> gMonsterSkillInfo;

// The once-a-second countdown of the timed element effects of a playing object.
void gObjSkillElementTick(OBJECT_DATA* lpObj);
