#pragma once
// The socket option list of a user emptied when his record is reset (the rest of the socket application is
// world/items/socket_option_apply.h).
#include "world/data/items/socket_option_entry.h"

namespace socket_apply
{
template <typename Obj>
void ResetUserSocketOptions(Obj& obj)
{
    if (obj.Type != 1)
        return;
    for (SocketOptionEntry& e : obj.SocketOptionList)
        e = SocketOptionEntry{};
}
} // namespace socket_apply
