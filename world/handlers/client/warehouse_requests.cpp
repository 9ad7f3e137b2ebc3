#include "world/handlers/client/warehouse_requests.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/warehouse_fee.h"
#include "world/items/pentagram_item.h"
#include "world/wire/links/character_save.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/money.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/wire_bytes.h"

#include <cstring>
#include <string>

namespace
{
#pragma pack(push, 1)
struct PMSG_WAREHOUSEMONEYINOUT // 81
{
    PBMSG_HEAD h;
    uint8_t Type; // 0 deposit, 1 withdraw
    uint32_t Money;
};
static_assert(sizeof(PMSG_WAREHOUSEMONEYINOUT) == 8);

struct PMSG_WAREHOUSEPASSSEND // 83
{
    PBMSG_HEAD h;
    uint8_t Type; // 0 unlock, 1 set, 2 remove
    uint16_t Pass;
    char LastJoominNumber[20]; // the personal code
};
static_assert(sizeof(PMSG_WAREHOUSEPASSSEND) == 26);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr uint32_t kKindWarehouse = 6;
constexpr int64_t kMaxMovedAmount = 1000000000; // zen one request moves
constexpr uint32_t kCloseGuardMs = 100;
constexpr uint8_t kPassUnlocked = 0x0C;
constexpr uint8_t kPassRemoved = 0x00;
constexpr uint8_t kPassWrong = 0x0A;
constexpr uint8_t kPassAlreadyLocked = 0x0B;
constexpr uint8_t kPassWrongCode = 0x0D;

bool PlayingUser(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Type == OBJ_USER && gObj[index].Connected == PLAYER_PLAYING;
}

void SendRefused(int index)
{
    GCWarehouseMoneyResultSend(index, 0, 0, 0);
}

void SendPassResult(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x83, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

bool InAmountRange(uint32_t amount)
{
    return amount >= 1 && amount <= kMaxMovedAmount;
}

bool Deposit(OBJECT_DATA& o, uint32_t amount)
{
    if (!InAmountRange(amount) || !AmountFits(o.WarehouseMoney, amount, WAREHOUSE_MONEY_MAX) ||
        o.Money < static_cast<int64_t>(amount))
        return false;
    o.Money -= static_cast<int32_t>(amount);
    o.WarehouseMoney += static_cast<int32_t>(amount);
    return true;
}

// The withdrawal and its fee: from the inventory when at least 1 zen stays there, else from the warehouse
// when at least 1 stays there; else nothing moves and the fee is named.
bool Withdraw(OBJECT_DATA& o, uint32_t amount)
{
    const int index = o.m_Index;
    if (gConfigArdo.EnableWarehouseLock == 1 && o.WarehouseLock == 1)
    {
        WorldNoticeText(index, 155);
        return false;
    }
    if (!InAmountRange(amount) || static_cast<int64_t>(amount) > o.WarehouseMoney)
        return false;
    // What the purse cannot hold stays in the warehouse.
    if (!gObjCheckMoneyCapacity(index, static_cast<int32_t>(amount)))
        return false;
    o.WarehouseMoney -= static_cast<int32_t>(amount);
    o.Money += static_cast<int32_t>(amount);
    const int32_t fee = CalcWarehouseFee(o.Level, o.mLevel, o.WarehousePW);
    if (o.Money - fee >= 1)
    {
        const int32_t before = o.Money;
        o.Money -= fee;
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        gLog.LogAdd("Get WareHouse Money(In Inventory) : %d - %d = %d", before, fee, o.Money);
        return true;
    }
    if (o.WarehouseMoney - fee >= 1)
    {
        const int32_t before = o.WarehouseMoney;
        o.WarehouseMoney -= fee;
        gLog.LogAdd("Get WareHouse Money(In WareHouse) : %d - %d = %d", before, fee, o.WarehouseMoney);
        return true;
    }
    o.Money -= static_cast<int32_t>(amount);
    o.WarehouseMoney += static_cast<int32_t>(amount);
    WorldNoticeTextNumber(index, 154, fee);
    return false;
}

} // namespace

void GCWarehouseMoneyResultSend(int index, uint8_t result, int32_t warehouseMoney, int32_t money)
{
    uint8_t frame[12] = {0xC1, 0x0C, 0x81, result};
    PutLE32(frame + 4, static_cast<uint32_t>(warehouseMoney));
    PutLE32(frame + 8, static_cast<uint32_t>(money));
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGWarehouseMoneyInOutRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_WAREHOUSEMONEYINOUT>(packet, length, index, "CGWarehouseMoneyInOutRecv");
    if (request == nullptr)
        return;
    if (!PlayingUser(index))
    {
        gLog.LogAddColor(LOG_RED, "error-L3 [%s][%d]", kSource, __LINE__);
        if (gObjIsUserIndex(index))
            SendRefused(index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.m_IfState.state == 0 || o.m_IfState.use == 0 || o.m_IfState.type != kKindWarehouse)
    {
        if (o.m_IfState.state != 0 && o.m_IfState.type != kKindWarehouse)
            gLog.LogAdd("[%s][%s] error-L1 : used not Warehouse", o.AccountID, o.Name);
        SendRefused(index);
        return;
    }
    const bool moved = request->Type == 0 ? Deposit(o, request->Money) : Withdraw(o, request->Money);
    if (!moved)
    {
        SendRefused(index);
        return;
    }
    ++o.WarehouseCount;
    GCWarehouseMoneyResultSend(index, 1, o.WarehouseMoney, o.Money);
}

void CGWarehouseUseEnd(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!PlayingUser(index) || gObj[index].CloseCount > 0)
    {
        gLog.LogAddColor(LOG_RED, "error-L3 [%s][%d]", kSource, __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (GetTickCount() - o.WarehouseTick < kCloseGuardMs)
    {
        gLog.LogAdd("[WarehouseTickCount] error: [%s][%d]", kSource, __LINE__);
        CloseClient(index);
        return;
    }
    if (o.m_IfState.use == 0 || o.m_IfState.type != kKindWarehouse || o.m_IfState.state != 1 || o.WarehouseOpen == 0)
    {
        gLog.LogAdd("[CGWarehouseUseEnd] error: [%s][%d]", kSource, __LINE__);
        CloseClient(index);
        return;
    }
    const uint8_t closed[3] = {0xC1, 0x03, 0x82};
    ClientPacketSend(index, closed, sizeof(closed));
    gObjLogWarehouseItems(&o);
    GDSetWarehouseList(index);
    GDInventorySaveSend(&o);
    gPentagramSystem.GDSavePentagramJewelInfo(index, 0);
    gPentagramSystem.GDSavePentagramJewelInfo(index, 1);
    o.WarehouseOpen = 0;
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
}

void CGWarehousePasswordRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_WAREHOUSEPASSSEND>(packet, length, index, "CGWarehousePasswordRecv");
    if (request == nullptr || !PlayingUser(index) || gConfigArdo.EnableWarehouseLock != 1)
        return;
    OBJECT_DATA& o = gObj[index];
    switch (request->Type)
    {
    case 0:
        if (o.WarehouseLock != 1)
            return;
        if (o.WarehousePW == static_cast<int16_t>(request->Pass))
        {
            o.WarehouseLock = 0;
            SendPassResult(index, kPassUnlocked);
        }
        else
            SendPassResult(index, kPassWrong);
        return;
    case 1:
        if (o.WarehouseLock != 0 && o.WarehouseLock != 255)
        {
            SendPassResult(index, kPassAlreadyLocked);
            return;
        }
        if (!PersonalCodeMatches(o, request->LastJoominNumber))
        {
            SendPassResult(index, kPassWrongCode);
            return;
        }
        o.WarehousePW = static_cast<int16_t>(request->Pass);
        o.WarehouseLock = 0;
        SendPassResult(index, kPassUnlocked);
        return;
    case 2:
        if (!PersonalCodeMatches(o, request->LastJoominNumber))
        {
            SendPassResult(index, kPassWrongCode);
            return;
        }
        o.WarehouseLock = 0;
        o.WarehousePW = 0;
        SendPassResult(index, kPassRemoved);
        return;
    default:
        return;
    }
}
