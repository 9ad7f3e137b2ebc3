#pragma once
// The server functions and globals every script state receives at creation.
#include <lua.hpp>

#include <cstdint>

class LuaExport
{
public:
    virtual ~LuaExport() = default;

    // Registers every exported function, in the fixed order.
    static void AddTable(lua_State* L);
    // GuildCreate, gEnableEventNPCTalk, DevilSquareEvent, MaxNormalLevel, MaxMasterLevel, arr: the
    // values the settings hold at program load (their defaults), whatever the files say later.
    static void AddGlobals(lua_State* L);
    // DebugPrint, registered only in the quest state by start-up; does nothing.
    static void RegisterDebugPrint(lua_State* L);
};

// The pentagram-item test of IsPentagramItem and IsElementalItem.
bool LuaIsPentagramItem(int itemCode);

// The socket list and excellent value CreateItem derives from its arguments 14-25 (before
// ItemCreate): the excellent rolls of option values 254 and 253 are the item tables' part.
struct CreateItemOptions
{
    uint8_t sockets[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int32_t excellent = 0;
};
CreateItemOptions BuildCreateItemOptions(int itemCode, int emptySockets, int kind12Value, const int optionValues[9]);
