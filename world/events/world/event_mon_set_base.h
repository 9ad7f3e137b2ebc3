#pragma once
// The event monster spawns with day and hour windows (MonsterSpawn_Event.xml): while a spot's window is open its
// monsters stand in their boxes and come back there when killed; once it has closed a killed one is deleted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct EVENT_SPAWN_SPOT
{
    uint16_t Class = 0;
    uint8_t MapNumber = 0;
    uint8_t Distance = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t Dir = 0; // 255: a random direction for each spawn
    uint8_t EndX = 0;
    uint8_t EndY = 0;
    uint8_t StartDay = 0;
    uint8_t EndDay = 0;
    uint8_t StartHour = 0;
    uint8_t EndHour = 0; // exclusive
    uint8_t Active = 0;
};

struct EVENT_SPAWN_MONSTER
{
    int32_t Index = -1;
    std::shared_ptr<EVENT_SPAWN_SPOT> Spot;
};

class CEventMonSetBase
{
public:
    virtual ~CEventMonSetBase() = default;

    // MonsterSpawn_Event.xml at the path of MonsterSpawnEvent_Locate
    void LoadData(const std::string& path);
    // once a minute: the windows against the local clock
    void Run();
    // whether the monster belongs to the event spawn set, how far it may roam, and its respawn (or its
    // deletion at the end of its window)
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
    void RegenMonster(int index);

    size_t SpotCount() const;
    size_t MonsterCount() const;

private:
    void SpawnMonster(const std::shared_ptr<EVENT_SPAWN_SPOT>& spot);
    bool SetPosition(int index, const EVENT_SPAWN_SPOT& spot);
    void DeleteAllMonsters();

    // Both timer queues reach the maps, each under the world lock.
    std::map<int, std::shared_ptr<EVENT_SPAWN_SPOT>> spots_;
    std::map<int, EVENT_SPAWN_MONSTER> monsters_;
};

extern CEventMonSetBase g_EventMonSetBase;

struct OBJECT_DATA;
// How far a monster of the timed spawns may roam.
std::optional<int> EventMonSetBaseRoamDistance(OBJECT_DATA& obj);
