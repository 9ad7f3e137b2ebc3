#include "world/links/item_create.h"

void ItemCreate(int /*index*/, uint16_t /*destination*/, uint8_t /*x*/, uint8_t /*y*/, int /*code*/, uint8_t /*level*/,
                uint8_t /*durability*/, uint8_t /*skill*/, uint8_t /*luck*/, uint8_t /*option*/, int16_t /*lootIndex*/,
                uint8_t /*excellent*/, uint8_t /*setOption*/, int64_t /*expire*/, const uint8_t* /*sockets*/,
                uint8_t /*mainAttribute*/)
{
    // TODO(build): ItemCreate comes with the item creation of the service links.
}
