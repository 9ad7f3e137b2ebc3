#include "world/app/script_exports.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/events/instanced/devil_square.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/base/settings/event_item_drop_settings.h"
#include "world/base/settings/guild_settings.h"
#include "world/items/excellent_options.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/wire/item_create.h"
#include "world/items/excellent_option_picks.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/quest_npc_teleport.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"
#include "world/wire/client/party.h"

#include <algorithm>

namespace
{
// Script numbers as integers: a numeric string converts, anything else reads 0.
int Int(lua_State* L, int index)
{
    return static_cast<int>(lua_tointeger(L, index));
}

const char* Text(lua_State* L, int index)
{
    const char* text = lua_tostring(L, index);
    return text != nullptr ? text : "";
}

const ITEM_ATTRIBUTE* Attribute(int code)
{
    return IsValidItemCode(code) ? &ItemAttribute[code] : nullptr;
}

// The object at a script's index, or null outside the table.
OBJECT_DATA* Object(lua_State* L, int argument)
{
    const int index = Int(L, argument);
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

int ChatTargetSend(lua_State* L)
{
    const int target = Int(L, 3);
    if (Object(L, 2) != nullptr && gObjIndexInRange(target))
        GCChatTargetSend(Int(L, 2), Text(L, 1), target);
    return 0;
}

int LogAdd(lua_State* L)
{
    gLog.LogAdd("%s", Text(L, 1));
    return 0;
}

int ObjTeleport(lua_State* L)
{
    gObjTeleport(Int(L, 1), Int(L, 2), Int(L, 3), Int(L, 4));
    return 0;
}

int ServerMsgStringSend(lua_State* L)
{
    NoticePacket frame;
    NoticeMake(frame, static_cast<uint8_t>(Int(L, 3)), Text(L, 1));
    ClientPacketSend(Int(L, 2), &frame, frame.size);
    return 0;
}

int FireCrackerOpen(lua_State* L)
{
    OBJECT_DATA* obj = Object(L, 1);
    if (obj == nullptr)
        return 0;
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 0x00, static_cast<uint8_t>(obj->X),
                              static_cast<uint8_t>(obj->Y)};
    if (obj->WatcherList != nullptr)
    {
        const int length = gObjViewportLength(*obj);
        for (int i = 0; i < length; ++i)
        {
            const VIEWPORT_ENTRY& w = obj->WatcherList[i];
            if (w.state != VIEWPORT_FREE && w.type == OBJ_USER && gObjIndexInRange(w.index))
                ClientPacketSend(w.index, frame, sizeof frame);
        }
    }
    ClientPacketSend(obj->m_Index, frame, sizeof frame);
    return 0;
}

int ObjCalDistance(lua_State* L)
{
    lua_pushnumber(L, gObjCalDistance(Object(L, 1), Object(L, 2)));
    return 1;
}

int ServerCmd(lua_State* L)
{
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, static_cast<uint8_t>(Int(L, 2)), static_cast<uint8_t>(Int(L, 3)),
                              static_cast<uint8_t>(Int(L, 4))};
    ClientPacketSend(Int(L, 1), frame, sizeof frame);
    return 0;
}

int UserFindDevilSquareKeyEyes(lua_State* L)
{
    const OBJECT_DATA* obj = Object(L, 1);
    lua_pushnumber(L, obj != nullptr ? gUserFindDevilSquareKeyEyes(obj->m_Index) : 0);
    return 1;
}

int ObjAddBuffEffect(lua_State* L)
{
    OBJECT_DATA* obj = Object(L, 1);
    const bool added = obj != nullptr && gObjAddBuffEffect(obj, Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5), Int(L, 6),
                                                           Int(L, 7), 0, -1);
    lua_pushnumber(L, added ? 1 : 0);
    return 1;
}

int ReFillSend(lua_State* L)
{
    GCReFillSend(Int(L, 1), Int(L, 2), static_cast<uint8_t>(Int(L, 3)), static_cast<uint8_t>(Int(L, 4)), Int(L, 5));
    return 0;
}

int ManaSend(lua_State* L)
{
    // The fourth value is read and ignored.
    GCManaSend(Int(L, 1), Int(L, 2), static_cast<uint8_t>(Int(L, 3)), 0, Int(L, 5));
    return 0;
}

int QuestNpcTeleportTalkRefAdd(lua_State* /*L*/)
{
    gQuestNpcTeleport.TalkRefAdd();
    return 0;
}

int ObjIsConnected(lua_State* L)
{
    lua_pushnumber(L, gObjIsConnected(Int(L, 1)) ? 1 : 0);
    return 1;
}

int PartyGetPKPartyPenalty(lua_State* L)
{
    // a number outside the table or a free record reads as the normal level 3
    lua_pushnumber(L, gParty.GetPartyPkLevel(Int(L, 1)));
    return 1;
}

