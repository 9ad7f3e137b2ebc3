#include "world/events/instanced/devil_square_final.h"

void CDevilSquareFinal::Init()
{
    // TODO(build): CDevilSquareFinal::Init comes with the instanced events.
}
