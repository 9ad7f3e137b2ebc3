#include "world/protocol/pet_window_requests.h"

#include "world/frame/client_engine.h"
#include "world/objects/object_table.h"
#include "world/protocol/protocol_core.h"
#include "world/protocol/wire_bytes.h"

void CGEnableUsePolymorphSkinrRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pets, window close and the transformation skin (client protocol); the frame is dropped until then.
}

void CGWindowCloseRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pets, window close and the transformation skin (client protocol); the frame is dropped until then.
}

void CGRavenCommandRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pets, window close and the transformation skin (client protocol); the frame is dropped until then.
}

void CGPetItemInfoRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pets, window close and the transformation skin (client protocol); the frame is dropped until then.
}

void CGInvenPetRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pets, window close and the transformation skin (client protocol); the frame is dropped until then.
}

void GCObjectEffectSend(int index, int effect)
{
    if (!gObjIndexInRange(index))
        return;
    uint8_t frame[6] = {0xC1, 0x06, 0x48};
    PutBE16(frame + 3, index);
    frame[5] = static_cast<uint8_t>(effect);
    GCSendToViewportUsers(&gObj[index], frame, sizeof(frame));
    if (effect == 17)
        ClientPacketSend(index, frame, sizeof(frame));
}
