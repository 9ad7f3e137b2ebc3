#include "world/crafting/lucky_item_system.h"

bool CLuckyItemSystem::StrengthenLuckyItem(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the lucky-item strengthening comes with the harmony jewel of the item crafting (issue 56).
    return false;
}
