// The castle's NPCs: the live objects of the stored records (gates with their levers, statues), their death,
// the periodic store, and the battle-only NPCs that come and go with the battle.
#include "world/events/siege/castle_siege.h"

#include "common/log.h"
#include "world/events/siege/siege_npcs.h"
#include "world/base/client_engine.h"
#include "world/base/random.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
constexpr int kGate = 277;
constexpr int kStatue = 283;
constexpr int kLever = 219;
constexpr int kTowerBarrier = 215;
constexpr int kLifeStone = 278;
constexpr uint8_t kGateClosedBit = 0x10;
constexpr int kMaxStoredRows = 150;

bool Playing(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}


int NewKey()
{
    const uint32_t first = 1 + LargeRandomNext() % 255;
    return static_cast<int32_t>(first | (LargeRandomNext() & 0xFFFFFF00u));
}

}

bool CsNpcObjectStands(const _CS_NPC_DATA& n)
{
    return Playing(n.iNPC_OBJECT) && gObj[n.iNPC_OBJECT].Class == n.iNPC_NUM && gObj[n.iNPC_OBJECT].CsNpcKey == n.iNPC_KEY;
}

void CCastleSiege::SetGateCellsBlocked(int x, int y, int open)
{
    uint8_t* grid = MapC[30].Grid();
    if (grid == nullptr)
        return;
    for (int cy = y; cy <= y + 2; ++cy)
        for (int cx = x - 2; cx <= x + 3; ++cx)
        {
            if (cx < 0 || cx > 255 || cy < 0 || cy > 255)
                continue;
            uint8_t& cell = grid[cy * MAP_GRID_SIDE + cx];
            cell = open ? static_cast<uint8_t>(cell & ~kGateClosedBit) : static_cast<uint8_t>(cell | kGateClosedBit);
        }
}

int PlaceCastleObject(int monsterClass, int x, int y, int dir, uint8_t npcType)
{
    if (x < 0 || x > 255 || y < 0 || y > 255)
        return -1;
    const int index = gObjAddMonster(30);
    if (index < 0)
        return -1;
    OBJECT_DATA& o = gObj[index];
    o.X = o.TX = o.OccupiedX = static_cast<int16_t>(x);
    o.Y = o.TY = o.OccupiedY = static_cast<int16_t>(y);
    o.StartX = static_cast<uint8_t>(x);
    o.StartY = static_cast<uint8_t>(y);
    o.MapNumber = 30;
    o.Dir = static_cast<uint8_t>(dir);
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
    {
        gObjDel(index);
        return -1;
    }
    o.CsNpcType = npcType;
    return index;
}

namespace
{
int CreateGateLever(int x, int y)
{
    const int index = PlaceCastleObject(kLever, x, y, 1, 2);
    if (index < 0)
        return -1;
    gObj[index].Life = gObj[index].MaxLife = 10000;
    gObj[index].CsGateLeverIndex = -1;
    return index;
}

int LinkGateLever(int lever, int gate)
{
    if (!Playing(lever) || !Playing(gate) || gObj[lever].Class != kLever || gObj[gate].Class != kGate)
        return 0;
    gObj[lever].CsGateLeverIndex = gate;
    gObj[gate].CsGateLeverIndex = lever;
    return 1;
}

// The object of a record that was just made stored: levels, key and, for a gate, its open block and lever.
void CreateRecordObject(CCastleSiege& cs, _CS_NPC_DATA& n)
{
    const int index = PlaceCastleObject(n.iNPC_NUM, n.iNPC_SX, n.iNPC_SY, n.iNPC_DIR, 1);
    if (index < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    o.Life = static_cast<float>(n.iNPC_HP);
    o.MaxLife = static_cast<float>(n.iNPC_MAXHP);
    const int df = std::clamp(n.iNPC_DF_LEVEL, 0, 3);
    o.CsNpcDefenseLevel = static_cast<uint8_t>(df);
    if (n.iNPC_NUM == kGate)
        o.Defense = cs.Upgrades.gateDefenseValue[static_cast<size_t>(df)];
    else if (n.iNPC_NUM == kStatue)
    {
        o.Defense = cs.Upgrades.statueDefenseValue[static_cast<size_t>(df)];
        o.CsNpcRecoveryLevel = static_cast<uint8_t>(std::clamp(n.iNPC_RG_LEVEL, 0, 3));
    }
    n.iNPC_KEY = NewKey();
    o.CsNpcKey = n.iNPC_KEY;
    if (n.iNPC_NUM == kGate)
    {
        CCastleSiege::SetGateCellsBlocked(o.X, o.Y, 1);
        gObjAddBuffEffect(&o, 13, 0, 0, 0, 0, -10, 0, -1);
        o.CastleGateState = 1;
        if (!Playing(n.iNPC_LEVER) || gObj[n.iNPC_LEVER].Class != kLever)
            n.iNPC_LEVER = CreateGateLever(o.X, o.Y + 4);
        if (n.iNPC_LEVER < 0 || !LinkGateLever(n.iNPC_LEVER, index))
            gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::CreateDbNPC() ERROR - Failed to Create Gate Lever : "
                                      "GateIndex:%d",
                             index);
    }
    n.iNPC_OBJECT = index;
    n.iNPC_STAGE = 2;
}

void DeleteObjectsOfMap30(const std::function<bool(const OBJECT_DATA&)>& pick,
                          const std::function<void(int)>& before = {})
{
    for (int i = 0; gObj != nullptr && i < ObjectFirstUserIndex(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || o.MapNumber != 30 || !pick(o))
            continue;
        if (before)
            before(i);
        gObjDel(i);
    }
}
}

