#pragma once
// The event map entry limits and points (EventMapIntegration.xml).
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

class EventMapPointIntegration
{
public:
    virtual ~EventMapPointIntegration() = default;

    // "EventMapIntegration.xml"
    void LoadSettings(const std::string& path);
    // The storage answers of the user's event entries of the day (EF FB) and of the event map (EF FE).
    void DGAnsEventMapEnterCount(const uint8_t* frame, int size);
    void DG_Ans_EventMapInfo(const uint8_t* frame, int size);

    uint8_t Enable = 0;
    int32_t State = 0; // 0 off, 1 waiting for the next limit reset
    // the next reset of the entry limits
    void CalcNextLimitReset();
    // A monster kill of a user on maps 82-90 while the ranking is on: true with the user's points after
    // the kill and the points it added.
    bool AddDoppelgangerMobKill(int userIndex, int& totalPoints, int& addedPoints);
};

extern EventMapPointIntegration g_EventMapPointIntegration;
