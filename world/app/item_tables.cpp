// The item tables the lower code reads, each bound to the system that loads it.
#include "world/crafting/lucky_item_system.h"
#include "world/data/lucky_item_table.h"

// Bound at compile time, so a reader during static initialisation already sees the system's table.
constinit const LuckyItemTable& gLuckyItemTable = g_LuckyItemSystem;