void CCastleSiege::CreateDbNPC()
{
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
        if (n.bNPC_USED && n.iNPC_STAGE == 1 && n.bNPC_STORED)
            CreateRecordObject(*this, n);
}

int CCastleSiege::AddDbNPC(int npcClass, int npcIndex)
{
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
    {
        if (n.iNPC_NUM != npcClass || n.iNPC_INDEX != npcIndex)
            continue;
        if (CsNpcObjectStands(n))
        {
            gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::AddDbNPC() ERROR - DB NPC EXIST (CLS:%d, IDX:%d(%d), "
                                      "MAXHP:%d, HP:%d, DF:%d, RG:%d)",
                             n.iNPC_NUM, n.iNPC_INDEX, n.iNPC_OBJECT, n.iNPC_MAXHP, n.iNPC_HP, n.iNPC_DF_LEVEL,
                             n.iNPC_RG_LEVEL);
            return 0;
        }
        CreateRecordObject(*this, n);
        n.bNPC_USED = 1;
        if (n.iNPC_NUM == kGate || n.iNPC_NUM == kStatue)
            gLog.LogAdd("[CastleSiege][CreateDBNPC] (Index:%d, Num:%d, DF:%d, RG:%d, MaxHP:%d, HP:%d )", n.iNPC_INDEX,
                        n.iNPC_NUM, n.iNPC_DF_LEVEL, n.iNPC_RG_LEVEL, n.iNPC_MAXHP, n.iNPC_HP);
        return n.iNPC_STAGE == 2 ? 1 : 0;
    }
    return 0;
}

int CCastleSiege::RepairDbNPC(int npcClass, int npcIndex, int hp, int maxHp)
{
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
    {
        if (!n.bNPC_USED || n.iNPC_STAGE != 2 || n.iNPC_NUM != npcClass || n.iNPC_INDEX != npcIndex)
            continue;
        n.iNPC_HP = hp;
        n.iNPC_MAXHP = maxHp;
        if (!CsNpcObjectStands(n))
            return 0;
        gObj[n.iNPC_OBJECT].Life = gObj[n.iNPC_OBJECT].MaxLife;
        return 1;
    }
    return 0;
}

