#include "world/handlers/client/client_handler_fields.h"

#include "world/data/object_data.h"
#include "world/data/user_data.h"

#include <algorithm>

void gObjResetClientHandlerFields(OBJECT_DATA& o)
{
    gObjResetFieldGroups<ClientHandlerFields>(o);
    if (o.DurationKeys != nullptr)
        std::fill(o.DurationKeys, o.DurationKeys + MAX_DURATION_KEYS_BYTES, uint8_t{0});
    if (o.lpUserData != nullptr)
        static_cast<UserClientHandlerFields&>(*o.lpUserData) = UserClientHandlerFields{};
}
