#include "world/links/warehouse_answers.h"

void DGGetWarehouseList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (warehouse on the world server)
}

void DGAnsWarehouseNotFound(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (warehouse on the world server)
}
