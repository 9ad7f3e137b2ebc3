#pragma once
// The boxes of the Ferea boss zone on map 112 that a character's set-up tests as well as the zone's event:
// whoever enters the world inside them while the zone is open starts at the zone's gate.
#include "world/data/object_grid.h"

// The zone box and the entrance box of map 112 (bounds included).
constexpr CellBox kFereaZoneBox{20, 106, 48, 140};
constexpr CellBox kFereaEntranceBox{49, 119, 64, 126};

inline bool InFereaZoneBox(int x, int y)
{
    return kFereaZoneBox.Holds(x, y);
}

inline bool InFereaEntranceBox(int x, int y)
{
    return kFereaEntranceBox.Holds(x, y);
}
