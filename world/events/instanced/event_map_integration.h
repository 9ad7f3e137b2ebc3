#pragma once
// The event maps' shared services (EventMapIntegration.xml): the daily entry limits with their scheduled
// reset, the event-map points, and the relay of an event's open or closed entry to the server group.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

// The events of the event-map points (EventMapType) and their point kinds.
enum EventMapType : int
{
    EVENT_MAP_CHAOS_CASTLE = 1,
    EVENT_MAP_BLOOD_CASTLE = 2,
    EVENT_MAP_DEVIL_SQUARE = 3,
    EVENT_MAP_IMPERIAL_GUARDIAN = 4,
    EVENT_MAP_IMPERIAL_GUARDIAN_SUNDAY = 5,
    EVENT_MAP_ILLUSION_TEMPLE = 6,
    EVENT_MAP_DOPPELGANGER = 7,
};
constexpr int EVENT_MAP_POINT_KILL = 1;
constexpr int EVENT_MAP_POINT_BOSS = 2;

// One event's daily limit: its switch and limit. The file sets the switch to 0 or 1 and a relayed battle state
// overwrites it (1 opened, 2 closed); the limit holds only while the switch is 1.
struct EventMapLimit
{
    int32_t Switch = 0;
    int32_t Limit = 0;
};

class EventMapPointIntegration
{
public:
    virtual ~EventMapPointIntegration() = default;

    // "EventMapIntegration.xml"; a file that cannot be read keeps every value.
    void LoadSettings(const std::string& path);
    // The reset step, every 100 ms.
    void Run();

    // EF FB to the storage service for the user's counts; the answer and the relayed battle state.
    void Get_EventMapEnterCount(int index);
    void DGAnsEventMapEnterCount(const uint8_t* frame, int size);
    void DG_Ans_EventMapInfo(const uint8_t* frame, int size);
    // EF FC with the six counts; 1 (nothing sent) while the counts are not loaded.
    int Set_EventMapEnterCount(OBJECT_DATA* obj);
    // C1 F1 FD: mode 0 the configured limits, mode 1 the user's counts.
    void Send_EventMapEnterCount(int index, int mode);
    // EF FE: this server's event opened (1) or closed (2) its entry.
    void VD_SendEventMapInfo(int eventType, int state);

    // The entry check of a limited event: 0 may enter, 11 the limit is reached, 10 the counts are not loaded
    // yet (they are asked for again). The limit applies while enable and the event's switch are 1.
    bool LimitApplies(int eventType) const;
    int CheckEnterLimit(int index, int eventType, const char* tag);
    // An entry counted: the count + 1, written back and shown to the user.
    void CountEntry(int index, int eventType);
    uint8_t* CountOf(OBJECT_DATA& obj, int eventType) const;

    void CalcNextLimitReset();
    void ResetAllEnterCount();
    void NotifyLimitReset();
    // A monster kill of a user on maps 82-90 while the ranking is on: true with the user's points after
    // the kill and the points it added.
    bool AddDoppelgangerMobKill(int userIndex, int& totalPoints, int& addedPoints);
    // The kill step: the point value of the type and kind for a master user, shared with the masters of his
    // party on his map.
    void AddPoint(int index, int eventType, int kind);
    EventMapLimit* LimitOf(int eventType);
    const EventMapLimit* LimitOf(int eventType) const;

    // The limit reset: state 0 off, 1 counting down to the next reset, 2 reset done and its notice pending.
    ScheduledEventFrame Reset;

    uint8_t Enable = 0;
    int32_t RewardThreshold[6] = {100, 400, 401, 800, 801, 1000};
    EventMapLimit ChaosCastle, BloodCastle, DevilSquare, ImperialGuardian, IllusionTemple, Doppelganger;
    int32_t ChaosCastleMonsterKillPoint = 13;
    int32_t ChaosCastlePlayerKillPoint = 50;
    int32_t ChaosCastleWinnerPoint = 100;
    int32_t BloodCastleMonsterKillPoint = 5;
    int32_t BloodCastleBossKillPoint = 20;
    int32_t BloodCastleDoorPoint = 100;
    int32_t BloodCastleSaintStatuePoint = 2000;
    int32_t DevilSquareKillPoint = 2;
    int32_t DevilSquareTopPoint[3] = {100, 50, 30};
    int32_t ImperialGuardianKillPoint = 45;
    int32_t ImperialGuardianBossKillPoint = 100;
    int32_t ImperialGuardianSundayKillPoint = 22;
    int32_t ImperialGuardianSundayBossKillPoint = 100;
    int32_t IllusionTempleStatueKillPoint = 50;
    int32_t IllusionTempleStatueDefeatPoint = 30;
    int32_t IllusionTempleKillPoint = 2;
    int32_t IllusionTempleWinnerPoint = 200;
    int32_t DoppelgangerMonsterKillPoint = 50;
    int32_t DoppelgangerPlayerKillPoint = 10;
    int32_t DoppelgangerIceWalkerKillPoint = 100;
    int32_t DoppelgangerWinnerPoint = 200;
};

// Whether the relayed event states reach players on this map.
bool IsEventMapInfoTargetMap(int map);

extern EventMapPointIntegration g_EventMapPointIntegration;

// A kill by a master on the doppelganger maps earns him its points, whoever died.
void EventMapIntegrationOnKill(Death& death);
// A monster dies: the points of the blood castle's and the imperial guardian's monsters to its top damage dealer.
void EventMapIntegrationOnMonsterDies(Death& death);
// A kill on the devil square's map whose experience went by the monster's level counts its points.
void EventMapIntegrationOnLevelExpShared(OBJECT_DATA& monster, OBJECT_DATA& killer);
