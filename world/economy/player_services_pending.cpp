#include "world/economy/char_update_full.h"

CCharUpdateFull g_CharUpdateFull;

// TODO(build): the full character update and the warehouse switch request come with the economy and player
// services.
void CCharUpdateFull::ApplyToCharacter(OBJECT_DATA* /*user*/) {}
void GDReqSwitchMultiWarehouse(int /*index*/, const char* /*account*/, int /*number*/) {}
