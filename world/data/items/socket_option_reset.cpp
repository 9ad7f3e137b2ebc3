#include "world/data/items/socket_option_reset.h"

#include "world/data/items/socket_option.h"
#include "world/data/object_data.h"

void CItemSocketOptionSystem::ResetUserSocketOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    socket_apply::ResetUserSocketOptions(*lpObj);
}
