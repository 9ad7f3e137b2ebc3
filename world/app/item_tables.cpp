// The item tables the lower code reads, each bound to the system that loads it.
#include "world/crafting/lucky_item_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/data/lucky_item_table.h"
#include "world/items/pentagram_jewel_options.h"

// Bound at compile time, so a reader during static initialisation already sees the system's table.
constinit const LuckyItemTable& gLuckyItemTable = g_LuckyItemSystem;
constinit const PentagramJewelOptionTable& gPentagramJewelOptions = g_PentagramMixSystem;
