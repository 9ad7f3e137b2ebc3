#pragma once
// The red-dragon invasion (\\Events\\DragonEvent.xml): a start draws one of the dragons' maps and announces it;
// three seconds later the dragons stand in that map's boxes for five minutes, then the survivors are removed.
// Killed dragons do not come back. Its object is created at start-up and deleted at shutdown.
#include "world/data/moments.h"
#include "world/events/world/invasion_spawn_rows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct DRAGON_EVENT_MAP
{
    uint8_t Number = 0;
    std::vector<uint32_t> Boxes; // StartX bits 0-7, StartY 8-15, EndX 16-23, EndY 24-31
};

struct DRAGON_EVENT_SPAWN
{
    uint16_t Class = 0;
    uint8_t Distance = 0;
    uint8_t Dir = 255; // random per dragon
    uint8_t Count = 0;
    std::vector<DRAGON_EVENT_MAP> Maps;
};

class CDragonEvent
{
public:
    virtual ~CDragonEvent() = default;

    // "\\Events\\DragonEvent.xml"
    void LoadData(const std::string& path);
    // The login service's dragon orders and the dated table start and end the invasion.
    void Start();
    void End();
    // once a second: the announced invasion begins after 3 s and ends after 5 minutes
    void Run();
    void DragonActive();
    // Deletes every dragon of the event.
    void ClearMonsters();

    int32_t State = 0; // 0 off, 1 announced, 2 running
    int32_t TableFlag = 0; // set by the dated event table; its step waits while it is set
    uint64_t StartTick = 0;
    // while the invasion is announced or runs on that map
    bool IsRunningOnMap(int map) const;
    int32_t MapNumber = 0;
    // whether the monster belongs to the event, and how far it may roam from its start cell
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
    bool ForgetMonster(int index) { return monsters_.Forget(index); }

private:
    std::map<int, DRAGON_EVENT_SPAWN> spawns_;
    InvasionMonsterSet monsters_;
};

extern std::unique_ptr<CDragonEvent> DragonEvent;

struct OBJECT_DATA;
// A character enters the world: the invasion of his map is shown to him.
void DragonEventOnLogIn(OBJECT_DATA& obj);

// A user who arrives on the invaded map (his respawn, a map change) is told of the invasion.
void DragonEventOnArrival(OBJECT_DATA& obj, int index);

// How far a monster of the invasion may roam.
std::optional<int> DragonEventRoamDistance(OBJECT_DATA& obj);
