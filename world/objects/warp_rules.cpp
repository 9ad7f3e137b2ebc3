#include "world/objects/warp_rules.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/objects/gate.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/notice_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <strings.h>

CMoveCommand gMoveCommand;

namespace
{
constexpr int kFullLevelGate = 273;
constexpr int kDuelArenaWarp = 42;

int Resets(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->Resets : 0;
}

int VipType(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->VipType : 0;
}

// The number attributes of a warp and of a move level row (decimal or "0x" hexadecimal, missing 0).
template <typename Record>
struct NumberAttribute
{
    const char* name;
    int32_t Record::*field;
};

constexpr NumberAttribute<MOVE_COMMAND_DATA> kWarpNumbers[] = {
    {"Index", &MOVE_COMMAND_DATA::Index},       {"MinLevel", &MOVE_COMMAND_DATA::MinLevel},
    {"MaxLevel", &MOVE_COMMAND_DATA::MaxLevel}, {"MinReset", &MOVE_COMMAND_DATA::MinReset},
    {"MaxReset", &MOVE_COMMAND_DATA::MaxReset}, {"ReqMoney", &MOVE_COMMAND_DATA::ReqMoney},
    {"AccountVip", &MOVE_COMMAND_DATA::AccountVip}, {"PKWarpBlock", &MOVE_COMMAND_DATA::PKWarpBlock},
    {"GateNumber", &MOVE_COMMAND_DATA::GateNumber},
};

constexpr NumberAttribute<MOVE_LEVEL_DATA> kMoveLevelNumbers[] = {
    {"Level", &MOVE_LEVEL_DATA::Level},   {"MapNumber", &MOVE_LEVEL_DATA::MapNumber},
    {"StartX", &MOVE_LEVEL_DATA::StartX}, {"StartY", &MOVE_LEVEL_DATA::StartY},
    {"EndX", &MOVE_LEVEL_DATA::EndX},     {"EndY", &MOVE_LEVEL_DATA::EndY},
};

void CopyName(char (&field)[MOVE_COMMAND_NAME], const char* text)
{
    std::strncpy(field, text != nullptr ? text : "", MOVE_COMMAND_NAME - 1);
    field[MOVE_COMMAND_NAME - 1] = '\0';
}

// The rules both warps share before their own: gens battle zones, the castle and the temple warps.
bool SharedRulesRefuse(OBJECT_DATA& o, const MOVE_COMMAND_DATA& warp)
{
    const int index = o.m_Index;
    if (gMomentBattleZoneWarp.Ask(warp.Index))
    {
        if (gConfigread.NonPK != 0)
        {
            WorldNoticeText(index, 305);
            return true;
        }
        if (gMomentFactionOf.Ask(o).value_or(0) != 0 && !rules::InRange(o.MapNumber, 45, 50) && !rules::InRange(o.MapNumber, 69, 72))
        {
            WorldNoticeText(index, 500);
            gMomentBattleZoneWarpTaken.Raise(o);
        }
        else
        {
            WorldNoticeText(index, 499);
            return true;
        }
    }
    if (gMomentMayWarpThere.Ask(o, warp.Index))
        return true;
    return rules::InRange(o.MapNumber, 45, 50) && rules::InList(warp.Index, {11, 12, 13, 23});
}

int WarpCostMultiplier(int pkLevel)
{
    if (pkLevel < 0 || pkLevel >= PK_LEVEL_COUNT)
    {
        gLog.LogAddColor(LOG_RED, "Error %s - wrong PK Level (%d)", "PK_CONFIG::GetWarpCostMultiplier", pkLevel);
        return 0;
    }
    return gConfigread.PKLevels[pkLevel].WarpChargeMultiplier;
}

int NeededLevel(const OBJECT_DATA& o, const MOVE_COMMAND_DATA& warp)
{
    const bool reduced = o.Class == 3 || o.Class == 4 || o.Class == 6 || o.Class == 7;
    if (warp.CharacterBenefits && reduced && warp.MinLevel > 0 && warp.GateNumber != kFullLevelGate)
        return warp.MinLevel * 2 / 3;
    return warp.MinLevel;
}

// The first of VIP level, resets and level that refuses the user, told with its text; false when none does.
bool RequirementRefuses(OBJECT_DATA& o, const MOVE_COMMAND_DATA& warp, int needed)
{
    const int index = o.m_Index;
    if (VipType(o) < warp.AccountVip)
    {
        WorldNoticeTextNumber(index, 700, warp.AccountVip);
        return true;
    }
    if (Resets(o) < warp.MinReset)
    {
        WorldNoticeTextNumber(index, 701, warp.MinReset);
        return true;
    }
    if (Resets(o) > warp.MaxReset)
    {
        // The limit that refused him, not the lower bound.
        WorldNoticeTextNumber(index, 702, warp.MaxReset);
        return true;
    }
    const int level = o.Level + (warp.UseMLForWarp ? o.mLevel : 0);
    if (level < needed)
    {
        WorldNoticeTextNumber(index, 30, needed);
        return true;
    }
    return false;
}

bool IsWingForFlight(int code)
{
    return rules::InRange(code, 6144, 6150) || rules::InRange(code, 6180, 6187) || rules::InRange(code, 6193, 6194) ||
           rules::InRange(code, 6274, 6279) || rules::InRange(code, 6406, 6414) || code == 6422 || code == 6686;
}
} // namespace

