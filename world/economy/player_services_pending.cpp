#include "world/economy/char_update_full.h"

// TODO(build): the warehouse switch request comes with the economy and player services.
void GDReqSwitchMultiWarehouse(int /*index*/, const char* /*account*/, int /*number*/) {}