int ObjGuildMasterCapacityTest(lua_State* L)
{
    lua_pushnumber(L, gObjCanCreateGuild(Object(L, 1)));
    return 1;
}

int ObjMonsterTopHitDamageUser(lua_State* L)
{
    const int top = gObjMonsterGetTopHitDamageUser(Object(L, 1));
    lua_pushnumber(L, top);
    return 1;
}

int CreateItem(lua_State* L)
{
    int args[26] = {};
    for (int i = 1; i <= 25; ++i)
    {
        args[i] = Int(L, i);
    }
    const int itemCode = args[5];
    if (itemCode > 16383)
    {
        gLog.LogAddColor(LOG_RED, "[Lua Bag] Error - Wrong iItemID (%d)", itemCode);
        return 0;
    }
    const CreateItemOptions options = BuildCreateItemOptions(itemCode, args[14], args[16], &args[17]);
    ItemCreate(args[1], static_cast<uint16_t>(args[2]), static_cast<uint8_t>(args[3]), static_cast<uint8_t>(args[4]),
               itemCode, static_cast<uint8_t>(args[6]), static_cast<uint8_t>(args[7]), static_cast<uint8_t>(args[8]),
               static_cast<uint8_t>(args[9]), static_cast<uint8_t>(args[10]), static_cast<int16_t>(args[11]),
               static_cast<uint8_t>(options.excellent), static_cast<uint8_t>(args[12]), args[13], options.sockets,
               static_cast<uint8_t>(args[15]));
    return 0;
}

int MakeRandomSetItem(lua_State* L)
{
    const int index = lua_isnumber(L, 1) ? Int(L, 1) : 0;
    ::MakeRandomSetItem(index);
    return 0;
}

int IsItem(lua_State* L)
{
    const ITEM_ATTRIBUTE* attribute = Attribute(Int(L, 1));
    lua_pushboolean(L, attribute != nullptr && attribute->Loaded != 0);
    return 1;
}

int GetExcellentOpt(lua_State* L)
{
    lua_pushnumber(L, GetRandomExcellentOption() & 0xFF);
    return 1;
}

int GetAncientOpt(lua_State* L)
{
    lua_pushnumber(L, gSetItemOption.GenSetType(Int(L, 1)));
    return 1;
}

int GetRandomValue(lua_State* L)
{
    const int n = Int(L, 1);
    if (n == 0)
    {
        gLog.LogAddColor(LOG_RED, "[LUA] ERROR - LuaGetRandomValue Divider == 0");
        return 0;
    }
    lua_pushnumber(L, platform::rand() % n);
    return 1;
}

int IsSocketItem(lua_State* L)
{
    const int code = Int(L, 1);
    const ITEM_ATTRIBUTE* attribute = (code & 0x8000) != 0 ? nullptr : Attribute(code);
    lua_pushboolean(L, attribute != nullptr && attribute->Type == ITEM_TYPE_SOCKET);
    return 1;
}

int IsPentagramItem(lua_State* L)
{
    lua_pushboolean(L, LuaIsPentagramItem(Int(L, 1)));
    return 1;
}

int AddToMLSTable(lua_State* L)
{
    gMasterLevelSkillTreeSystem.AddToMLSTable(Int(L, 1), Text(L, 2), Int(L, 3));
    return 0;
}

int GetExcellentOptByKind(lua_State* L)
{
    ExtraOptionList scratch;
    std::fill(std::begin(scratch), std::end(scratch), uint8_t{0xFF});
    lua_pushnumber(L, ExcellentOptionsRoll(Int(L, 1), scratch));
    return 1;
}

int GetLargeRandomValue(lua_State* L)
{
    const auto n = static_cast<uint32_t>(lua_tointeger(L, 1));
    if (n == 0)
    {
        gLog.LogAddColor(LOG_RED, "[LUA] ERROR - LuaGetLargeRandomValue Divider == 0");
        return 0;
    }
    lua_pushnumber(L, LargeRandomNext() % n);
    return 1;
}

int DebugPrint(lua_State*)
{
    return 0;
}

const luaL_Reg kExports[] = {
    {"ChatTargetSend", ChatTargetSend},
    {"LogAdd", LogAdd},
    {"gObjTeleport", ObjTeleport},
    {"GCServerMsgStringSend", ServerMsgStringSend},
    {"FireCrackerOpen", FireCrackerOpen},
    {"gObjCalDistance", ObjCalDistance},
    {"GCServerCmd", ServerCmd},
    {"gUserFindDevilSquareKeyEyes", UserFindDevilSquareKeyEyes},
    {"gObjAddBuffEffect", ObjAddBuffEffect},
    {"GCReFillSend", ReFillSend},
    {"GCManaSend", ManaSend},
    {"gQeustNpcTeleport_TalkRefAdd", QuestNpcTeleportTalkRefAdd},
    {"gObjIsConnected", ObjIsConnected},
    {"gParty_GetPKPartyPenalty", PartyGetPKPartyPenalty},
    {"gObjGuildMasterCapacityTest", ObjGuildMasterCapacityTest},
    {"gObjMonsterTopHitDamageUser", ObjMonsterTopHitDamageUser},
    {"CreateItem", CreateItem},
    {"MakeRandomSetItem", MakeRandomSetItem},
    {"IsItem", IsItem},
    {"GetExcellentOpt", GetExcellentOpt},
    {"GetAncientOpt", GetAncientOpt},
    {"GetRandomValue", GetRandomValue},
    {"IsSocketItem", IsSocketItem},
    {"IsPentagramItem", IsPentagramItem},
    {"IsElementalItem", IsPentagramItem},
    {"AddToMLSTable", AddToMLSTable},
    {"GetExcellentOptByKind", GetExcellentOptByKind},
    {"GetLargeRandomValue", GetLargeRandomValue},
};
}

