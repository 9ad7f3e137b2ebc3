#include "world/events/world/kalima_gate.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/notice_senders.h"

#include <cstdlib>
#include <initializer_list>
#include <mutex>

namespace
{
// Creation and removal of gates come from client workers, the boss's death and the monster tick.
std::recursive_mutex gGateLock;

// The notice of a summoner who already has a gate (150 is another text here).
constexpr int kTextAlreadyHasGate = 140;
constexpr int kSummonedKindBase = 50;
constexpr int kNextMapKind = 58;

struct Band
{
    int low, high;
};
constexpr Band kBands[2][7] = {
    {{40, 130}, {131, 180}, {181, 230}, {231, 280}, {281, 330}, {331, 349}, {350, 400}},
    {{20, 110}, {111, 160}, {161, 210}, {211, 260}, {261, 310}, {311, 349}, {350, 400}},
};
constexpr int kKalimaGateNumber[7] = {88, 89, 90, 91, 92, 93, 116};

bool OnMaps(int map, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [low, high] : ranges)
        if (map >= low && map <= high)
            return true;
    return false;
}

bool IsKalimaGateKind(int kind)
{
    return kind >= kSummonedKindBase + 1 && kind <= kNextMapKind;
}

bool FindRandomFreeCell(int map, int& x, int& y)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int sx = platform::rand() % 2 == 0 ? -1 : 1;
        const int dx = platform::rand() % 6;
        const int sy = platform::rand() % 2 == 0 ? -1 : 1;
        const int dy = platform::rand() % 6;
        const int cx = static_cast<uint8_t>(x + sx * dx);
        const int cy = static_cast<uint8_t>(y + sy * dy);
        if (cx < MapC[map].Width() && MapC[map].GetCellAttribute(cx, cy) == 0)
        {
            x = cx;
            y = cy;
            return true;
        }
    }
    return false;
}

// Puts the gate object up for the owner; its index, or -1 (the slot freed again, the failure logged).
int PutUpGate(OBJECT_DATA& owner, int map, int x, int y, int monsterClass, int kind, const char* noAttrFormat)
{
    const int index = gObjAddMonster(map);
    if (index < 0)
        return -1;
    const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(monsterClass);
    if (attr == nullptr)
    {
        gObjDel(index);
        gLog.LogAdd(noAttrFormat, owner.AccountID, owner.Name, index);
        return -1;
    }
    gObjInitMonsterByClass(index, monsterClass);
    OBJECT_DATA& g = gObj[index];
    g.Live = 1;
    g.Life = g.MaxLife = 1000.0;
    g.PosNum = -1;
    g.X = g.TX = g.MoveTargetX = static_cast<int16_t>(x);
    g.Y = g.TY = g.MoveTargetY = static_cast<int16_t>(y);
    g.StartX = static_cast<uint8_t>(x);
    g.StartY = static_cast<uint8_t>(y);
    g.MapNumber = static_cast<uint16_t>(map);
    g.MoveRange = 0;
    g.RegenDelay = 1000;
    g.Dir = 1;
    g.DieRegen = 0;
    g.Level = static_cast<int16_t>(attr->Level);
    g.KalimaGateOwner = owner.m_Index;
    g.KalimaGateTick = GetTickCount();
    g.KalimaGateEnterCount = 0;
    g.Attribute = static_cast<int16_t>(kind);
    owner.KalimaGateExist = 1;
    owner.KalimaGateIndex = index;
    return index;
}

// The first steps of both gates' checks: nothing for a gate that is gone; a summoner who left the game takes
// the gate with him (his own fields stay as they are). The summoner while the gate stands, else null.
OBJECT_DATA* StandingGateOwner(int gateIndex, const char* ownerGoneFormat)
{
    if (!gObjIndexInRange(gateIndex) || gObj[gateIndex].Live == 0)
        return nullptr;
    OBJECT_DATA& gate = gObj[gateIndex];
    if (gObjIsConnected(gate.KalimaGateOwner))
        return &gObj[gate.KalimaGateOwner];
    gLog.LogAdd(ownerGoneFormat, gateIndex, gate.KalimaGateEnterCount);
    GCObjectDieSend(&gate, gateIndex, 0, 0);
    gObjDel(gateIndex);
    gObjResetRecord(gateIndex);
    return nullptr;
}

// A gate that meets the reason vanishes with its line; true when it did.
bool VanishIf(bool reason, int gateIndex, const OBJECT_DATA& owner, const char* format)
{
    if (!reason)
        return false;
    gLog.LogAdd(format, owner.AccountID, owner.Name, gateIndex, gObj[gateIndex].KalimaGateEnterCount);
    CKalimaGate::DeleteKalimaGate(gateIndex, owner.m_Index);
    return true;
}

