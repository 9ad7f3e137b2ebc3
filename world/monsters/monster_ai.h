#pragma once
// The data-driven monster AI: units that name an automaton and one element per AI state, the automata's
// transitions, the elements, the rules that switch classes to other units by the calendar, the groups
// that events create together, and the move path of map 34. The tables are fixed arrays that live as
// long as the program; a reload parses into a fresh table and copies it over the slots, so the
// references units hold into the automata and element tables stay valid.
#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;

constexpr int MAX_AI_STATE = 8;
constexpr int MAX_AI_PRIORITY = 30;
constexpr int MAX_MONSTER_AI_AUTOMATA = 300;
constexpr int MAX_MONSTER_AI_ELEMENT = 100;
constexpr int MAX_MONSTER_AI_UNIT = 100;
constexpr int MAX_MONSTER_AI_RULE = 200;
constexpr int MAX_MONSTER_AI_RULE_CLASS = 1000;
constexpr int MAX_MONSTER_AI_GROUP = 50;
constexpr int MAX_MONSTER_AI_GROUP_MEMBER = 100;
constexpr int MAX_MONSTER_AI_MOVE_PATH_SPOT = 300;
constexpr int MONSTER_AI_MOVE_PATH_MAP = 34;

// AI states, in the order of the unit file's columns.
enum MonsterAIState
{
    AI_STATE_NORMAL = 0,
    AI_STATE_MOVE = 1,
    AI_STATE_ATTACK = 2,
    AI_STATE_HEAL = 3,
    AI_STATE_AVOID = 4,
    AI_STATE_HELP = 5,
    AI_STATE_SPECIAL = 6,
    AI_STATE_EVENT = 7,
};

struct TMonsterAITransition
{
    int32_t Priority = -1;
    int32_t CurrentState = -1;
    int32_t NextState = -1;
    int32_t TransitionType = -1;
    int32_t TransitionRate = -1;
    int32_t TransitionValueType = -1;
    int32_t TransitionValue = -1;
    int32_t DelayTime = -1;
    char Name[100] = {};
};

class TMonsterAIAutomata
{
public:
    virtual ~TMonsterAIAutomata() = default;

    static void LoadData(const std::string& path);
    static void ClearAll();
    // The automaton of that number, or null after "[Monster AI Automata] FindAutomata() Error ...".
    static TMonsterAIAutomata* FindAutomata(int number);
    // The row the monster takes now, or null; sets TargetIndex and AITransitionDelay.
    TMonsterAITransition* PickTransition(int monsterIndex);

    int32_t Number = -1;
    TMonsterAITransition Transitions[MAX_AI_STATE][MAX_AI_PRIORITY];
    int32_t TransitionCount[MAX_AI_STATE] = {};
};

class TMonsterAIElement
{
public:
    virtual ~TMonsterAIElement() = default;

    // Clears the elements and the 117 move paths, loads the element file, then map 34's move path.
    static void LoadData(const std::string& path);
    static void ClearAll();
    // The element of that number (0-99), or null without a message.
    static TMonsterAIElement* FindAIElement(int number);

    // 0 when the success roll fails, else 1.
    int Run(int monsterIndex, TMonsterAITransition* row);
    int ElementMove(OBJECT_DATA& o, const TMonsterAITransition* row);
    int ElementTargetMove(OBJECT_DATA& o, const TMonsterAITransition* row);
    int ElementGroupMove(OBJECT_DATA& o, const TMonsterAITransition* row);
    int ElementAttack(OBJECT_DATA& o);
    int ElementAreaAttack(OBJECT_DATA& o);
    int ElementGroupHeal(OBJECT_DATA& o);
    int ElementSpecialSummon(OBJECT_DATA& o);
    int ElementTwinBuff(OBJECT_DATA& o);
    int ElementSummonSet(OBJECT_DATA& o);
    int ElementWarp(OBJECT_DATA& o);
    int ElementSkillChoice(OBJECT_DATA& o);

    char Name[50] = {};
    int32_t Number = -1;
    int32_t Class = -1;
    int32_t Type = -1;
    int32_t SuccessRate = -1;
    int32_t DelayTime = -1;
    int32_t TargetType = -1;
    int32_t X = -1;
    int32_t Y = -1;
};

class TMonsterAIUnit
{
public:
    virtual ~TMonsterAIUnit() = default;

    static void LoadData(const std::string& path);
    static void ClearAll();
    // The unit of that number, or null after "[Monster AI Unit] FindAIUnit() Error ...".
    static TMonsterAIUnit* FindAIUnit(int number);
    // One AI step: 1 when a transition was taken and its element acted.
    int Run(int monsterIndex);

