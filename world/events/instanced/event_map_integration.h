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
};

extern EventMapPointIntegration g_EventMapPointIntegration;
