#pragma once
// The red-dragon invasion; its object is created at start-up and deleted at shutdown.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <memory>
#include <string>

class CDragonEvent
{
public:
    virtual ~CDragonEvent() = default;

    // "\\Events\\DragonEvent.xml"
    void LoadData(const std::string& path);
};

extern std::unique_ptr<CDragonEvent> DragonEvent;
