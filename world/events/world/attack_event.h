#pragma once
// The monster attack event: started by the dated event table, it clears the previous run and puts two bosses on
// maps drawn from their rows, each with followers around it; killed ones are deleted, not brought back.
#include "world/events/world/invasion_spawn_rows.h"

#include <memory>
#include <optional>
#include <string>

class CAttackEvent
{
public:
    virtual ~CAttackEvent() = default;

    // "\\Events\\AttackEvent.xml"
    void LoadData(const std::string& path);
    void ClearMonsters();
    // One run: boss 53 with followers 54, boss 55 with followers 56.
    void Active();
    // whether the monster belongs to the event, and how far it may roam from its start cell
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
    bool ForgetMonster(int index) { return monsters_.Forget(index); }

    int32_t TableFlag = 0; // set by the dated event table
    int32_t BossMap[2] = {-1, -1};
    int32_t BossX[2] = {};
    int32_t BossY[2] = {};

private:
    // False when the run must stop.
    bool PlaceBosses(int bossClass, int slot);
    bool PlaceFollowers(int followerClass, int slot);

    InvasionSpawnTable spawns_;
    InvasionMonsterSet monsters_;
};

extern std::unique_ptr<CAttackEvent> AttackEvent;

struct OBJECT_DATA;
// How far a monster of the invasion may roam.
std::optional<int> AttackEventRoamDistance(OBJECT_DATA& obj);
