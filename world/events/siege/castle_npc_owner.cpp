// What the castle owner does with the stored NPCs: buying one back, paying for an upgrade (and being paid back
// when storage refuses it), opening and closing the gates, the list of gates or statues, and the jewels of
// guardian an upgrade costs.
#include "world/events/siege/castle_siege.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/wire/links/castle_siege_requests.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/castle_management_senders.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/item_create.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int kGate = 277;
constexpr int kStatue = 283;
constexpr int kGuardianJewel = 7199; // (14,31)
constexpr int kMaxListRows = 50;

bool PlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

_CS_NPC_DATA* FindRecord(std::vector<_CS_NPC_DATA>& records, int npcClass, int npcIndex)
{
    for (_CS_NPC_DATA& n : records)
        if (n.iNPC_NUM == npcClass && n.iNPC_INDEX == npcIndex)
            return &n;
    return nullptr;
}

bool Live(const _CS_NPC_DATA& n)
{
    return n.bNPC_USED && n.iNPC_STAGE == 2 && CsNpcObjectStands(n);
}
}

const std::array<CsUpgradeRow, 3>* CCastleSiege::UpgradeTable(int npcClass, int upType) const
{
    if (npcClass == kGate)
        return upType == 1 ? &Upgrades.gateDefense : upType == 3 ? &Upgrades.gateLife : nullptr;
    if (npcClass == kStatue)
        return upType == 1   ? &Upgrades.statueDefense
               : upType == 2 ? &Upgrades.statueRecovery
               : upType == 3 ? &Upgrades.statueLife
                             : nullptr;
    return nullptr;
}

int CCastleSiege::OperateGate(int gateIndex, int key, int open)
{
    CsLock lock(NpcLock);
    for (const _CS_NPC_DATA& n : NpcRecords)
    {
        if (!n.bNPC_USED || n.iNPC_STAGE != 2 || n.iNPC_OBJECT != gateIndex || !gObjIndexInRange(gateIndex))
            continue;
        OBJECT_DATA& gate = gObj[gateIndex];
        // The key the request brings from the object must be the record's: a reused slot is not its gate.
        if (gate.CsNpcType == 0 || n.iNPC_KEY != key)
            return 0;
        SetGateCellsBlocked(gate.X, gate.Y, open);
        gObjAddBuffEffect(&gate, 13, 0, 0, 0, 0, -10, 0, -1);
        gate.CastleGateState = static_cast<uint8_t>(open);
        return 1;
    }
    return 0;
}

void CCastleSiege::SendGateStateToViewers(int gateIndex, uint8_t state)
{
    if (!gObjIndexInRange(gateIndex))
        return;
    const uint8_t frame[7] = {0xC1, 7, 0xB2, 0x13, state, static_cast<uint8_t>(gateIndex >> 8),
                              static_cast<uint8_t>(gateIndex)};
    GCSendToViewportUsers(&gObj[gateIndex], frame, sizeof frame);
}

int CCastleSiege::CheckAddDbNPC(int userIndex, int npcClass, int npcIndex, uint8_t* result)
{
    CsLock lock(NpcLock);
    const _CS_NPC_DATA* n = FindRecord(NpcRecords, npcClass, npcIndex);
    if (n == nullptr || !PlayingUser(userIndex))
        return 0;
    if (Live(*n))
    {
        *result = 0;
        return 0;
    }
    const int cost = npcClass == kGate ? n->iNPC_FILE_MAXHP * 5 : npcClass == kStatue ? n->iNPC_FILE_MAXHP * 3 : 0;
    if (gObj[userIndex].Money < cost)
    {
        *result = 3;
        return 0;
    }
    GDReqCastleNpcBuy(MapSvrGroup, userIndex, npcClass, npcIndex, n->iNPC_DF_LEVEL, n->iNPC_RG_LEVEL, n->iNPC_MAXHP,
                      n->iNPC_HP, static_cast<uint8_t>(n->iNPC_SX), static_cast<uint8_t>(n->iNPC_SY),
                      static_cast<uint8_t>(n->iNPC_DIR), cost);
    *result = 1;
    return 1;
}

int CCastleSiege::GetDbNpcData(int npcClass, int npcIndex, _CS_NPC_DATA* out)
{
    *out = _CS_NPC_DATA{};
    CsLock lock(NpcLock);
    const _CS_NPC_DATA* n = FindRecord(NpcRecords, npcClass, npcIndex);
    if (n == nullptr || !Live(*n))
        return 0;
    *out = *n;
    return 1;
}

namespace
{
std::vector<int> GuardianJewelPositions(int userIndex)
{
    std::vector<int> positions;
    if (!PlayingUser(userIndex) || gObj[userIndex].pInventory == nullptr)
        return positions;
    const CItem* inventory = gObj[userIndex].pInventory;
    for (int p = 0; p < INVENTORY_SIZE; ++p)
        if (inventory[p].IsItem() && inventory[p].m_Code == kGuardianJewel)
            positions.push_back(p);
    return positions;
}
}

int CCastleSiege::CountGuardianJewels(int userIndex)
{
    return static_cast<int>(GuardianJewelPositions(userIndex).size());
}

