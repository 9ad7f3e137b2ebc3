#include "world/handlers/links/account_values.h"

#include "world/handlers/links/link_routes.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

void DGInGameShopPointRecv(const uint8_t* frame, int)
{
    const int index = ReadAt<int16_t>(frame, 4);
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    USER_DATA& user = *gObj[index].lpUserData;
    user.QuellC = static_cast<int32_t>(ReadAt<float>(frame, 24));
    user.QuellP = static_cast<int32_t>(ReadAt<float>(frame, 20));
    user.DuziriPoint = static_cast<int32_t>(ReadAt<float>(frame, 28));
}