void CCastleSiege::UpgradeDbNPC(int /*userIndex*/, int npcClass, int npcIndex, int upType, int upValue, int upIndex)
{
    if (upIndex < 0 || upIndex > 2)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::UpgradeDbNPC() ERROR - lpMsg->iNpcUpIndex is Out of Bound : %d",
                         upIndex);
        return;
    }
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
    {
        if (!n.bNPC_USED || n.iNPC_STAGE != 2 || n.iNPC_NUM != npcClass || n.iNPC_INDEX != npcIndex)
            continue;
        if (!CsNpcObjectStands(n))
        {
            gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::UpgradeDbNPC() ERROR - bIsLive == FALSE");
            return;
        }
        OBJECT_DATA& o = gObj[n.iNPC_OBJECT];
        if (upType == 1)
        {
            const int level = std::clamp(upValue, 0, 3);
            n.iNPC_DF_LEVEL = upValue;
            o.CsNpcDefenseLevel = static_cast<uint8_t>(level);
            o.Defense = npcClass == kGate ? Upgrades.gateDefenseValue[static_cast<size_t>(level)]
                                          : Upgrades.statueDefenseValue[static_cast<size_t>(level)];
        }
        else if (upType == 2 && npcClass == kStatue)
        {
            n.iNPC_RG_LEVEL = upValue;
            o.CsNpcRecoveryLevel = static_cast<uint8_t>(std::clamp(upValue, 0, 3));
        }
        else if (upType == 3)
        {
            n.iNPC_HP = n.iNPC_MAXHP = upValue;
            o.Life = o.MaxLife = upValue;
        }
        return;
    }
    gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::UpgradeDbNPC() ERROR - bIsLive == FALSE");
}

void CCastleSiege::DeleteDbNPC(int index, int flag)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    bool found = false;
    _CS_NPC_DATA removed;
    {
        CsLock lock(NpcLock);
        for (_CS_NPC_DATA& n : NpcRecords)
        {
            if (!n.bNPC_USED || n.iNPC_STAGE != 2 || n.iNPC_OBJECT != index || n.iNPC_NUM != o.Class ||
                n.iNPC_KEY != o.CsNpcKey)
                continue;
            n.iNPC_DF_LEVEL = n.iNPC_FILE_DF_LEVEL;
            n.iNPC_RG_LEVEL = n.iNPC_FILE_RG_LEVEL;
            n.iNPC_MAXHP = n.iNPC_FILE_MAXHP;
            n.iNPC_HP = n.iNPC_FILE_HP;
            n.iNPC_OBJECT = -1;
            n.iNPC_STAGE = 0;
            removed = n;
            found = true;
            if (n.iNPC_NUM == kGate)
            {
                SetGateCellsBlocked(o.X, o.Y, 1);
                gObjAddBuffEffect(&o, 13, 0, 0, 0, 0, -10, 0, -1);
                gLog.LogAdd("[CastleSiege][ State:%d ] Delete Castle Gate ( CLS:%d, IDX:%d, X:%d. Y:%d )", State,
                            n.iNPC_NUM, n.iNPC_INDEX, o.X.Value(), o.Y.Value());
            }
            break;
        }
    }
    if (found && removed.iNPC_NUM == kStatue && State == CASTLESIEGE_STATE_STARTSIEGE)
    {
        if (!AnyDefendStatueStanding())
        {
            RemoveTowerBarriers();
            TowerOpen = 1;
        }
        gLog.LogAdd("[CastleSiege] Defend Statue is Broken (CLS:%d, IDX:%d, X:%d, Y:%d)", removed.iNPC_NUM,
                    removed.iNPC_INDEX, o.X.Value(), o.Y.Value());
    }
    if (found && flag == 1 && State != CASTLESIEGE_STATE_STARTSIEGE)
    {
        uint8_t frame[16] = {0xC1, 16, 0x80, 0x16};
        const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
        std::memcpy(frame + 4, &group, 2);
        std::memcpy(frame + 8, &removed.iNPC_NUM, 4);
        std::memcpy(frame + 12, &removed.iNPC_INDEX, 4);
        SendToStorage(frame, sizeof frame);
    }
}

void CCastleSiege::DetectFallenStoredNpcs()
{
    bool statueFell = false;
    {
        CsLock lock(NpcLock);
        for (_CS_NPC_DATA& n : NpcRecords)
        {
            if ((n.iNPC_NUM != kGate && n.iNPC_NUM != kStatue) || n.iNPC_OBJECT < 0)
                continue;
            if (CsNpcObjectStands(n) && gObj[n.iNPC_OBJECT].Life > 0)
                continue;
            if (n.iNPC_NUM == kGate)
            {
                SetGateCellsBlocked(n.iNPC_SX, n.iNPC_SY, 1);
                if (gObjIndexInRange(n.iNPC_OBJECT))
                    gObjAddBuffEffect(&gObj[n.iNPC_OBJECT], 13, 0, 0, 0, 0, -10, 0, -1);
                gLog.LogAdd("[CastleSiege] Castle Gate is Broken (CLS:%d, IDX:%d, X:%d, Y:%d)", n.iNPC_NUM,
                            n.iNPC_INDEX, n.iNPC_SX, n.iNPC_SY);
            }
            else
            {
                statueFell = true;
                gLog.LogAdd("[CastleSiege] Defend Statue is Broken (CLS:%d, IDX:%d, X:%d, Y:%d)", n.iNPC_NUM,
                            n.iNPC_INDEX, n.iNPC_SX, n.iNPC_SY);
            }
            n.iNPC_OBJECT = -1;
        }
    }
    if (statueFell && !AnyDefendStatueStanding())
    {
        RemoveTowerBarriers();
        TowerOpen = 1;
    }
}