int CCastleSiege::TakeGuardianJewels(int userIndex, int count)
{
    if (!PlayingUser(userIndex))
        return 0;
    OBJECT_DATA& o = gObj[userIndex];
    const std::vector<int> positions = GuardianJewelPositions(userIndex);
    if (static_cast<int>(positions.size()) < count)
        return 0;
    for (int i = 0; i < count; ++i)
    {
        const int p = positions[static_cast<size_t>(i)];
        gLog.LogAdd("[CastleSiege] [%s][%s] Deleting Gem of Defend (GUILD:%s) - Serial:%u", o.AccountID, o.Name,
                    o.lpUserData->GuildName, static_cast<uint32_t>(o.pInventory[p].m_Serial));
        gObjInventoryDeleteItem(userIndex, p);
        GCInventoryItemDeleteSend(userIndex, static_cast<uint8_t>(p), 1);
    }
    return 1;
}

int CCastleSiege::PayForUpgradeDbNpc(int userIndex, int npcClass, int npcIndex, int upType, int upValue, int upIndex)
{
    if (upIndex < 0 || upIndex > 2)
    {
        gLog.LogAddColor(LOG_RED,
                         "[CastleSiege] CCastleSiege::PayForUpgradeDbNpc() ERROR - lpMsg->iNpcUpIndex is Out of Bound : %d",
                         upIndex);
        return 0;
    }
    _CS_NPC_DATA record;
    if (GetDbNpcData(npcClass, npcIndex, &record) == 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::PayForUpgradeDbNpc() ERROR - bIsLive == FALSE");
        return 0;
    }
    if (npcClass != kGate && npcClass != kStatue)
        return 1;
    const auto* table = UpgradeTable(npcClass, upType);
    if (table == nullptr)
    {
        GCCastleNpcUpgradeResultSend(userIndex, 5, npcClass, npcIndex, upType, upValue);
        return 0;
    }
    const CsUpgradeRow& row = (*table)[static_cast<size_t>(upIndex)];
    if (!PlayingUser(userIndex))
        return 0;
    if (gObj[userIndex].Money < row.zen)
    {
        GCCastleNpcUpgradeResultSend(userIndex, 3, npcClass, npcIndex, upType, upValue);
        return 0;
    }
    if (TakeGuardianJewels(userIndex, row.jewels) == 0)
    {
        GCCastleNpcUpgradeResultSend(userIndex, 4, npcClass, npcIndex, upType, upValue);
        return 0;
    }
    gObj[userIndex].Money -= row.zen;
    GCMoneySend(userIndex, static_cast<uint32_t>(gObj[userIndex].Money));
    return 1;
}

// Storage refused an upgrade that was paid for: the zen (up to the cap) and the jewels go back to the payer.
void CCastleSiege::RefundUpgradeDbNpc(int userIndex, int npcClass, int upType, int upIndex)
{
    const auto* table = UpgradeTable(npcClass, upType);
    if (table == nullptr || upIndex < 0 || upIndex > 2 || !PlayingUser(userIndex) ||
        gObj[userIndex].CastleUpgradeMark == 0)
        return;
    OBJECT_DATA& o = gObj[userIndex];
    o.CastleUpgradeMark = 0;
    const CsUpgradeRow& row = (*table)[static_cast<size_t>(upIndex)];
    o.Money = AddCapped(o.Money, row.zen, MONEY_MAX);
    GCMoneySend(userIndex, static_cast<uint32_t>(o.Money));
    for (int i = 0; i < row.jewels; ++i)
        ItemCreate(userIndex, ITEM_CREATE_INVENTORY, 0, 0, kGuardianJewel, 0, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0);
    gLog.LogAdd("[CastleSiege] [%s][%s] Npc Upgrade refunded (CLS:%d, UPTYPE:%d, ZEN:%d, GEM:%d)", o.AccountID, o.Name,
                npcClass, upType, row.zen, row.jewels);
}

void CCastleSiege::SendStoredNpcList(int userIndex, int npcClass)
{
    if (!PlayingUser(userIndex))
        return;
    std::vector<uint8_t> frame(12, 0);
    int32_t rows = 0;
    {
        CsLock lock(NpcLock);
        for (const _CS_NPC_DATA& n : NpcRecords)
        {
            if (rows >= kMaxListRows || !n.bNPC_USED || n.iNPC_NUM != npcClass)
                continue;
            const bool stands = CsNpcObjectStands(n);
            const OBJECT_DATA* o = stands ? &gObj[n.iNPC_OBJECT] : nullptr;
            const int32_t values[6] = {n.iNPC_NUM,
                                       n.iNPC_INDEX,
                                       n.iNPC_DF_LEVEL,
                                       n.iNPC_RG_LEVEL,
                                       o != nullptr ? static_cast<int32_t>(o->MaxLife) : n.iNPC_FILE_MAXHP,
                                       o != nullptr ? static_cast<int32_t>(o->Life) : 0};
            uint8_t row[28] = {};
            std::memcpy(row, values, sizeof values);
            row[24] = static_cast<uint8_t>(n.iNPC_SX);
            row[25] = static_cast<uint8_t>(n.iNPC_SY);
            row[26] = o != nullptr && o->Life > 0 ? 1 : 0;
            frame.insert(frame.end(), row, row + 28);
            ++rows;
        }
    }
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = 0xB3;
    frame[4] = 1;
    std::memcpy(frame.data() + 8, &rows, 4);
    ClientPacketSend(userIndex, frame.data(), static_cast<int>(frame.size()));
}
