#include "world/events/siege/castle_siege_sync.h"

CCastleSiegeSync g_CastleSiegeSync;
