#include "world/events/world/bomb_hunt.h"

CBombHuntMng g_BombHuntMng;

void CBombHuntMng::DGAnsBombHuntLoad(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the board into the user (boss zones and scheduled events).
}
