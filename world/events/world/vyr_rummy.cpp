#include "world/events/world/vyr_rummy.h"

CVyrRummyMng g_VyrRummyMng;

void CVyrRummyMng::DGAnsCardInfoLoad(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the game state into the user (boss zones and scheduled events).
}
