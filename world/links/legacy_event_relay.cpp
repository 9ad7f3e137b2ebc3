#include "world/links/legacy_event_relay.h"

void KsAnsBloodCastleEnterCount(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (legacy event relay)
}

void KsEventRelayCore(uint8_t /*subCode*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (legacy event relay)
}
