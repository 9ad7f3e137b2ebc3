#pragma once
// The event map entry limits and points (EventMapIntegration.xml).
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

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

class EventMapPointIntegration
{
public:
    virtual ~EventMapPointIntegration() = default;

    // "EventMapIntegration.xml"
    void LoadSettings(const std::string& path);
    // The storage answers of the user's event entries of the day (EF FB) and of the event map (EF FE).
    void DGAnsEventMapEnterCount(const uint8_t* frame, int size);
    void DG_Ans_EventMapInfo(const uint8_t* frame, int size);

    int32_t State = 0; // 0 off, 1 waiting for the next limit reset
    // the next reset of the entry limits
    void CalcNextLimitReset();
    // A monster kill of a user on maps 82-90 while the ranking is on: true with the user's points after
    // the kill and the points it added.
    bool AddDoppelgangerMobKill(int userIndex, int& totalPoints, int& addedPoints);
    // The kill step: the point value of the type and kind for a master user, shared with the masters of his
    // party on his map.
    void AddPoint(int index, int eventType, int kind);

    // The file's switch and the point values that the kill handling adds straight (their values before
    // any file is read).
    uint8_t Enable = 0;
    int32_t ChaosCastleMonsterKillPoint = 13;
    int32_t ChaosCastlePlayerKillPoint = 50;
    int32_t BloodCastleDoorPoint = 100;
    int32_t BloodCastleSaintStatuePoint = 2000;
    int32_t ImperialGuardianBossKillPoint = 100;
    int32_t ImperialGuardianSundayBossKillPoint = 100;
    int32_t DoppelgangerPlayerKillPoint = 10;
};

extern EventMapPointIntegration g_EventMapPointIntegration;
