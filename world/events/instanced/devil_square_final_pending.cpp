#include "world/events/instanced/devil_square_final.h"

void Leave_DSF(int /*tournament*/, int /*index*/)
{
    // TODO(build): Leave_DSF comes with the party tournament of the instanced events.
}
