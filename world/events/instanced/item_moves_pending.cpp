// What the item pick-up, moves and creation ask of the instanced events before they are built.
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/illusion_temple.h"

void PickChaosCastleFinalDropCell(int& /*x*/, int& /*y*/)
{
    // TODO(build): the drop cells of map 97 come with the chaos castle survival of the instanced events.
}
