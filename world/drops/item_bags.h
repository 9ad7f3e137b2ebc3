#pragma once
// The reward item bag managers of \\ItemBagManager: common, event and monster bags, and the renewal bag store.
#include "world/drops/common_item_bag.h"
#include "world/drops/event_item_bags.h"
#include "world/drops/item_bag_renewall.h"
#include "world/drops/monster_item_bag.h"
