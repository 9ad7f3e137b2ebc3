#pragma once
// The event map entry limits and points (EventMapIntegration.xml).
// TODO(build): the loaders below are empty until the instanced events are built.
#include <string>

class EventMapPointIntegration
{
public:
    virtual ~EventMapPointIntegration() = default;

    // "EventMapIntegration.xml"
    void LoadSettings(const std::string& path);
};

extern EventMapPointIntegration g_EventMapPointIntegration;
