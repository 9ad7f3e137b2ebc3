#pragma once
// The invasions of Events\\NewInvasionManager.xml: up to 300 scheduled invasions, each spawning its groups'
// monsters at the matching points of one shared spot list on a map drawn per group, deleting them when its
// time is up, and announcing the death of its boss with the name of the player who hurt it most.
#include "world/data/moments.h"
#include "world/objects/scheduled_event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int INVASION_COUNT = 300;
constexpr int INVASION_MONSTERS = 500;
constexpr int INVASION_SPOTS = 500;
constexpr int INVASION_GROUPS = 20;

struct INVASION_MAP
{
    int32_t Group = 0;
    int32_t MapID = 0;
};

struct INVASION_MONSTER_GROUP
{
    int32_t Group = 0;
    int32_t MonsterClass = 0;
    int32_t RegenType = 0;
    int32_t RegenTime = 0; // ms
};

// The schedule, state and timing come from the scheduled-event frame.
struct INVASION_DATA : ScheduledEventFrame
{
    int32_t Index = 0;
    std::array<HeldObject, INVASION_MONSTERS> MonsterIndex;
    int32_t RespawnMessage = -1;
    int32_t DespawnMessage = -1;
    int32_t BossIndex = -1;
    int32_t BossMessage = -1;
    std::array<std::vector<INVASION_MAP>, INVASION_GROUPS> RespawnMaps;
    std::vector<INVASION_MONSTER_GROUP> MonsterGroups;

    INVASION_DATA() { MonsterIndex.fill(-1); }
};

struct INVASION_SPOT
{
    int16_t Class = -1;
    uint8_t MapID = 255;
    uint8_t Distance = 255;
    uint8_t StartX = 255;
    uint8_t StartY = 255;
    int32_t Life = 0;
};

class CInvasionManager
{
public:
    CInvasionManager();
    virtual ~CInvasionManager() = default;

    // "Events\\NewInvasionManager.xml"
    void LoadData(const std::string& path);
    void Init();
    // The event tick: each invasion acts once a second.
    void Run();
    // the kill hook of a dying monster
    void MonsterDie(OBJECT_DATA* monster, OBJECT_DATA* killer);
    // True for a monster a running invasion put up; it comes back at its own spot.
    bool IsInvasionMonster(int index) const;

    const INVASION_DATA& Invasion(int number) const { return invasions_[static_cast<size_t>(number)]; }
    int SpotCount() const { return spotCount_; }

    uint8_t Enable = 0; // the file's Enable and this role's switch

private:
    void SyncStartTime(INVASION_DATA& invasion);
    void StartInvasion(INVASION_DATA& invasion);
    void EndInvasion(INVASION_DATA& invasion);
    void SpawnGroupMonsters(INVASION_DATA& invasion, const INVASION_MAP& map, const INVASION_MONSTER_GROUP& group);
    void DeleteMonsters(INVASION_DATA& invasion);

    std::vector<INVASION_DATA> invasions_;
    std::array<INVASION_SPOT, INVASION_SPOTS> spots_{};
    int16_t spotCount_ = 0;
    uint8_t fileEnable_ = 0;
};

extern CInvasionManager g_InvasionManager;

// A monster dies: an invasion's boss is announced.
void InvasionOnMonsterDies(Death& death);

// The golden monsters of the colossus invasion go after half an hour while no invasion runs.
std::optional<SecondPassed> InvasionOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now);
