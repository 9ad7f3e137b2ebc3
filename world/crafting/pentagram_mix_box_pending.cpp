#include "world/crafting/pentagram_mix_system.h"

void CPentagramMixSystem::ClearPentagramMixBox(int /*index*/)
{
    // TODO(build): the pentagram mix box comes with the pentagram mixes of the item crafting (issue 57).
}
