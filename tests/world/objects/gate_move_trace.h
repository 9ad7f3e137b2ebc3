#pragma once
// The frames that show the test's user "hero" (slot 6, level 50) at a place after a gate move, moved or sent
// back to his own cell: the teleport with its gate, his own viewport entry and the empty relic state.
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> HeroShownAt(int gate, int map, int x, int y)
{
    char teleport[64];
    std::snprintf(teleport, sizeof teleport, "client 6: C3 0B 1C 00 %02X %02X %02X 00 %02X %02X 00", gate & 0xFF,
                  gate >> 8, map, x, y);
    char cell[8];
    std::snprintf(cell, sizeof cell, "%02X %02X", x, y);
    const std::string at = cell;
    return {teleport,
            "client 6: C2 00 41 12 01 00 06 " + at +
                " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 68 65 72 6F 00 00 00 00 00 00 " + at +
                " 00 00 FF FF 00 FF FF 00 FF FF 00 00 32 00 00 00 00 00 00 00 00 00 00 00 00 00",
            "client 6: C1 18 F8 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF"};
}

// The move's log line.
inline std::string HeroMoved(int from, int x, int y, int to, int toX, int toY)
{
    return "log: [MoveMap][hero][hero] : (Before:Map:" + std::to_string(from) + " X:" + std::to_string(x) +
           " Y:" + std::to_string(y) + ") -> (New Map:" + std::to_string(to) + " X:" + std::to_string(toX) +
           " Y:" + std::to_string(toY) + ")";
}
