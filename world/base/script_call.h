#pragma once
// A formula script call whose results are 0 unless the call succeeds: the outputs are zeroed before the call
// and again when it fails, so a call that stopped half way leaves nothing behind.
#include "world/base/lua_host.h"

#include <tuple>

template <class... In, class... Out>
bool CallFormulaScript(CLuaHost& host, const char* name, const char* types, std::tuple<In...> in, Out&... out)
{
    ((out = Out{}), ...);
    const bool ok =
        std::apply([&](auto... arg) { return luacall_Generic_Call(host, name, types, arg..., &out...); }, in);
    if (!ok)
        ((out = Out{}), ...);
    return ok;
}