void CMoveCommand::LoadMoveReq(const char* path)
{
    const char* name = path != nullptr ? path : "";
    m_Warps.fill(MOVE_COMMAND_DATA{});
    EventIconNotifyMoveCost = 0;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(name).c_str());
    if (!parsed)
    {
        gLog.MsgBox("%s File Load Error (%s)", name, parsed.description());
        return;
    }
    const pugi::xml_node root = doc.child("WarpSettings");
    EventIconNotifyMoveCost = root.attribute("EventIconNotifyMoveCost").as_int(0);
    int count = 0;
    for (pugi::xml_node node = root.child("Warp"); node; node = node.next_sibling("Warp"))
    {
        MOVE_COMMAND_DATA& warp = m_Warps[static_cast<size_t>(count)];
        for (const auto& [name, field] : kWarpNumbers)
            warp.*field = node.attribute(name).as_int(0);
        CopyName(warp.ServerName, node.attribute("ServerName").as_string(""));
        CopyName(warp.ClientName, node.attribute("ClientName").as_string(""));
        warp.CharacterBenefits = node.attribute("CharacterBenefits").as_int(0) != 0;
        warp.UseMLForWarp = node.attribute("UseMLForWarp").as_int(0) != 0;
        if (++count == MAX_MOVE_COMMAND)
        {
            gLog.MsgBox("Warp List Limit Reached (%d)", MAX_MOVE_COMMAND);
            break;
        }
    }
}

bool CMoveCommand::LoadMoveLevel(const char* path)
{
    const char* name = path != nullptr ? path : "";
    m_Levels.fill(MOVE_LEVEL_DATA{});
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(name).c_str());
    if (!parsed)
    {
        gLog.MsgBox("MoveLevel %s File Load Error (%s)", name, parsed.description());
        return false;
    }
    int row = 0;
    for (pugi::xml_node node = doc.child("MoveSettings").child("Move"); node; node = node.next_sibling())
    {
        if (row == MAX_MOVE_LEVEL)
        {
            gLog.LogAddColor(LOG_RED, "[MoveLevel] %s holds more than %d rows; the rest are ignored", name,
                             MAX_MOVE_LEVEL);
            break;
        }
        MOVE_LEVEL_DATA& level = m_Levels[static_cast<size_t>(row++)];
        for (const auto& [name, field] : kMoveLevelNumbers)
            level.*field = node.attribute(name).as_int(0);
    }
    return true;
}

int CMoveCommand::FindWarpByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (int slot = 0; slot < MAX_MOVE_COMMAND && m_Warps[static_cast<size_t>(slot)].Index != -1; ++slot)
    {
        const MOVE_COMMAND_DATA& warp = m_Warps[static_cast<size_t>(slot)];
        if (std::strcmp(warp.ServerName, name) == 0 || strcasecmp(warp.ClientName, name) == 0)
            return slot;
    }
    return -1;
}

int CMoveCommand::FindWarpByNumber(int number) const
{
    for (int slot = 0; slot < MAX_MOVE_COMMAND && m_Warps[static_cast<size_t>(slot)].Index != -1; ++slot)
        if (m_Warps[static_cast<size_t>(slot)].Index == number)
            return slot;
    return -1;
}

