#include "world/economy/mastery_item_change_option.h"
#include "world/economy/mine_system.h"

int CMasteryItemChangeOption::ChangeOption(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the mastery option change comes with the economy and player services.
    return 0;
}

int CMineSystem::GetRepairValue(int /*code*/, int /*level*/) const
{
    // TODO(build): the mining repair table comes with the mining of the economy and player services.
    return -1;
}
