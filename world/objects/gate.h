#pragma once
// The gate table ("\\Warps\\GateSettings.xml"): numbered rectangles of cells where moved players arrive and
// which client-side gates ask them to stand in.
#include <array>
#include <cstdint>

constexpr int MAX_GATE = 1024; // gate numbers 0-1023

struct GATE_DATA
{
    int16_t Index = -1; // -1: undefined
    uint8_t Flag = 0;   // kind of gate from the file; no query reads it
    uint8_t MapNumber = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t EndX = 0;
    uint8_t EndY = 0;
    uint16_t Target = 0; // 0: the gate itself
    uint8_t Direction = 0;
    uint16_t MinLevel = 0;
};

class CGate
{
public:
    virtual ~CGate() = default;

    // Loads the file: every entry becomes undefined with level 0 first, the other fields keep their values.
    // A file that is missing or does not parse ends the process (a reload keeps the table as it was).
    void Load(const char* path);

    // 1 when the gate is at most 1023 and defined (logs an undefined or too high number)
    static int IsValidGateNumber(int gate);
    // the resolved gate with its destination cell, map (in: the current map), direction and level; -1 none
    static int PickGateDestination(int gate, int16_t& x, int16_t& y, uint16_t& map, uint8_t& dir, int16_t& level);
    // 1 when the user may use the gate from where he stands: its level, its map and within 5 cells of its area
    static int IsInGateArea(int index, int gate);
    // 1 when the user's level (with the class reduction) meets the gate's own level
    static int CheckGateLevel(int index, int gate);
    // The level the gate's own MinLevel asks of the user: two thirds of it for classes 3, 4, 6 and 7 (all of it
    // at gate 273).
    static int NeededLevel(int index, int gate);

    // The entry of a gate number 0-1023 (defined or not).
    static const GATE_DATA& Entry(int gate);

private:
    std::array<GATE_DATA, MAX_GATE> m_Gates{};
};

extern CGate gGateC;
