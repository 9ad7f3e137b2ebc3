#include "world/base/lua_host.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/engine_moments.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
// Registry keys: the strings handed out by the last call, and the mark of an include in progress.
const char kResultsKey[] = "luacall_Generic_Call.results";
const char kIncludingKey[] = "QuestInclude.including";

template <class T> T Truncate(lua_Number value)
{
    // Out-of-range conversions are undefined in C++; such values saturate instead.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<lua_Number>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= static_cast<lua_Number>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

bool GenericCallWith(lua_State* L, const char* name, const char* types, va_list& args);

bool StoreResult(lua_State* L, char kind, int stackIndex, int resultNumber, va_list& args)
{
    switch (kind)
    {
    case 'd':
    case 'i':
    case 'l':
    case 'w': {
        if (!lua_isnumber(L, stackIndex))
            return false;
        const lua_Number n = lua_tonumber(L, stackIndex);
        if (kind == 'd')
            *va_arg(args, double*) = n;
        else if (kind == 'i')
            *va_arg(args, int*) = Truncate<int>(n);
        else if (kind == 'l')
            *va_arg(args, uint64_t*) = static_cast<uint64_t>(Truncate<int64_t>(n));
        else
            *va_arg(args, uint32_t*) = static_cast<uint32_t>(Truncate<int64_t>(n));
        return true;
    }
    case 's': {
        if (!lua_isstring(L, stackIndex))
            return false;
        const char* text = lua_tostring(L, stackIndex);
        // Kept in the registry so that the pointer outlives the pop of the results.
        lua_getfield(L, LUA_REGISTRYINDEX, kResultsKey);
        lua_pushvalue(L, stackIndex);
        lua_rawseti(L, -2, resultNumber + 1);
        lua_pop(L, 1);
        *va_arg(args, const char**) = text;
        return true;
    }
    default:
        return false;
    }
}

bool GenericCall(lua_State* L, const char* name, const char* types, va_list incoming)
{
    va_list args;
    va_copy(args, incoming);
    const bool ok = GenericCallWith(L, name, types, args);
    va_end(args);
    return ok;
}

bool GenericCallWith(lua_State* L, const char* name, const char* types, va_list& args)
{
    if (L == nullptr || name == nullptr || types == nullptr)
    {
        return false;
    }
    const int base = lua_gettop(L);
    lua_getglobal(L, name);
    int argCount = 0;
    const char* p = types;
    for (; *p != '\0' && *p != '>'; ++p)
    {
        switch (*p)
        {
        case 'd':
            lua_pushnumber(L, va_arg(args, double));
            break;
        case 'i':
            lua_pushnumber(L, va_arg(args, int));
            break;
        case 'l':
            lua_pushnumber(L, static_cast<lua_Number>(va_arg(args, uint64_t)));
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            lua_pushstring(L, text != nullptr ? text : "");
            break;
        }
        case 'w':
            lua_pushnumber(L, va_arg(args, uint32_t));
            break;
        default:
            gLog.LogAdd("luacall_Generic_Call invalid option (%c)", *p);
            lua_settop(L, base);
            return false;
        }
        ++argCount;
        // Raising the overflow here would be outside any protected call and end the process.
        if (!lua_checkstack(L, 1))
        {
            gLog.LogAdd("luacall_Generic_Call error running function '%s': '%s'", name,
                        "stack overflow (too many arguments)");
            lua_settop(L, base);
            return false;
        }
    }
    const char* results = *p == '>' ? p + 1 : p;
    const int resultCount = static_cast<int>(std::strlen(results));
    if (!lua_checkstack(L, resultCount + 2))
    {
        gLog.LogAdd("luacall_Generic_Call error running function '%s': '%s'", name,
                    "stack overflow (too many results)");
        lua_settop(L, base);
        return false;
    }
    if (lua_pcall(L, argCount, resultCount, 0) != LUA_OK)
    {
        const char* error = lua_tostring(L, -1);
        gLog.LogAdd("luacall_Generic_Call error running function '%s': '%s'", name, error != nullptr ? error : "?");
        lua_settop(L, base);
        return false;
    }
    if (std::strchr(results, 's') != nullptr)
    {
        lua_newtable(L);
        lua_setfield(L, LUA_REGISTRYINDEX, kResultsKey);
    }
    for (int k = 0; k < resultCount; ++k)
    {
        if (!StoreResult(L, results[k], base + 1 + k, k, args))
        {
            lua_settop(L, base);
            return false;
        }
    }
    lua_settop(L, base);
    return true;
}
}

