#pragma once
// The Kalima gates: the gates users summon to enter the Kalima maps, the gate objects' own checks on every
// tick and the next-map gate of a dead boss.

#include "world/data/moments.h"

#include <optional>

struct OBJECT_DATA;

class CKalimaGate
{
public:
    // The gate object and its enter count of the user's Kalima gate; false when he has none.
    static bool GetKalimaGateInfo(int userIndex, int& gateIndex, int& enterCount);
    // Removes the gate and clears its owner's gate fields; 1 when both indexes are in the table.
    static int DeleteKalimaGate(int gateIndex, int ownerIndex);
    // Removes the user's Kalima gate; 1 when there was one.
    static int DeleteKalimaGate(int userIndex);
    // Summons the user's Kalima gate of that level at the cell; 1 on success.
    static int CreateKalimaGate(int userIndex, int level, int x, int y);
    // The user's Kalima level band by his level, -1 .. 6 (level 1-7 less one).
    static int GetUserKalimaLevel(int userIndex);
    // a gate of Attribute 51-57, each monster tick
    static void CheckGateVanish(int gateIndex);
    // the next-map gate (Attribute 58), each monster tick
    static void CheckNextMapGateVanish(int gateIndex);
    // a Kalima boss died on map 24-28: the gate to the next map opens for its killer at the cell; 1 created
    static int CreateNextMapGate(int killerIndex, int map, int x, int y);
    // The first inventory position (0-203) holding a Kalima symbol of that level whose count is at most its stack
    // size, -1 none: where a picked-up symbol goes.
    static int FindSymbolStack(int userIndex, int level);
};

// Asked with the other rules of a gate move: a user who leaves the Kalima maps loses his gate. It never
// refuses; it stands among the rules because the VIP rule after it may still refuse the move.
std::optional<MoveRefusal> KalimaGateOnMoveThere(OBJECT_DATA& obj, int gate, int resolved, int destination);

// A Kalima boss's death message: the gate to the next Kalima opens for its killer.
void KalimaGateOnDeathMessage(MonsterDeathMessage& message);
