#pragma once
// The gate table ("\\Warps\\GateSettings.xml").
// TODO(build): the table and its loader come with the gates of the world objects.
#include <cstdint>

class CGate
{
public:
    // 1 when the gate is at most 1023 and defined (logs an undefined or too high number)
    static int IsValidGateNumber(int gate);
    // the resolved gate with its destination cell, map (in: the current map), direction and level; -1 none
    static int PickGateDestination(int gate, int16_t& x, int16_t& y, uint16_t& map, uint8_t& dir, int16_t& level);
};
