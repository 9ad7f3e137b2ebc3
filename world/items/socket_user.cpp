// The OBJECT_DATA entry points of the socket application (the bodies are in socket_option_apply.h).
#include "world/data/items/socket_option.h"
#include "world/items/socket_option_apply.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"

void CItemSocketOptionSystem::ClearUserSocketOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    socket_apply::ClearUserSocketOptions(*lpObj);
}

int CItemSocketOptionSystem::ApplySeedOptions(OBJECT_DATA* lpObj, int mode) const
{
    if (lpObj == nullptr)
        return 0;
    return socket_apply::ApplySeedOptions(*this, *lpObj, mode);
}

void CItemSocketOptionSystem::ApplyBonusSocketOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    socket_apply::ApplyBonusSocketOptions(*this, *lpObj);
}

void CItemSocketOptionSystem::ApplyElementSetOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    socket_apply::ApplyElementSetOptions(*this, *lpObj);
}

void CItemSocketOptionSystem::ApplySocketOption(OBJECT_DATA* lpObj, int kind, int valueType, int value) const
{
    if (lpObj == nullptr)
        return;
    socket_apply::ApplySocketOption(*lpObj, kind, valueType, value);
}

void CItemSocketOptionSystem::ApplySocketStatOption(OBJECT_DATA* lpObj, int kind, int valueType, int value) const
{
    if (lpObj == nullptr)
        return;
    socket_apply::ApplySocketStatOption(*lpObj, kind, valueType, value);
}
