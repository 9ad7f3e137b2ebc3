#pragma once
// The membership tests the object rules read their lists of classes, maps, gates and item codes with.
#include "world/base/config_read.h"

#include <algorithm>
#include <initializer_list>

namespace rules
{
// low <= value <= high
constexpr bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

constexpr bool InList(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

inline bool IsCastleSiegeServer()
{
    return gConfigread.ServerType == SERVER_TYPE_CASTLE_SIEGE;
}
} // namespace rules