void CCastleSiege::StoreDbNpc()
{
    if (NpcListUnread != 0)
    {
        // The update replaces every stored row with the list held here, which is not the stored one.
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::StoreDbNpc() - the NPC list was not read from the "
                                  "storage service: the stored NPCs are kept");
        return;
    }
    gLog.LogAdd("[CastleSiege] CCastleSiege::StoreDbNpc() - << START >>");
    std::vector<uint8_t> frame(12, 0);
    int32_t rows = 0;
    {
        CsLock lock(NpcLock);
        for (const _CS_NPC_DATA& n : NpcRecords)
        {
            if (rows >= kMaxStoredRows || !n.bNPC_STORED || !n.bNPC_USED)
                continue;
            // A record whose object could not be made (stage 1) was never destroyed: it keeps its row.
            const bool standing = CsNpcObjectStands(n) && gObj[n.iNPC_OBJECT].Life > 0;
            if (!standing && n.iNPC_STAGE != 1)
                continue;
            const int32_t maxLife = standing ? static_cast<int32_t>(gObj[n.iNPC_OBJECT].MaxLife) : n.iNPC_MAXHP;
            const int32_t life = standing ? static_cast<int32_t>(gObj[n.iNPC_OBJECT].Life) : n.iNPC_HP;
            const int32_t values[6] = {n.iNPC_NUM, n.iNPC_INDEX, n.iNPC_DF_LEVEL, n.iNPC_RG_LEVEL, maxLife, life};
            uint8_t row[28] = {};
            std::memcpy(row, values, sizeof values);
            row[24] = static_cast<uint8_t>(n.iNPC_SX);
            row[25] = static_cast<uint8_t>(n.iNPC_SY);
            row[26] = static_cast<uint8_t>(n.iNPC_DIR);
            frame.insert(frame.end(), row, row + 28);
            gLog.LogAdd("[CastleSiege] CCastleSiege::StoreDbNpc() NPC INFO (CLS:%d, IDX:%d(%d), MAXHP:%d, HP:%d, DF:%d, "
                        "RG:%d)",
                        n.iNPC_NUM, n.iNPC_INDEX, n.iNPC_OBJECT, values[4], values[5], n.iNPC_DF_LEVEL,
                        n.iNPC_RG_LEVEL);
            ++rows;
        }
    }
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = 0x89;
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    std::memcpy(frame.data() + 4, &group, 2);
    std::memcpy(frame.data() + 8, &rows, 4);
    SendToStorage(frame.data(), static_cast<int>(frame.size()));
    gLog.LogAdd("[CastleSiege] CCastleSiege::StoreDbNpc() - << END >>");
}

void CCastleSiege::CreateAllCsGateLever()
{
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
    {
        if (n.iNPC_NUM != kGate || (Playing(n.iNPC_LEVER) && gObj[n.iNPC_LEVER].Class == kLever))
            continue;
        n.iNPC_LEVER = CreateGateLever(n.iNPC_SX, n.iNPC_SY + 4);
        if (n.iNPC_LEVER < 0)
            gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::CreateAllCsGateLever() ERROR - Failed to Create Gate "
                                      "Lever : GateIndex:%d",
                             n.iNPC_INDEX);
        else if (CsNpcObjectStands(n))
            LinkGateLever(n.iNPC_LEVER, n.iNPC_OBJECT);
    }
}

void CCastleSiege::CreateBattleOnlyNpcs()
{
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
    {
        if (n.bNPC_STORED)
            continue;
        const int index = PlaceCastleObject(n.iNPC_NUM, n.iNPC_SX, n.iNPC_SY, n.iNPC_DIR, n.iNPC_NUM == 221 ? 3 : 2);
        if (index < 0)
            continue;
        n.iNPC_OBJECT = index;
        n.bNPC_USED = 1;
        gObj[index].CastleSide = static_cast<uint8_t>(n.iNPC_SIDE);
        if (n.iNPC_NUM == 216)
            CastleCrownIndex = index;
    }
}

