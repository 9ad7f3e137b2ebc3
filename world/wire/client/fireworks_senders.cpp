#include "world/wire/client/fireworks_senders.h"

#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/wire/client/viewport_senders.h"

#include <cstdint>

void GCFireworksEffectSend(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 0, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y)};
    GCSendToViewportUsers(&o, frame, sizeof(frame));
    ClientPacketSend(index, frame, sizeof(frame));
}
