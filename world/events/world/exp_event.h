#pragma once
// The experience event (Events\\ExpEvent.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CExpEvent
{
public:
    virtual ~CExpEvent() = default;

    // "Events\\ExpEvent.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CExpEvent g_ExpEvent;
