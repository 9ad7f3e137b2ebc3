#include "world/economy/char_update_full.h"
#include "world/economy/offline_trade.h"

CCharUpdateFull g_CharUpdateFull;

// TODO(build): the offline shop command, the full character update and the warehouse switch request come with
// the economy and player services.
void OfflineTrade::OffTradeCommand(OBJECT_DATA* /*user*/, const char* /*coinWord*/) {}
void CCharUpdateFull::ApplyToCharacter(OBJECT_DATA* /*user*/) {}
void GDReqSwitchMultiWarehouse(int /*index*/, const char* /*account*/, int /*number*/) {}
