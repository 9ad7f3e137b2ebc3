#include "world/protocol/event_entry_requests.h"

void CGDevilSquareEntryRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square and chaos castle entry (client protocol); the frame is dropped until then.
}

void CGEventTimeQueryRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square and chaos castle entry (client protocol); the frame is dropped until then.
}

void CGChaosCastleEntryRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square and chaos castle entry (client protocol); the frame is dropped until then.
}

void CGChaosCastlePositionRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square and chaos castle entry (client protocol); the frame is dropped until then.
}
