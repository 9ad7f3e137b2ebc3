#pragma once
// The Kanturu boss zone of maps 38 and 39: the settings, the main state machine driven by the 100 ms event tick
// and its four stages (standby, the battle of Maya, the battle of Nightmare, the tower of refinement). The
// monster set, the battle users and the entrance are in kanturu_monster_mng.h and kanturu_users.h.
#include "world/data/moments.h"
#include "world/events/world/kanturu_monster_mng.h"
#include "world/events/world/kanturu_users.h"

#include <array>
#include <cstdint>
#include <string>

enum KanturuState : int32_t
{
    KANTURU_STATE_NONE = 0,
    KANTURU_STATE_STANDBY = 1,
    KANTURU_STATE_BATTLE_OF_MAYA = 2,
    KANTURU_STATE_BATTLE_OF_NIGHTMARE = 3,
    KANTURU_STATE_TOWER_OF_REFINEMENT = 4,
    KANTURU_STATE_END = 5,
};

constexpr int KANTURU_BOSS_MAP = 39;
constexpr int KANTURU_ENTRANCE_MAP = 38;

// One timed row of a state machine.
struct CKanturuStateInfo
{
    int32_t State = 0;
    int32_t Condition = 0; // 1 timed
    int32_t Value = 0;     // ms when timed
    uint32_t AppliedTick = 0;

    void SetAppliedTime();
    bool IsTimeOut() const;
    // whole seconds left of a timed row, 0 when none
    int RemainSeconds() const;
};

class CKanturuBattleStanby
{
public:
    enum : int32_t { NONE = 0, START = 1, NOTIFY = 2, END = 3 };
    int LoadData(const std::string& path);
    void SetState(int state);

    int32_t State = NONE;
    int32_t FileLoaded = 0;
    std::array<CKanturuStateInfo, 4> Rows{};
    int32_t RowCount = 0;
};

class CKanturuBattleOfMaya
{
public:
    enum : int32_t
    {
        NONE = 0, STANBY1, NOTIFY1, START1, MAYA1, END_MAYA1, ENDCYCLE_MAYA1, STANBY2, START2, MAYA2, END_MAYA2,
        ENDCYCLE_MAYA2, STANBY3, START3, MAYA3, END_MAYA3, ENDCYCLE_MAYA3, END, ENDCYCLE
    };
    int LoadData(const std::string& path);
    void Step();
    void SetState(int state);

    int32_t FileLoaded = 0;
    int32_t State = NONE;
    int32_t Scene = -1;
    std::array<CKanturuStateInfo, 3> SceneRows{};
    int32_t SceneRowCount = 0;
    std::array<CKanturuStateInfo, 19> Rows{};
    int32_t RowCount = 0;
    int32_t EntrancePermit = 0;
    int32_t SuccessValue = 0;
    int32_t SceneSuccess = 0;
    HeldObject MayaIndex = -1; // the monster set's Maya, while her slot still holds her
    uint32_t BrokenShowerTick = 0;
    int32_t IceStormCount = 0;
    uint32_t SuccessTick = 0;
    // Maya's hands, while their slots still hold them.
    HeldObject LeftHand = -1;
    HeldObject RightHand = -1;
    std::array<int32_t, 4> AIChangeTimes{};
    int32_t AIChangeTimeCount = 0;
    uint32_t AIChangeTick = 0;
    int32_t AIOrderStep = 0;
    std::array<int32_t, 3> HandAIGroups{};
    int32_t HandAIGroupCount = 0;
    int32_t IceStormCastRate = 0;

    // Maya's two skills on every player of map 39.
    void IceStorm();
    void BrokenShower();

private:
    void Fail(const char* format);
    void ProcState_START();
    void ProcState_MAYA();
    void SetAIMonsterGroup(int group);
    void ChangeAIOrderStep(int group);
    void ResetAIMonster();
    void EnterCommon(int state);
    void EnterWork(int state);
};

class CKanturuBattleOfNightmare
{
public:
    enum : int32_t { NONE = 0, IDLE, NOTIFY, START, END, ENDCYCLE };
    int LoadData(const std::string& path);
    void Step();
    void SetState(int state);

    int32_t State = NONE;
    int32_t Success = 0;
    int32_t FileLoaded = 0;
    std::array<CKanturuStateInfo, 6> Rows{};
    int32_t RowCount = 0;
    int32_t AIGroup = 0;
    HeldObject NightmareObjIndex = -1; // while its slot still holds it: a newcomer's death is not the Nightmare's

private:
    void ClearNightmare();
};

class CKanturuTowerOfRefinement
{
public:
    enum : int32_t { NONE = 0, REVITALIZATION, NOTIFY1, CLOSE, NOTIFY2, END };
    int LoadData(const std::string& path);
    void Step();
    void SetState(int state);

    int32_t State = NONE;
    int32_t EntrancePermit = 0;
    int32_t UseFlag = 0;
    int32_t FileLoaded = 0;
    std::array<CKanturuStateInfo, 6> Rows{};
    int32_t RowCount = 0;
};

class CKanturu
{
public:
    virtual ~CKanturu() = default;

    // "\\Events\\Kanturu\\KanturuEvent.xml"; 1 when read.
    int LoadData(const std::string& path);
    void Run();
    void SetState(int state);
    int GetKanturuState() const { return State; }
    int GetKanturuDetailState() const;
    int GetRemainTime() const;
    void ChangeMapAttr(int grid);
    int HasMoonStone(int index) const;
    int CheckCanEnterKanturuBattle(int index) const;
    void CountTimeAttackBattle();
    void CheckUserOnKanturuBossMap();

    uint8_t Enable = 0;
    int32_t State = KANTURU_STATE_NONE;
    int32_t FileLoaded = 0;
    std::array<CKanturuStateInfo, 6> Rows{};
    int32_t RowCount = 0;
    CKanturuBattleStanby BattleStanby;
    CKanturuBattleOfMaya BattleOfMaya;
    CKanturuBattleOfNightmare BattleOfNightmare;
    CKanturuTowerOfRefinement TowerOfRefinement;
    int32_t MoonStoneCheck = 0;
    int32_t TimeAttackDate = 0; // yyyymmdd
    int32_t TimeAttackCounter = 0;
};

extern CKanturu g_Kanturu;

struct OBJECT_DATA;
// The moon-stone item (13, 38) with durability left in one of the two ring positions.
bool KanturuWearsMoonStone(const OBJECT_DATA& o);

// Kanturu keeps its dead monsters; a dead user leaves the battle by its gate.
std::optional<DueBackClaim> KanturuOnDueBack(OBJECT_DATA& obj, int index);
std::optional<DueBackClaim> KanturuOnRespawnPlace(OBJECT_DATA& obj, int deathMap);
