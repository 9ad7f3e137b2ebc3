#pragma once
// The spawn rows that the monster attack event and the golden invasion share: a monster class, four candidate
// maps, a box and a count; the map draw, the placement of a leader in the box and of a follower near its leader,
// and the set of the event's live monsters that the respawn deletes instead of bringing back.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

namespace pugi
{
class xml_node;
}

struct ATTACK_EVENT_SPAWN
{
    uint16_t Class = 0;
    uint8_t MapNumber[4] = {255, 255, 255, 255};
    uint8_t Distance = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t Dir = 0; // 255: random per monster
    uint8_t EndX = 0;
    uint8_t EndY = 0;
    uint16_t Count = 0;
};

using InvasionSpawnTable = std::map<int, ATTACK_EVENT_SPAWN>;

// The Spawn rows under the node (from its first Spawn child on), one per Index.
InvasionSpawnTable ReadInvasionSpawnRows(const pugi::xml_node& parent);

// Up to 100 draws of the four candidates until one is not 255, else the first.
int ChooseInvasionMap(const ATTACK_EVENT_SPAWN& row);
// True for a map below 117 that this server hosts.
bool InvasionMapHosted(int map);

// The placement result of a monster for which no slot was free: it ends its kind's placement.
constexpr int INVASION_NO_SLOT = -1;

// The monsters an event put up and the move range of their class.
class InvasionMonsterSet
{
public:
    // A monster of the row's class in a free cell of the box (at most ten searches of 100 cells); its index, or
    // -1 when no slot or no cell was found (the slot freed again). opName names the failure's log line.
    int PlaceInBox(const ATTACK_EVENT_SPAWN& row, int map, const char* opName);
    // A monster of the row's class at a free cell within reach of the leader's cell; INVASION_NO_SLOT when no
    // monster slot was free (logged in red), -2 when no cell was (the slot freed again).
    int PlaceNear(const ATTACK_EVENT_SPAWN& row, int map, int x, int y, int reach, const char* opName);
    // Every listed monster deleted.
    void Clear();
    bool Holds(int index) const { return indexes_.count(index) != 0; }
    // The respawn deletes a killed one: it leaves the set so that its slot's next monster is not taken for it.
    bool Forget(int index) { return indexes_.erase(index) != 0; }
    size_t Size() const { return indexes_.size(); }
    // The Distance of the monster's class row, 0 when it is not listed.
    int MoveDistance(const InvasionSpawnTable& table, int index) const;

private:
    int Place(const ATTACK_EVENT_SPAWN& row, int map, int x1, int y1, int x2, int y2, int searches,
              const char* opName);
    std::set<int> indexes_;
};
