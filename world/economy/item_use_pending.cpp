#include "world/economy/mastery_item_change_option.h"
#include "world/economy/pickaxe_repair.h"

int CMasteryItemChangeOption::ChangeOption(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the mastery option change comes with the economy and player services.
    return 0;
}

int gObjPickaxeBundleRepair(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the pickaxe bundle repair comes with the mining of the economy and player services.
    return 0;
}
