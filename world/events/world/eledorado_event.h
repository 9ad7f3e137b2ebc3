#pragma once
// The golden invasion (\\Events\\GoldenInvasion.xml): started by the dated event table, it clears the previous
// run and puts fifteen golden kinds on maps drawn from their rows; three leaders bring followers, and the golden
// Dercons share one map that every player hears of and whose players are told while one lives there.
#include "world/data/moments.h"
#include "world/events/world/invasion_spawn_rows.h"

#include <cstdint>
#include <map>
#include <string>

struct Death;

class CEledoradoEvent
{
public:
    CEledoradoEvent();
    virtual ~CEledoradoEvent() = default;

    void LoadData();
    void LoadFrom(const std::string& path);
    void StartInvasion();
    void ClearMonsters();
    // C1 05 0B to the playing users of the map: whether a golden Dercon is on it
    void SendGoldDerconMapState(int map);
    // whether the monster belongs to the event, and how far it may roam from its start cell
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
    bool ForgetMonster(int index) { return monsters_.Forget(index); }
    // the golden-invasion slot that names the dying monster of class 79 becomes free
    void ReleaseGoldDercon(int monsterIndex);

    int32_t DerconMap[4];
    // Set once a run placed a Dercon: from then on arrivals and Dercon deaths tell the players of the maps.
    int32_t DerconActive = 0;
    int32_t TableFlag = 0;

private:
    // One kind: Count monsters, each on a drawn map; a leader's last cell is kept in leader.
    struct Cell
    {
        int map = -1, x = 0, y = 0;
    };
    void RegenKind(int monsterClass, const char* opName, const char* logLine, Cell* leader = nullptr);
    void RegenFollowers(int followerClass, const Cell& leader, int reach, const char* opName);
    void RegenGoldDercon();

    InvasionSpawnTable spawns_;
    InvasionMonsterSet monsters_;
    std::map<int, int> derconSlots_; // object index -> DerconMap slot
};

extern CEledoradoEvent gEledoradoEvent;

// The gold dercon dies: its slot is free and the killer's map hears of the event's state.
void EledoradoOnMonsterDies(Death& death);

struct OBJECT_DATA;
// A character enters the world: he is told where the golden invasion is.
void EledoradoEventOnLogIn(OBJECT_DATA& obj);

// A user who arrives on a map (his respawn, a map change) sees the golden invasion's state.
void EledoradoOnArrival(OBJECT_DATA& obj, int index);

// How far a monster of the golden invasion may roam.
std::optional<int> EledoradoRoamDistance(OBJECT_DATA& obj);
