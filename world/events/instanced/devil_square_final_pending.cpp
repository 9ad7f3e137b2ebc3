#include "world/events/instanced/devil_square_final.h"

void CDevilSquareFinal::Init()
{
    // TODO(build): CDevilSquareFinal::Init comes with the instanced events.
}

void Leave_DSF(int /*tournament*/, int /*index*/)
{
    // TODO(build): Leave_DSF comes with the party tournament of the instanced events.
}
