#include "world/protocol/castle_siege_requests.h"

void CGCastleSiegeRegisterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle siege registration (client protocol); the frame is dropped until then.
}

void CGCastleSiegeGiveUpRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle siege registration (client protocol); the frame is dropped until then.
}

void CGCastleMarkRegisterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle siege registration (client protocol); the frame is dropped until then.
}

void CGCastleSideLeaderRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle siege registration (client protocol); the frame is dropped until then.
}

void CGCastleSideCommandRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle siege registration (client protocol); the frame is dropped until then.
}

void CGCastleHuntZoneSwitchRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle siege registration (client protocol); the frame is dropped until then.
}
