#pragma once
// The custom event drops (Events\\CustomEventDrop.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CCustomEventDrop
{
public:
    virtual ~CCustomEventDrop() = default;

    // "Events\\CustomEventDrop.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CCustomEventDrop g_CustomEventDrop;
