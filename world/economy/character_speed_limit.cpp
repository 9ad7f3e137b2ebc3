#include "world/economy/character_speed_limit.h"

void LoadCharacterSpeedLimit()
{
    // TODO(build): LoadCharacterSpeedLimit comes with the economy and player services.
}