    char Name[50] = {};
    int32_t Number = -1;
    int32_t DelayTime = 0;
    TMonsterAIAutomata* Automata = nullptr;
    TMonsterAIElement* Elements[MAX_AI_STATE] = {};
};

struct TMonsterAIRuleInfo
{
    int32_t Number = -1;
    int32_t MonsterClass = -1;
    int32_t MonsterAIUnit = -1;
    int32_t Condition = -1;
    int32_t WaitTime = -1;
    int32_t ContinuanceTime = -1;
    int32_t Month = -1;
    int32_t Day = -1;
    int32_t WeekDay = -1;
    int32_t Hour = -1;
    int32_t Minute = -1;
    uint32_t WindowStartTick = 0xFFFFFFFFu; // -1 while the time condition does not hold
    char Name[100] = {};
};

class TMonsterAIRule
{
public:
    static void LoadData(const std::string& path);
    static void ClearAll();
    // Evaluates every rule and rewrites the per-class unit table (once per AI pass).
    static void ProcessRules();
    static int CheckTime(const TMonsterAIRuleInfo& rule);
    // The rule unit of a class up to 999; for a larger class a logged error and 0.
    static int GetCurrentAIUnit(int monsterClass);

    static std::array<TMonsterAIRuleInfo, MAX_MONSTER_AI_RULE> Rules;
    static int32_t RuleCount;
    static std::array<int32_t, MAX_MONSTER_AI_RULE_CLASS> AIRuleUnitTable;
};

class TMonsterAIGroupMember
{
public:
    virtual ~TMonsterAIGroupMember() = default;

    int32_t GroupNumber = -1;
    int32_t Guid = -1;
    int32_t MonsterClass = -1;
    int32_t Rank = -1;
    int32_t StartAI = 0;
    int32_t AI01 = 0;
    int32_t AI02 = 0;
    int32_t AI03 = 0;
    int32_t CreateType = -1;
    int32_t MapNumber = -1;
    int32_t StartX = -1;
    int32_t StartY = -1;
    int32_t Dir = -1;
    int32_t RegenType = -1;
    int32_t ObjIndex = -1;
};

class TMonsterAIGroup
{
public:
    // Reads the group file again into the table; created members keep their object indexes.
    static void LoadData(const std::string& path);
    static void ClearAll();
    static void CreateGroupMonsters(int group);
    static int DelGroup(int group);
    static void ChangeAIOrder(int group, int order);
    static int FindGroupLeader(int group);
    static int FindGroupMemberObjectIndex(int group, int guid);
    static TMonsterAIGroupMember* FindWeakMember(int monsterIndex, int group, int range);
    static TMonsterAIGroupMember* FindDeadMember(int monsterIndex, int group);

    static TMonsterAIGroupMember& Member(int group, int guid) { return Table[group][guid]; }
    static std::array<std::array<TMonsterAIGroupMember, MAX_MONSTER_AI_GROUP_MEMBER>, MAX_MONSTER_AI_GROUP> Table;
    static std::array<int32_t, MAX_MONSTER_AI_GROUP> MemberCount;
};

struct TMonsterAIMovePathSpot
{
    int32_t Type = -1;
    int32_t MapNumber = -1;
    int32_t PosX = -1;
    int32_t PosY = -1;
};

class TMonsterAIMovePath
{
public:
    virtual ~TMonsterAIMovePath() = default;

    void LoadData(const std::string& path);
    void Reset();

    uint8_t Loaded = 0;
    TMonsterAIMovePathSpot Spots[MAX_MONSTER_AI_MOVE_PATH_SPOT];
    int32_t SpotCount = 0;
};

extern std::array<TMonsterAIAutomata, MAX_MONSTER_AI_AUTOMATA> gMonsterAIAutomata;
extern std::array<TMonsterAIElement, MAX_MONSTER_AI_ELEMENT> gMonsterAIElement;
extern std::array<TMonsterAIUnit, MAX_MONSTER_AI_UNIT> gMonsterAIUnit;
extern std::array<TMonsterAIMovePath, 117> gMonsterAIMovePath;

// The run time (timers 500 and 1010 of queue A).
void MonsterAIRunAll();
int MonsterAIUpdateUnit(int monsterIndex);
int MonsterAIRunUnit(int monsterIndex);
void MonsterAIProcessMessages(int monsterIndex);
void MonsterAIMoveTick();

// Movement helpers of the AI elements.
class TMonsterAIUtil
{
public:
    static int CanWalk(OBJECT_DATA& o);
    static int StartPathTo(OBJECT_DATA& o, int x, int y, int mostCells, int finderKind);
    static int BroadcastMove(OBJECT_DATA& o);
    static int PickWanderCell(OBJECT_DATA& o);
    static int PickEscapeCell(OBJECT_DATA& o);
    static int PickApproachCell(OBJECT_DATA& o);
};