// The summoner may own one gate: a second is refused with the notice and the line.
bool AlreadyHasGate(const OBJECT_DATA& o, const char* format)
{
    if (o.KalimaGateExist != 1)
        return false;
    GCNoticeSend(gLanguage.GetText(kTextAlreadyHasGate), o.m_Index, 1);
    gLog.LogAdd(format, o.AccountID, o.Name, o.KalimaGateIndex);
    return true;
}

// A cell with any attribute bit gives way to a random free one near it; false when none is found (logged).
bool FreeCellFor(const OBJECT_DATA& o, int map, int& x, int& y, const char* format)
{
    if (MapC[map].GetCellAttribute(x, y) == 0 || FindRandomFreeCell(map, x, y))
        return true;
    gLog.LogAdd(format, o.AccountID, o.Name, map, x, y);
    return false;
}

// Carries the summoner and his party who stand next to the gate, up to five, through the move gate.
void Carry(OBJECT_DATA& gate, const OBJECT_DATA& owner, bool nextMap, int level)
{
    const int moveGate = nextMap ? kKalimaGateNumber[gate.MapNumber - 23] : kKalimaGateNumber[level - 1];
    const int length = gObjViewportLength(gate);
    for (int i = 0; i < length && gate.SightList != nullptr && gate.SightCount > 0; ++i)
    {
        const int index = gate.SightList[i].index;
        if (!gObjIndexInRange(index))
            continue;
        OBJECT_DATA& u = gObj[index];
        const bool party = u.m_Index == owner.m_Index || (owner.PartyNumber != -1 && u.PartyNumber == owner.PartyNumber);
        if (u.Type != OBJ_USER || u.Live == 0 || std::abs(u.X - gate.X) >= 2 || std::abs(u.Y - gate.Y) >= 2 || !party)
            continue;
        if (!nextMap && CKalimaGate::GetUserKalimaLevel(index) < level - 1)
            continue;
        if (gObjMoveGate(index, moveGate) == 1)
        {
            if (nextMap)
                gLog.LogAdd("[Kalima] [%s][%s] - [%s][%s] Transported by Kalima Gate (NextMap) (SummonIndex:%d, "
                            "GateNo.:%d, MapNumber:%d)",
                            owner.AccountID, owner.Name, u.AccountID, u.Name, gate.m_Index, gate.MapNumber - 22,
                            gate.MapNumber + 1);
            else
                gLog.LogAdd("[Kalima] [%s][%s] - [%s][%s] Transported by Kalima Gate (SummonIndex:%d, GateNo.:%d, "
                            "MapNumber:%d)",
                            owner.AccountID, owner.Name, u.AccountID, u.Name, gate.m_Index, level, level + 23);
            if (++gate.KalimaGateEnterCount >= 5)
                return;
        }
        else
            gLog.LogAdd("[Kalima] [%s][%s] - [%s][%s] move fail (MapNumber:%d)", owner.AccountID, owner.Name,
                        u.AccountID, u.Name, u.MapNumber.Value());
    }
}
}

int CKalimaGate::GetUserKalimaLevel(int userIndex)
{
    if (!gObjIndexInRange(userIndex))
        return -1;
    const OBJECT_DATA& o = gObj[userIndex];
    const int group = o.Class == 3 || o.Class == 4 || o.Class == 6 || o.Class == 7 ? 1 : 0;
    for (int row = 0; row < 7; ++row)
        if (o.Level >= kBands[group][row].low && o.Level <= kBands[group][row].high)
            return row;
    return -1;
}

