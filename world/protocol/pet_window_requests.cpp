#include "world/protocol/pet_window_requests.h"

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

void GCObjectEffectSend(int /*index*/, int /*effect*/)
{
    // TODO(build): the effect message C1 06 48 (client protocol: pets, riding, charms and window close).
}
