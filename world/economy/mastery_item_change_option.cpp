#include "world/economy/mastery_item_change_option.h"

CMasteryItemChangeOption g_MasteryItemChangeOption;

void CMasteryItemChangeOption::LoadMasteryChangeOption(const std::string& /*path*/)
{
    // TODO(build): CMasteryItemChangeOption::LoadMasteryChangeOption comes with the economy and player services.
}
