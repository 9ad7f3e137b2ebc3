// The legacy event requests that the item moves and the drop send before
// their parts of the service links are built.
#include "world/links/legacy_event_relay.h"

void GCFireworksEffectSend(int /*index*/)
{
    // TODO(build): C1 F3 40 comes with the legacy event relay of the service links.
}

void GDReqHiddenTreasureBoxGift(int /*index*/)
{
    // TODO(build): BE 17 comes with the legacy event relay of the service links.
}
