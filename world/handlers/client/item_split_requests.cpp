// The item decomposition (35) and stack split (E8) requests.
#include "common/log.h"
#include "common/packet_frame.h"
#include "world/combat/calc_character.h"
#include "world/crafting/lucky_item_system.h"
#include "world/economy/cash_shop.h"
#include "world/base/client_engine.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/item_decomposition.h"
#include "world/items/item_stack.h"
#include "world/wire/item_create.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/handlers/client/item_split_requests.h"

#include <cstring>
#include <initializer_list>

namespace
{
#pragma pack(push, 1)
struct PMSG_REQ_ITEM_DECOMPOSITION
{
    PBMSG_HEAD h; // C1 05 35
    uint8_t position;
    uint8_t mode;
};
static_assert(sizeof(PMSG_REQ_ITEM_DECOMPOSITION) == 5);

struct PMSG_ANS_ITEM_DECOMPOSITION
{
    PBMSG_HEAD h; // C1 0C 35
    uint8_t success;
    int32_t first;
    int32_t second;
};
static_assert(sizeof(PMSG_ANS_ITEM_DECOMPOSITION) == 0x0C);

struct PMSG_REQ_ITEM_SPLIT
{
    PBMSG_HEAD h; // C1 07 E8
    uint8_t unused;
    uint8_t position;
    uint8_t wanted;
    uint8_t amount;
};
static_assert(sizeof(PMSG_REQ_ITEM_SPLIT) == 7);
#pragma pack(pop)

constexpr int kLastBagPosition = 203;
constexpr int kHighestCode = 16383;
constexpr uint8_t kSplitBadPosition = 3;

// A player in play whose close is not running.
OBJECT_DATA* RequestingPlayer(int index)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.CloseCount > 0 || o.pInventory == nullptr)
        return nullptr;
    return &o;
}

bool OneOf(int code, std::initializer_list<int> codes)
{
    for (const int c : codes)
        if (c == code)
            return true;
    return false;
}

// What neither request takes: time-limited items, lucky equipment and codes above the table.
bool CommonRefusal(const CItem& item)
{
    return (item.m_Period & 0x01) != 0 || g_LuckyItemSystem.IsLuckyEquipment(item.m_Code) ||
           item.m_Code > kHighestCode;
}

bool MayDecompose(const CItem& item)
{
    if (!item.IsItem() || CommonRefusal(item))
        return false;
    const int code = item.m_Code;
    if (CCashShop::IsCashItem(code) || CCashShop::IsNoRepairCashItem(code))
        return false;
    if (OneOf(code, {ItemCode(12, 222), ItemCode(12, 232), ItemCode(12, 242), ItemCode(12, 252)}))
        return false;
    const int kind = ItemAttribute[code].KindA;
    return !OneOf(kind, {2, 4, 5, 6, 11, 12, 13, 16, 17});
}

void SendSplitResult(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xE8, 0x00, result};
    ClientPacketSend(index, frame, sizeof(frame));
}
} // namespace

void CGItemDecompositionRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_REQ_ITEM_DECOMPOSITION>(packet, length, index, "CGItemDecompositionRecv");
    OBJECT_DATA* o = m != nullptr ? RequestingPlayer(index) : nullptr;
    if (o == nullptr || m->position > kLastBagPosition || !MayDecompose(o->pInventory[m->position]))
        return;
    int first = 0;
    int second = 0;
    PMSG_ANS_ITEM_DECOMPOSITION answer{};
    answer.h.set(0x35, sizeof(answer));
    if (g_ItemDecomposition.DecomposeItem(index, m->position, m->mode, first, second) == 1)
    {
        answer.success = 1;
        answer.first = first;
        answer.second = second;
        ClientPacketSend(index, &answer, sizeof(answer));
        gObjCalCharacter.Recalculate(index);
        return;
    }
    ClientPacketSend(index, &answer, sizeof(answer));
}

void CGItemSplitRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_REQ_ITEM_SPLIT>(packet, length, index, "CGItemSplitRecv");
    OBJECT_DATA* u = m != nullptr ? RequestingPlayer(index) : nullptr;
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (m->position > kLastBagPosition)
        return SendSplitResult(index, kSplitBadPosition);
    CItem& stack = o.pInventory[m->position];
    if (!stack.IsItem() || CommonRefusal(stack))
        return;
    // Only a stack splits, and only into two stacks of at least one each: anything else would make items.
    const int count = static_cast<int>(stack.m_Durability);
    if (gItemStack.GetMaxStack(stack.m_Code) <= 0 || m->amount == 0 || m->amount >= count)
    {
        gLog.LogAdd("[ItemSplit][%s][%s] Split refused - Item:%d Count:%d Amount:%d", o.AccountID, o.Name,
                    stack.m_Code, count, m->amount);
        return;
    }
    if (gObjFindFreeInventoryPlace(index, stack, m->wanted) == GRID_NO_PLACE)
    {
        gLog.LogAdd("[ItemSplit][%s][%s] Split refused - no free place", o.AccountID, o.Name);
        return;
    }
    stack.m_Durability = static_cast<float>(count - m->amount);
    GCItemDurabilitySend(index, m->position, static_cast<uint8_t>(count - m->amount));
    uint8_t sockets[MAX_SOCKET_SLOT];
    std::memcpy(sockets, stack.m_Socket, sizeof(sockets));
    ItemCreate(index, ITEM_CREATE_GAMBLING, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), stack.m_Code,
               static_cast<uint8_t>(stack.m_Level), m->amount, stack.m_SkillFlag, stack.m_LuckFlag,
               stack.m_OptionLevel, static_cast<int16_t>(index), stack.m_Excellent, stack.m_SetOption, 0, sockets,
               stack.m_SocketBonus);
}