int CMoveCommand::Warp(OBJECT_DATA& o, const MOVE_COMMAND_DATA& warp)
{
    const int index = o.m_Index;
    if (SharedRulesRefuse(o, warp))
        return 0;
    if (warp.PKWarpBlock == 1 && o.PkLevel > 3 && o.PkCount > 2)
    {
        GCNoticeSend("[Move] PK Warp Block", index, 1);
        return 0;
    }
    const int multiplier = WarpCostMultiplier(o.PkLevel);
    const int needed = NeededLevel(o, warp);
    if (warp.GateNumber < 0)
    {
        gLog.LogAdd("[%s][%s] [Using Warp to: %s] Fail GateNumber = %d", o.AccountID, o.Name, warp.ServerName,
                    warp.GateNumber);
        return 0;
    }
    if (RequirementRefuses(o, warp, needed))
        return 0;
    const int64_t cost = static_cast<int64_t>(warp.ReqMoney) * multiplier;
    if (static_cast<int64_t>(o.Money) - cost < 0)
    {
        WorldNoticeText(index, 37);
        return 0;
    }
    const int fromMap = o.MapNumber;
    if (gObjMoveGate(index, warp.GateNumber) != 1)
        return 0;
    o.Money = static_cast<int32_t>(o.Money - cost);
    gLog.LogAdd("[%s][%s] [Using Warp to: %s] Success : reduces money %d - %d", o.AccountID, o.Name, warp.ServerName,
                o.Money, needed);
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    gMomentWarped.Raise(o, fromMap);
    return 1;
}

int CMoveCommand::WarpByName(OBJECT_DATA* lpObj, const char* name)
{
    if (lpObj == nullptr)
        return 0;
    const int slot = FindWarpByName(name);
    if (slot < 0)
    {
        gLog.LogAdd("[MapMove Failed] Invalid Map Index (%s/%s) (Index : %d)", lpObj->AccountID, lpObj->Name, slot);
        return 0;
    }
    // The chat command asks what the warp window asks: PK block and cost, VIP level, resets and level.
    return Warp(*lpObj, m_Warps[static_cast<size_t>(slot)]);
}

int CMoveCommand::WarpByNumber(OBJECT_DATA* lpObj, int number)
{
    if (lpObj == nullptr)
        return 0;
    const int slot = FindWarpByNumber(number);
    if (slot < 0)
    {
        gLog.LogAdd("[MapMove Failed] Invalid Map Index (%s/%s) (Index : %d)", lpObj->AccountID, lpObj->Name, number);
        return 0;
    }
    return Warp(*lpObj, m_Warps[static_cast<size_t>(slot)]);
}

const MOVE_COMMAND_DATA* CMoveCommand::GetDuelArenaWarp() const
{
    for (const MOVE_COMMAND_DATA& warp : m_Warps)
        if (warp.Index == kDuelArenaWarp)
            return &warp;
    return nullptr;
}

const MOVE_COMMAND_DATA* CMoveCommand::FindWarpToMap(int /*dummyMap*/, int map) const
{
    for (const MOVE_COMMAND_DATA& warp : m_Warps)
    {
        const GATE_DATA& own = CGate::Entry(warp.GateNumber);
        if (own.Index == -1)
            continue;
        const GATE_DATA& arrival = own.Target != 0 ? CGate::Entry(own.Target) : own;
        if (arrival.Index != -1 && arrival.MapNumber == map)
            return &warp;
    }
    return nullptr;
}

int CMoveCommand::IsWarpAllowedOnMap(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return 0;
    const int map = lpObj->MapNumber;
    if (map == 9 || rules::InRange(map, 11, 29) || map == 32 || map == 36 || map == 52 || map == 53 || map == 97)
        return 0;
    if (map == 39 && !rules::IsCastleSiegeServer())
        return 0;
    if (gMomentMayWarpAway.Ask(*lpObj))
        return 0;
    return 1;
}

namespace
{
// Map 7 refuses the two riding pets that cannot swim; map 10 asks for something that flies.
bool EquipmentAllowsMap(const OBJECT_DATA& o, int map)
{
    const int ridden = gObjRiddenItemCode(o);
    if (map == 7)
        return !(gObjIsRiding(o) && (ridden == 6658 || ridden == 6659));
    if (map != 10)
        return true;
    const int wings = gObjItemCodeAt(o, WINGS_POSITION);
    const bool flies = rules::InList(ridden, {6659, 6660, 6693}) || IsWingForFlight(wings);
    const int ring10 = gObjItemCodeAt(o, RING_POSITIONS[0]);
    const int ring11 = gObjItemCodeAt(o, RING_POSITIONS[1]);
    return flies && ridden != 6658 && ring11 != 6666 && !(ring10 == 6666 && !rules::InRange(wings, 6424, 6426));
}
} // namespace

bool CMoveCommand::CheckMapEquipment(int index, int map)
{
    return gObjIsUserIndex(index) && EquipmentAllowsMap(gObj[index], map);
}

int CMoveCommand::CheckDestinationItems(OBJECT_DATA* lpObj, int map)
{
    if (lpObj == nullptr || !EquipmentAllowsMap(*lpObj, map))
        return 0;
    if (map == 10 && lpObj->SummonIndex >= 0)
        gObjDismissSummonForFlight(lpObj->m_Index);
    return 1;
}
