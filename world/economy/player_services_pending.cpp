#include "world/economy/char_update_full.h"

CCharUpdateFull g_CharUpdateFull;

// TODO(build): the full character update comes with the economy and player services.
void CCharUpdateFull::ApplyToCharacter(OBJECT_DATA* /*user*/) {}
