#include "world/protocol/event_chip_requests.h"

void CGEventChipRegisterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): event chips, lotto and character transfer (client protocol); the frame is dropped until then.
}

void CGEventChipNumberRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): event chips, lotto and character transfer (client protocol); the frame is dropped until then.
}

void CGEventChipCloseRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): event chips, lotto and character transfer (client protocol); the frame is dropped until then.
}

void CGEventChipExchangeRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): event chips, lotto and character transfer (client protocol); the frame is dropped until then.
}

void CGCharacterTransferRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): event chips, lotto and character transfer (client protocol); the frame is dropped until then.
}

void CGLottoRegisterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): event chips, lotto and character transfer (client protocol); the frame is dropped until then.
}
