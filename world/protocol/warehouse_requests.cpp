#include "world/protocol/warehouse_requests.h"

void CGWarehouseMoneyInOutRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): warehouse requests (client protocol); the frame is dropped until then.
}

void CGWarehouseUseEnd(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): warehouse requests (client protocol); the frame is dropped until then.
}

void CGWarehousePasswordRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): warehouse requests (client protocol); the frame is dropped until then.
}
