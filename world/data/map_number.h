#pragma once
// The map numbers of the world: 0-116.

constexpr int MAX_NUMBER_MAP = 117;

inline bool IsValidMapNumber(int map)
{
    return map >= 0 && map < MAX_NUMBER_MAP;
}
