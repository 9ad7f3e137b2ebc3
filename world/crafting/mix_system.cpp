#include "world/crafting/mix_system.h"

CMixSystem g_MixSystem;
