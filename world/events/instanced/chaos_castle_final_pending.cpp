#include "world/events/instanced/chaos_castle_final.h"

void ChaosCastleFinal::Init()
{
    // TODO(build): ChaosCastleFinal::Init comes with the instanced events.
}
