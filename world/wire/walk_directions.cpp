#include "world/wire/walk_directions.h"

const WalkDirection DirectionTable[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
