#include "world/economy/lucky_coin.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/economy_storage_answers.h"
#include "world/base/client_engine.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/wire/client/fireworks_senders.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_table.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/life_mana_senders.h"

#include <algorithm>
#include <cstring>

CLuckyCoin g_LuckyCoin;

namespace
{
constexpr uint8_t kClientHead = 0xBF;
constexpr uint8_t kStorageHead = 0x1A;
constexpr uint8_t kNoPosition = 0xFF;
constexpr int kSearchEnd[] = {75, 107, 139, 171, 203};
constexpr int kPentagramPosition = 236;

#pragma pack(push, 1)
struct GDCoinRequest // 00, 01
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Account[11];
    uint8_t Position; // 01 only
};
static_assert(sizeof(GDCoinRequest) == 18);

struct GDCoinNumber // 02, 30, 31
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Account[11];
    uint8_t Pad17[3];
    int32_t Number;
};
static_assert(sizeof(GDCoinNumber) == 24);

struct DGCoinCount // 00
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Account[11];
    uint8_t Pad17[3];
    uint32_t Count;
};
static_assert(sizeof(DGCoinCount) == 24);

struct DGCoinRegister // 01
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Account[11];
    uint8_t Result;
    uint8_t Position;
    uint8_t Pad19;
    uint32_t Count;
};
static_assert(sizeof(DGCoinRegister) == 24);

struct DGCoinExchange // 02
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Account[11];
    uint8_t Result;
    uint8_t Pad18[2];
    int32_t Number;
    uint32_t Count;
};
static_assert(sizeof(DGCoinExchange) == 28);

struct CGExchange // BF 0D
{
    PBMSG_HEAD2 h;
    int32_t Number;
};
static_assert(sizeof(CGExchange) == 8);
#pragma pack(pop)

OBJECT_DATA* RequestUser(int index, int32_t OBJECT_DATA::*flag)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.CloseCount > 0 || o.*flag != 0)
        return nullptr;
    return &o;
}

template <class T>
void FillAccount(T& m, uint8_t sub, const OBJECT_DATA& o)
{
    m.h.set(kStorageHead, sub, sizeof(T));
    m.Index = static_cast<uint16_t>(o.m_Index);
    std::memcpy(m.Account, o.AccountID, std::min(sizeof(m.Account) - 1, sizeof(o.AccountID)));
}