bool LuaIsPentagramItem(int code)
{
    const int category = code / 512;
    const int index = code % 512;
    if (category == 12 && index >= 200 && index <= 220)
        return true;
    if (index >= 306 && index <= 310)
        return true;
    // 12/144, 12/145, 12/148 and the pentagram item table
    return gPentagramSystem.IsErrtel(code);
}

CreateItemOptions BuildCreateItemOptions(int itemCode, int emptySockets, int kind12Value, const int optionValues[9])
{
    CreateItemOptions out;
    const ITEM_ATTRIBUTE* attribute = Attribute(itemCode);
    if (attribute != nullptr && attribute->Type == ITEM_TYPE_SOCKET)
    {
        const int count = std::clamp(emptySockets, 0, 5);
        for (int i = 0; i < count; ++i)
        {
            out.sockets[i] = 254;
        }
        return out;
    }
    if (attribute != nullptr && attribute->KindA == 12 && attribute->KindB == 0)
    {
        out.sockets[0] = static_cast<uint8_t>(kind12Value >> 8);
        out.sockets[1] = static_cast<uint8_t>(kind12Value);
        return out;
    }
    if (attribute != nullptr && (optionValues[0] == 254 || optionValues[0] == 253))
    {
        ExtraOptionList list;
        std::copy(std::begin(out.sockets), std::end(out.sockets), std::begin(list));
        const bool special = attribute->KindA == 6;
        if (optionValues[0] == 254)
            out.excellent = special ? ExcellentOptionsRollSpecial(attribute->KindA, attribute->KindB, list)
                                    : ExcellentOptionsRoll(attribute->KindA, list);
        else
            out.excellent = special ? ExcellentOptionsRollSpecialCount(attribute->KindA, attribute->KindB, list,
                                                                       optionValues[1])
                                    : ExcellentOptionsRollCount(attribute->KindA, list, optionValues[1]);
        std::copy(std::begin(list), std::begin(list) + std::size(out.sockets), std::begin(out.sockets));
        return out;
    }
    if (optionValues[0] == 254 || optionValues[0] == 253)
        return out;
    for (int i = 0; i < 9; ++i)
    {
        const int value = optionValues[i];
        if (value < 6)
        {
            const int bit = 5 - value;
            if (bit < 31) // a shift past the word would be undefined
            {
                out.excellent |= 1 << bit;
            }
            continue;
        }
        const auto socket = static_cast<uint8_t>(value);
        if (std::find(std::begin(out.sockets), std::end(out.sockets), socket) != std::end(out.sockets))
        {
            continue; // each value once
        }
        const auto empty = std::find(std::begin(out.sockets), std::end(out.sockets), uint8_t{0xFF});
        if (empty != std::end(out.sockets))
        {
            *empty = socket;
        }
    }
    return out;
}

void LuaExport::AddTable(lua_State* L)
{
    for (const luaL_Reg& entry : kExports)
    {
        lua_register(L, entry.name, entry.func);
    }
}

void LuaExport::AddGlobals(lua_State* L)
{
    // The settings store holds its defaults when the states are created, before any file is read.
    lua_pushnumber(L, GuildSettings{}.GuildCreate);
    lua_setglobal(L, "GuildCreate");
    lua_pushnumber(L, EventItemDropSettings{}.EnableEventNPCTalk);
    lua_setglobal(L, "gEnableEventNPCTalk");
    lua_pushnumber(L, g_DevilSquare.DevilSquareEnable);
    lua_setglobal(L, "DevilSquareEvent");
    lua_pushnumber(L, 400);
    lua_setglobal(L, "MaxNormalLevel");
    lua_pushnumber(L, 420);
    lua_setglobal(L, "MaxMasterLevel");
    lua_createtable(L, 10, 0);
    for (int i = 1; i <= 10; ++i)
    {
        lua_pushnumber(L, i * 10);
        lua_rawseti(L, -2, i);
    }
    lua_setglobal(L, "arr");
}

void LuaExport::RegisterDebugPrint(lua_State* L)
{
    lua_register(L, "DebugPrint", DebugPrint);
}
