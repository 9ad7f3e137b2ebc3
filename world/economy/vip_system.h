#pragma once
// The VIP table lives with the world objects; the economy's callers reach it by this name too.
#include "world/objects/vip_level.h"
