#include "world/frame/monster_placement.h"

void PlaceMonstersAndStartEvents()
{
    // TODO(build): the spawn walk over the spawn table and the event start-up table (monster placement).
}

void ReloadMonsters()
{
    // TODO(build): the removal of the monster range, the table reloads and PlaceMonstersAndStartEvents
    // (monster placement).
}