void SendNumber(const OBJECT_DATA& o, uint8_t sub, int32_t number)
{
    GDCoinNumber m{};
    FillAccount(m, sub, o);
    m.Number = number;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

// The user of an answer whose account is the slot's; else logged and kicked.
template <class T>
OBJECT_DATA* AnswerUser(const uint8_t* frame, int size, const char* handler, T& out)
{
    if (size < static_cast<int>(sizeof(T)))
        return nullptr;
    std::memcpy(&out, frame, sizeof(T));
    char account[12] = {};
    std::memcpy(account, out.Account, sizeof(out.Account));
    if (!gObjIsUserIndex(out.Index) || account[0] == 0 || !gObjIsAccountOfSlot(out.Index, account))
    {
        gLog.LogAdd("[%s] Invalid Account [%d](%s)", handler, out.Index, account);
        if (gObjIsUserIndex(out.Index) && gObj[out.Index].Connected > PLAYER_EMPTY)
            GCAntiHackKickSend(out.Index);
        return nullptr;
    }
    return &gObj[out.Index];
}

void SendRegisterAnswer(int index, uint8_t result, uint32_t count)
{
    uint8_t frame[12] = {0xC1, 12, kClientHead, 0x0C, result};
    std::memcpy(frame + 8, &count, sizeof(count));
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendExchangeAnswer(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 5, kClientHead, 0x0D, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

// One coin leaves the position: a stack loses one, a single coin is deleted.
void TakeCoin(OBJECT_DATA& o, int position)
{
    if (o.pInventory == nullptr || position < 0 || position >= INVENTORY_SIZE ||
        (position >= 204 && position != kPentagramPosition))
        return;
    CItem& item = o.pInventory[position];
    if (!item.IsItem())
        return;
    if (item.m_Durability > 1)
    {
        item.m_Durability -= 1;
        GCItemDurabilitySend(o.m_Index, static_cast<uint8_t>(position), static_cast<uint8_t>(item.m_Durability));
        return;
    }
    gObjInventoryDeleteItem(o.m_Index, position);
    GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(position), 1);
}

int BagOf(int number)
{
    return number == 10 ? 65 : number == 20 ? 66 : number == 30 ? 67 : 0;
}
} // namespace

uint8_t CLuckyCoin::FindCoinPosition(const OBJECT_DATA& o)
{
    if (o.pInventory == nullptr)
        return kNoPosition;
    const int last = kSearchEnd[std::min<int>(o.InventoryExpansion, 4)];
    for (int position = 0; position <= last && position < INVENTORY_SIZE; ++position)
        if (o.pInventory[position].m_Code == LUCKY_COIN_CODE)
            return static_cast<uint8_t>(position);
    return kNoPosition;
}

void CLuckyCoin::CGReqCount(const uint8_t*, int, int index)
{
    OBJECT_DATA* o = RequestUser(index, &OBJECT_DATA::LuckyCoinCountPending);
    if (o == nullptr)
        return;
    GDCoinRequest m{};
    FillAccount(m, 0x00, *o);
    o->LuckyCoinCountPending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CLuckyCoin::CGReqRegister(const uint8_t*, int, int index)
{
    OBJECT_DATA* o = RequestUser(index, &OBJECT_DATA::LuckyCoinPending);
    if (o == nullptr)
        return;
    GDCoinRequest m{};
    FillAccount(m, 0x01, *o);
    m.Position = FindCoinPosition(*o);
    o->LuckyCoinPending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CLuckyCoin::CGReqExchange(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CGExchange>(packet, length, index, "CLuckyCoin::CGReqExchange");
    OBJECT_DATA* o = RequestUser(index, &OBJECT_DATA::LuckyCoinPending);
    if (r == nullptr || o == nullptr)
        return;
    o->LuckyCoinPending = 1;
    SendNumber(*o, 0x02, r->Number);
}

void DGLuckyCoinCountRecv(const uint8_t* frame, int size)
{
    DGCoinCount a{};
    OBJECT_DATA* o = AnswerUser(frame, size, "DGLuckyCoinCountRecv", a);
    if (o == nullptr)
        return;
    o->LuckyCoinCountPending = 0;
    uint8_t answer[8] = {0xC1, 8, kClientHead, 0x0B};
    std::memcpy(answer + 4, &a.Count, sizeof(a.Count));
    ClientPacketSend(o->m_Index, answer, sizeof(answer));
}

void DGLuckyCoinRegisterRecv(const uint8_t* frame, int size)
{
    DGCoinRegister a{};
    OBJECT_DATA* o = AnswerUser(frame, size, "DGLuckyCoinRegisterRecv", a);
    if (o == nullptr)
        return;
    o->LuckyCoinPending = 0;
    // The coin must still lie where the request found it: a coin moved meanwhile is not counted.
    const bool coinThere = a.Position != kNoPosition && o->pInventory != nullptr && a.Position < INVENTORY_SIZE &&
                           o->pInventory[a.Position].m_Code == LUCKY_COIN_CODE;
    if (a.Result != 0 || !coinThere)
        return SendRegisterAnswer(o->m_Index, 0, 0);
    SendRegisterAnswer(o->m_Index, 1, a.Count + 1);
    TakeCoin(*o, a.Position);
    SendNumber(*o, 0x30, 1);
}

void DGLuckyCoinExchangeRecv(const uint8_t* frame, int size)
{
    DGCoinExchange a{};
    OBJECT_DATA* o = AnswerUser(frame, size, "DGLuckyCoinExchangeRecv", a);
    if (o == nullptr)
        return;
    o->LuckyCoinPending = 0;
    const int index = o->m_Index;
    if (a.Result != 0 || a.Number < 0 || a.Count < static_cast<uint32_t>(a.Number))
        return SendExchangeAnswer(index, 0);
    if (!gObjInventoryHasRoom(index, 4, 4))
        return SendExchangeAnswer(index, 2);
    const int bag = BagOf(a.Number);
    if (bag == 0 || g_EventItemsBagManager.DropItemsNearUser(bag, index) == 0)
        return SendExchangeAnswer(index, 4);
    gLog.LogAdd("[Exchange Lucky Coin] [%s][%s] - TradeCoin [%d]", o->AccountID, o->Name, a.Number);
    SendNumber(*o, 0x31, a.Number);
    GCFireworksEffectSend(index);
    SendExchangeAnswer(index, 1);
}