// Only the first created record is refreshed: creation and upgrades set the same values already.
void CCastleSiege::RefreshStoredNpcDefense()
{
    CsLock lock(NpcLock);
    for (_CS_NPC_DATA& n : NpcRecords)
    {
        if (!n.bNPC_USED || n.iNPC_STAGE <= 0)
            continue;
        if (CsNpcObjectStands(n))
        {
            OBJECT_DATA& o = gObj[n.iNPC_OBJECT];
            const int level = std::clamp(n.iNPC_DF_LEVEL, 0, 3);
            o.CsNpcDefenseLevel = static_cast<uint8_t>(level);
            if (n.iNPC_NUM == kGate)
                o.Defense = Upgrades.gateDefenseValue[static_cast<size_t>(level)];
            else if (n.iNPC_NUM == kStatue)
            {
                o.Defense = Upgrades.statueDefenseValue[static_cast<size_t>(level)];
                o.CsNpcRecoveryLevel = static_cast<uint8_t>(std::clamp(n.iNPC_RG_LEVEL, 0, 3));
            }
        }
        return;
    }
}

void CCastleSiege::CloseAllCastleGates()
{
    CsLock lock(NpcLock);
    for (const _CS_NPC_DATA& n : NpcRecords)
    {
        if (n.iNPC_NUM != kGate || !Playing(n.iNPC_OBJECT) || gObj[n.iNPC_OBJECT].Class != kGate)
            continue;
        OBJECT_DATA& o = gObj[n.iNPC_OBJECT];
        SetGateCellsBlocked(o.X, o.Y, 0);
        gObjRemoveBuffEffect(&o, 13);
        o.CastleGateState = 0;
    }
}

void CCastleSiege::RemoveTemporaryNpcs()
{
    DeleteObjectsOfMap30(
        [](const OBJECT_DATA& o) { return (o.CsNpcType == 2 || o.CsNpcType == 3) && o.Class != kLever; },
        [](int i) {
            if (gObj[i].Class == kLifeStone)
                CLifeStone::DeleteLifeStone(i);
            else if (gObj[i].Class == 286 || gObj[i].Class == 287)
                CMercenary::DeleteMercenary(i);
        });
}

void CCastleSiege::RemoveLifeStones()
{
    DeleteObjectsOfMap30([](const OBJECT_DATA& o) { return o.Class == kLifeStone && o.CsNpcType == 3; },
                         [](int i) { CLifeStone::DeleteLifeStone(i); });
}

void CCastleSiege::RemoveTowerBarriers()
{
    DeleteObjectsOfMap30([](const OBJECT_DATA& o) { return o.Class == kTowerBarrier; });
}

int CCastleSiege::AnyDefendStatueStanding()
{
    for (int i = 0; gObj != nullptr && i < ObjectFirstUserIndex(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Class == kStatue && gObj[i].MapNumber == 30 &&
            gObj[i].Life > 0)
            return 1;
    return 0;
}

void CCastleSiege::NotifyCrownState(uint8_t state)
{
    if (!Playing(CastleCrownIndex) || gObj[CastleCrownIndex].Class != 216)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::NotifyCrownState() - m_iCrownIndex isn't Valid");
        return;
    }
    OBJECT_DATA& crown = gObj[CastleCrownIndex];
    if (state == 0)
        gObjAddBuffEffect(&crown, 20, 0, 0, 0, 0, -10, 0, -1);
    else
        gObjRemoveBuffEffect(&crown, 20);
    const uint8_t frame[5] = {0xC1, 5, 0xB2, 0x16, state};
    for (int v = 0; crown.WatcherList != nullptr && v < gObjViewportLength(crown); ++v)
    {
        const VIEWPORT_ENTRY& entry = crown.WatcherList[v];
        if (entry.state != 0 && entry.type == 1 && gObjIsConnected(entry.index) && gObj[entry.index].Live)
            ClientPacketSend(entry.index, frame, sizeof frame);
    }
    gLog.LogAdd("[CastleSiege] Crown State Changed (%d)", state);
}
