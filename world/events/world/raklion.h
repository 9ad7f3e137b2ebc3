#pragma once
// The Raklion boss hatchery of maps 57 and 58: the settings, the event's state machine driven by the 100 ms
// event tick, the boss eggs and the list of fighters; the boss battle itself is in raklion_selupan.h.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/events/world/raklion_selupan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Death;

// The state sent in message 0x12 for a change of the boss battle.
constexpr int RAKLION_BATTLE_CHANGE = 11;

class CRaklion : public RaklionWorldState
{
public:
    virtual ~CRaklion() = default;

    // "\\Events\\Raklion\\RaklionHatchery.xml"; 1 when read in full. An error keeps Enable.
    int LoadData(const std::string& path);
    void Run();
    void SetState(int state);
    void SetState_NOTIFY_2();
    void SetState_ALL_USER_DIE();
    void SetState_NOTIFY_4();
    void SetState_END();
    void BossEggRegen();
    int GetRaklionState() const { return State; }
    int GetRaklionDetailState() const { return BattleOfSelupan.DetailState; }
    // the Raklion step after a boss egg died, with the live count
    void BossEggDieStep(int count);

    uint8_t Enable = 0;
    uint64_t StandbyTick = 0;
    uint64_t BattleStartTick = 0;
    uint64_t Notify4Tick = 0;
    int32_t FileLoaded = 0;
    int32_t BossAppearance = 0; // ms
    int32_t BossZoneClose = 0;  // ms
    int32_t EventStart = 0;     // ms
    int32_t BossEggHalf = 0;
    int32_t BossEggMax = 0;
    CRaklionBattleOfSelupan BattleOfSelupan;
    int32_t Notify1Sent = 0;
    int32_t MidnightLogDone = 0;
    int32_t MidnightYear = 0;
    int32_t MidnightMonth = 0;
    int32_t MidnightDay = 0;

private:
    void EnterSimpleState(int state);
    void IsInRaklionEvent();
    void CheckInvalidBossMapUser();
    void RemoveBoss();
    void Fight();
};

extern CRaklion g_Raklion;

class CRaklionUtil
{
public:
    virtual ~CRaklionUtil() = default;

    // message 0x12: state 1 to every playing user on maps 57 and 58, else to map 58
    void NotifyRaklionState(int state, int detailState);
    // message 0x13: 1 the boss was killed, 0 every fighter was lost
    void NotifyRaklionSuccessValue(int value);
    // message 0x15 with the live egg count
    void NotifyLeftBossEggCount(int count);
    // a type-0 notice of the language text to every playing user; the argument is used only where the text
    // converts exactly it
    void NoticeToAllUsers(int text);
    void NoticeToAllUsers(int text, int value);
    void NoticeToAllUsers(int text, const char* value);
};

extern CRaklionUtil g_RaklionUtil;

// The fighters of the boss zone, in order of entry; an index may stand twice.
class CRaklionBattleUserMng
{
public:
    static int AddUser(int index);
    static int DeleteUser(int index);
    static void CheckUserState();
    static bool IsBattleUser(int index);
    static int GetUserCount();
    static void ResetAllData();
    static const std::vector<int>& Users();
};

// A boss egg dies: the count of those left, to the boss map.
void RaklionOnMonsterDies(Death& death);

// A dead user leaves the battle by its gate.
std::optional<DueBackClaim> RaklionOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

struct OBJECT_DATA;
// May a user go there: the boss field (58) and the way back to its entrance (gate 292) close while the boss
// fights; a move onto the field by gate 290 counts him among its fighters, the way back out of them, and any
// other move to the entrance (57) tells him the zone's state.
std::optional<MoveRefusal> RaklionMayMoveThere(OBJECT_DATA& obj, int gate, int resolved, int destination);
// A user who warped off the boss field is none of its fighters any more.
void RaklionOnWarped(OBJECT_DATA& obj, int fromMap);