int CKalimaGate::CreateKalimaGate(int userIndex, int level, int x, int y)
{
    std::lock_guard lock(gGateLock);
    if (!gObjIsConnected(userIndex))
        return 0;
    OBJECT_DATA& o = gObj[userIndex];
    gLog.LogAdd("[Kalima] [%s][%s] Try to Create Kalima Gate", o.AccountID, o.Name);
    if (GetUserKalimaLevel(userIndex) < level - 1)
        return 0;
    if (OnMaps(o.MapNumber, {{9, 9}, {32, 32}, {11, 17}, {52, 52}, {18, 23}, {53, 53}, {97, 97}, {45, 50}, {69, 72}}))
        return 0;
    if (level - 1 < 0 || level - 1 > 6)
    {
        gLog.LogAdd("[Kalima] [%s][%s] Failed to Summon Kalima Gate - Gate Level Check Error : %d", o.AccountID,
                    o.Name, level);
        return 0;
    }
    if (!IsValidMapNumber(o.MapNumber))
        return 0;
    if (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE)
    {
        gLog.LogAdd("[Kalima] [%s][%s] Failed to Summon Kalima Gate - Called in Saftey Area (Map:%d, X:%d, Y:%d)",
                    o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        return 0;
    }
    if (AlreadyHasGate(o, "[Kalima] [%s][%s] Failed to Summon Kalima Gate - Already Have Gate (SummonIndex:%d)") ||
        !FreeCellFor(o, o.MapNumber, x, y,
                     "[Kalima] [%s][%s] Failed to Summon Kalima Gate - Failed to get Location (MapNumber:%d, X:%d, "
                     "Y:%d)"))
        return 0;
    if (o.MapNumber == 10)
    {
        gLog.LogAdd("[Kalima] [%s][%s] Failed to Summon Kalima Gate - Uable to Summon in this Map (MapNumber:%d)",
                    o.AccountID, o.Name, o.MapNumber.Value());
        return 0;
    }
    const int gate = PutUpGate(o, o.MapNumber, x, y, 151 + level, kSummonedKindBase + level,
                               "[Kalima] [%s][%s] Kalima Gate Vanished - lpMATTR == NULL (SummonIndex:%d)");
    if (gate < 0)
        return 0;
    const OBJECT_DATA& g = gObj[gate];
    gLog.LogAdd("[Kalima] [%s][%s] Create Kalima Gate Successfuly (Live:%d, GateTick:%u, DieRegen:%d, Map:%d, X:%d, "
                "Y:%d, SummonIndex:%d, OwnerIndex:%d, GateNo.:%d)",
                o.AccountID, o.Name, g.Live, g.KalimaGateTick, g.DieRegen, g.MapNumber.Value(), g.X.Value(),
                g.Y.Value(), gate, userIndex, level);
    return 1;
}

int CKalimaGate::CreateNextMapGate(int killerIndex, int map, int x, int y)
{
    std::lock_guard lock(gGateLock);
    if (!gObjIsConnected(killerIndex))
        return 0;
    OBJECT_DATA& o = gObj[killerIndex];
    gLog.LogAdd("[Kalima] [%s][%s] Try to Create Kalima Gate (NextMap)", o.AccountID, o.Name);
    if (map < 24 || map > 28)
    {
        gLog.LogAdd("[Kalima] [%s][%s] Failed to Summon Kalima Gate (NextMap) - MapNumber Error : %d", o.AccountID,
                    o.Name, map);
        return 0;
    }
    if (AlreadyHasGate(o, "[Kalima] [%s][%s] Failed to Summon Kalima Gate (NextMap) - Already Have Gate "
                          "(SummonIndex:%d)") ||
        !FreeCellFor(o, map, x, y,
                     "[Kalima] [%s][%s] Failed to Summon Kalima Gate (NextMap) - Failed to get Location "
                     "(MapNumber:%d, X:%d, Y:%d)"))
        return 0;
    const int gate = PutUpGate(o, map, x, y, 129 + map, kNextMapKind,
                               "[Kalima] [%s][%s] Kalima Gate Vanished (NextMap) - lpMATTR == NULL (SummonIndex:%d)");
    if (gate < 0)
        return 0;
    const OBJECT_DATA& g = gObj[gate];
    gLog.LogAdd("[Kalima] [%s][%s] Create Kalima Gate Successfuly (NextMap) (Live:%d, GateTick:%u, DieRegen:%d, "
                "Map:%d, X:%d, Y:%d, SummonIndex:%d, OwnerIndex:%d)",
                o.AccountID, o.Name, g.Live, g.KalimaGateTick, g.DieRegen, g.MapNumber.Value(), g.X.Value(),
                g.Y.Value(), gate, killerIndex);
    return 1;
}

void CKalimaGate::CheckGateVanish(int gateIndex)
{
    OBJECT_DATA* owner = StandingGateOwner(
        gateIndex, "[Kalima] Kalima Gate Vanished - Summoner Vanished (SummonIndex:%d, EnterCount:%d)");
    if (owner == nullptr)
        return;
    OBJECT_DATA& gate = gObj[gateIndex];
    if (VanishIf(owner->DieRegen > 0, gateIndex, *owner,
                 "[Kalima] [%s][%s] Kalima Gate Vanished - Summoner Died (SummonIndex:%d, EnterCount:%d)") ||
        VanishIf(gate.KalimaGateEnterCount >= 5, gateIndex, *owner,
                 "[Kalima] [%s][%s] Kalima Gate Vanished - Enter Count Over (SummonIndex:%d, EnterCount:%d)") ||
        VanishIf(GetTickCount() - gate.KalimaGateTick > 180000, gateIndex, *owner,
                 "[Kalima] [%s][%s] Kalima Gate Vanished - Time Out (SummonIndex:%d, EnterCount:%d)"))
        return;
    Carry(gate, *owner, false, gate.Attribute - kSummonedKindBase);
}

void CKalimaGate::CheckNextMapGateVanish(int gateIndex)
{
    OBJECT_DATA* owner = StandingGateOwner(
        gateIndex, "[Kalima] Kalima Gate Vanished (NextMap) - Summoner Vanished (SummonIndex:%d, EnterCount:%d)");
    if (owner == nullptr)
        return;
    OBJECT_DATA& gate = gObj[gateIndex];
    if (VanishIf(gate.KalimaGateEnterCount >= 5, gateIndex, *owner,
                 "[Kalima] [%s][%s] Kalima Gate Vanished - Enter Count Over (SummonIndex:%d, EnterCount:%d)") ||
        VanishIf(GetTickCount() - gate.KalimaGateTick > 60000, gateIndex, *owner,
                 "[Kalima] [%s][%s] Kalima Gate Vanished (NextMap) - Time Out (SummonIndex:%d, EnterCount:%d)"))
        return;
    if (gate.MapNumber >= 24 && gate.MapNumber <= 28)
        Carry(gate, *owner, true, 0);
}

int CKalimaGate::DeleteKalimaGate(int gateIndex, int ownerIndex)
{
    std::lock_guard lock(gGateLock);
    if (!gObjIndexInRange(gateIndex) || !gObjIndexInRange(ownerIndex))
    {
        gLog.LogAdd("[Kalima] DeleteKalimaGate() - out of Index (iKalimaGateIndex:%d, iCallOwnerIndex:%d)", gateIndex,
                    ownerIndex);
        return 0;
    }
    GCObjectDieSend(&gObj[gateIndex], gateIndex, 0, 0);
    gObj[ownerIndex].KalimaGateExist = 0;
    gObj[ownerIndex].KalimaGateIndex = -1;
    gObjDel(gateIndex);
    gObjResetRecord(gateIndex);
    return 1;
}

int CKalimaGate::DeleteKalimaGate(int userIndex)
{
    std::lock_guard lock(gGateLock);
    if (!gObjIndexInRange(userIndex))
    {
        gLog.LogAdd("[Kalima] DeleteKalimaGate() - out of Index (iCallOwnerIndex:%d)", userIndex);
        return 0;
    }
    const int gate = gObj[userIndex].KalimaGateIndex;
    if (!gObjIndexInRange(gate) || gObj[gate].Live == 0 || !IsKalimaGateKind(gObj[gate].Attribute))
        return 0;
    return DeleteKalimaGate(gate, userIndex);
}

bool CKalimaGate::GetKalimaGateInfo(int userIndex, int& gateIndex, int& enterCount)
{
    if (!gObjIndexInRange(userIndex) || gObj[userIndex].KalimaGateExist == 0)
        return false;
    gateIndex = gObj[userIndex].KalimaGateIndex;
    if (!gObjIndexInRange(gateIndex))
        return false;
    enterCount = gObj[gateIndex].KalimaGateEnterCount;
    return true;
}

int CKalimaGate::FindSymbolStack(int userIndex, int level)
{
    if (!gObjIndexInRange(userIndex) || gObj[userIndex].pInventory == nullptr)
        return -1;
    constexpr int kSymbol = 14 * 512 + 29;
    for (int pos = 0; pos < 204; ++pos)
    {
        const CItem& item = gObj[userIndex].pInventory[pos];
        if (!item.IsItem() || item.m_Code != kSymbol || item.m_Level != level)
            continue;
        const int count = static_cast<int>(item.m_Durability);
        // The stack size of the item list, the one the pick-up fills the stack up to.
        if (count >= 0 && count <= GetItemOverlap(item.m_Code))
            return pos;
    }
    return -1;
}

namespace
{
bool IsKalimaMap(int map)
{
    return (map >= 24 && map <= 29) || map == 36;
}
} // namespace

std::optional<MoveRefusal> KalimaGateOnMoveThere(OBJECT_DATA& o, int /*gate*/, int /*resolved*/, int destination)
{
    if (!IsKalimaMap(o.MapNumber) || IsKalimaMap(destination))
        return std::nullopt;
    int gateIndex = -1;
    int enterCount = 0;
    const bool known = CKalimaGate::GetKalimaGateInfo(o.m_Index, gateIndex, enterCount);
    if (CKalimaGate::DeleteKalimaGate(o.m_Index) == 1 && known)
        gLog.LogAdd("[Kalima] [%s][%s] Kalima Gate Vanished - User MoveGate (SummonIndex:%d, EnterCount:%d)",
                    o.AccountID, o.Name, gateIndex, enterCount);
    return std::nullopt;
}

void KalimaGateOnDeathMessage(MonsterDeathMessage& message)
{
    const OBJECT_DATA& o = message.monster;
    const int cls = o.Class;
    const bool boss = cls == 161 || cls == 181 || cls == 189 || cls == 197 || cls == 267;
    if (boss && ((o.MapNumber >= 24 && o.MapNumber <= 29) || o.MapNumber == 36))
        CKalimaGate::CreateNextMapGate(message.killer, o.MapNumber, o.X, o.Y);
}
