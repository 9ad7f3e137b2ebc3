#pragma once
// The script host: one Lua 5.2 state with the standard libraries, QuestInclude and the server's
// exported functions; runs script files and calls script functions by a type string such as "ii>d"
// (arguments before '>', results after: d double, i int, l 64-bit unsigned, s string, w 32-bit unsigned).
#include "platform/critical_section.h"

#include <lua.hpp>

#include <string>

class CLuaHost
{
public:
    // With useLock every run and call holds the host's own lock; without it the callers serialise
    // (they all hold the world lock). The state is created at once.
    explicit CLuaHost(bool useLock = false);
    virtual ~CLuaHost();
    CLuaHost(const CLuaHost&) = delete;
    CLuaHost& operator=(const CLuaHost&) = delete;

    // (Re)creates the state: standard libraries, QuestInclude, the script globals and exports.
    bool Create();
    // Loads and runs a script file; an error shows a box and leaves the state usable.
    bool DoFile(const std::string& path);

    lua_State* GetLua() const { return state_; }
    bool UsesLock() const { return useLock_; }
    CriticalSection& Lock() { return lock_; }

private:
    lua_State* state_ = nullptr;
    bool useLock_;
    CriticalSection lock_;
};

// Calls a global script function; false (logged) when it is missing, fails or answers results of
// the wrong kind. String results stay valid until the next call on the same state. The state's
// stack is as before after every call.
bool luacall_Generic_Call(CLuaHost& host, const char* name, const char* types, ...);
// The same on a bare state, without a host lock.
bool luacall_Generic_CallState(lua_State* state, const char* name, const char* types, ...);

// Script function QuestInclude(name): runs data folder + "\\Scripts\\Quests\\" + name once per state,
// like require, and answers its result.
int QuestInclude(lua_State* state);
