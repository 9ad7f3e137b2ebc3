#pragma once
// The Kalima gates: the gate objects' own checks on every tick and the next-map gate of a dead boss.
class CKalimaGate
{
public:
    // a gate of Attribute 51-57, each monster tick
    static void CheckGateVanish(int gateIndex);
    // the next-map gate (Attribute 58), each monster tick
    static void CheckNextMapGateVanish(int gateIndex);
    // a Kalima boss died: the gate to the next map opens for its killer
    static void CreateNextMapGate(int bossIndex, int killerIndex);
};
