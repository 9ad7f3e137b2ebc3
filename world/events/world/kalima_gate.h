#pragma once
// The Kalima gates: the gates users summon to enter the Kalima maps, the gate objects' own checks on every
// tick and the next-map gate of a dead boss.

class CKalimaGate
{
public:
    // The gate object and its enter count of the user's Kalima gate; false when he has none.
    static bool GetKalimaGateInfo(int userIndex, int& gateIndex, int& enterCount);
    // Removes the user's Kalima gate; 1 when there was one.
    static int DeleteKalimaGate(int userIndex);
    // Summons the user's Kalima gate of that level at the cell; 1 on success.
    static int CreateKalimaGate(int userIndex, int level, int x, int y);
    // The user's Kalima level by his level, -1 .. 6.
    static int GetKalimaGateLevel(int userIndex);
    // a gate of Attribute 51-57, each monster tick
    static void CheckGateVanish(int gateIndex);
    // the next-map gate (Attribute 58), each monster tick
    static void CheckNextMapGateVanish(int gateIndex);
    // a Kalima boss died: the gate to the next map opens for its killer
    static void CreateNextMapGate(int bossIndex, int killerIndex);
};
