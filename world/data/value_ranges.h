#pragma once
// The tests of a number against the ranges and lists that the object rules name (maps, classes), and the
// maps of the instanced events that the death and experience rules treat apart.
#include <initializer_list>

constexpr bool IsInRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

constexpr bool IsAnyOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

constexpr bool IsDevilSquareMap(int map)
{
    return map == 9 || map == 32;
}

constexpr bool IsBloodCastleMap(int map)
{
    return IsInRange(map, 11, 17) || map == 52;
}

// The seven chaos castles; the survival map 97 is not one of them.
constexpr bool IsChaosCastleMap(int map)
{
    return IsInRange(map, 18, 23) || map == 53;
}