CLuaHost::CLuaHost(bool useLock, State state) : useLock_(useLock)
{
    if (state == State::AtOnce)
        Create();
}

CLuaHost::~CLuaHost()
{
    if (state_ != nullptr)
    {
        lua_close(state_);
    }
}

bool CLuaHost::Create()
{
    CsLock guard(lock_);
    if (state_ != nullptr)
    {
        lua_close(state_);
    }
    state_ = luaL_newstate();
    if (state_ == nullptr)
    {
        return false;
    }
    luaL_openlibs(state_); // base, package, coroutine, table, io, os, string, bit32, math, debug
    lua_register(state_, "QuestInclude", QuestInclude);
    lua_settop(state_, 0);
    gMomentScriptStateMade.Raise(state_);
    return true;
}

bool CLuaHost::DoFile(const std::string& path)
{
    std::optional<CsLock> guard;
    if (useLock_)
    {
        guard.emplace(lock_);
    }
    if (state_ == nullptr)
    {
        return false;
    }
    const int base = lua_gettop(state_);
    const std::string native = platform::NativePath(path);
    if (luaL_loadfile(state_, native.c_str()) != LUA_OK)
    {
        const char* error = lua_tostring(state_, -1);
        gLog.MsgBox("Error!!, : %s\n", error != nullptr ? error : "?");
        lua_settop(state_, base);
        return false;
    }
    const int status = lua_pcall(state_, 0, LUA_MULTRET, 0);
    if (status != LUA_OK)
    {
        const char* error = lua_tostring(state_, -1);
        gLog.MsgBox("Error!!, : %s : State = %d\n", error != nullptr ? error : "?", status);
        lua_settop(state_, base);
        return false;
    }
    lua_settop(state_, base);
    return true;
}

bool luacall_Generic_Call(CLuaHost& host, const char* name, const char* types, ...)
{
    std::optional<CsLock> guard;
    if (host.UsesLock())
    {
        guard.emplace(host.Lock());
    }
    va_list args;
    va_start(args, types);
    const bool ok = GenericCall(host.GetLua(), name, types, args);
    va_end(args);
    return ok;
}

bool luacall_Generic_CallState(lua_State* state, const char* name, const char* types, ...)
{
    va_list args;
    va_start(args, types);
    const bool ok = GenericCall(state, name, types, args);
    va_end(args);
    return ok;
}

int QuestInclude(lua_State* L)
{
    // No C++ object with a destructor may be alive when a script error unwinds this frame.
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    {
        const std::string path = gConfigread.BuildDataPath(std::string("\\Scripts\\Quests\\") + name);
        lua_pushstring(L, path.c_str()); // 2: the key
        lua_pushstring(L, platform::NativePath(path).c_str()); // 3: the file
    }
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED"); // 4: package.loaded
    lua_pushvalue(L, 2);
    lua_rawget(L, 4); // 5
    if (lua_toboolean(L, 5))
    {
        lua_getfield(L, LUA_REGISTRYINDEX, kIncludingKey);
        const bool including = lua_rawequal(L, 5, -1) != 0;
        lua_pop(L, 1);
        if (including)
        {
            return luaL_error(L, "loop or previous error loading module '%s'", name);
        }
        return 1;
    }
    lua_pop(L, 1);
    if (luaL_loadfile(L, lua_tostring(L, 3)) != LUA_OK) // 5: the chunk
    {
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, lua_tostring(L, 3),
                          lua_tostring(L, -1));
    }
    // Mark the include as running, so that a loop is caught rather than run for ever.
    lua_getfield(L, LUA_REGISTRYINDEX, kIncludingKey);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        lua_newuserdata(L, 1);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kIncludingKey);
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 4);
    lua_pop(L, 1);

    lua_pushvalue(L, 2); // the path is the chunk's argument
    lua_call(L, 1, 1);   // 5: the result
    if (!lua_isnil(L, -1))
    {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, 4);
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, 4);
    lua_getfield(L, LUA_REGISTRYINDEX, kIncludingKey);
    if (lua_rawequal(L, -1, -2))
    {
        lua_pushvalue(L, 2);
        lua_pushboolean(L, 1);
        lua_rawset(L, 4);
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, 4);
    return 1;
}
