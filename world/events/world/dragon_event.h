#pragma once
// The red-dragon invasion; its object is created at start-up and deleted at shutdown.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <memory>
#include <string>

class CDragonEvent
{
public:
    virtual ~CDragonEvent() = default;

    // "\\Events\\DragonEvent.xml"
    void LoadData(const std::string& path);
    // The login service's dragon orders start and end the invasion; the object holds its state and map.
    void Start();
    void End();
    // Deletes every dragon of the event.
    void ClearMonsters();

    int32_t State = 0; // 0 not running
    int32_t TableFlag = 0; // set by the dated event table; its step waits while it is set
    // while the invasion runs on that map
    bool IsRunningOnMap(int map) const;
    int32_t MapNumber = 0;
    // whether the monster belongs to the event, and how far it may roam from its start cell
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
};

extern std::unique_ptr<CDragonEvent> DragonEvent;
