#include "world/links/kestrin_requests.h"

void GDSetWarehouseList(int /*index*/)
{
    // TODO(build): the warehouse save C2 09 comes with the service links.
}
