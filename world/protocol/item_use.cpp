#include "world/protocol/item_use.h"

#include "common/log.h"
#include "world/combat/fruit.h"
#include "world/items/inventory.h"
#include "world/items/item.h"
#include "world/objects/object_table.h"
#include "world/protocol/client_frame.h"
#include "world/protocol/life_mana_senders.h"

namespace
{
#pragma pack(push, 1)
struct PMSG_USEITEM // 26
{
    PBMSG_HEAD h;
    uint8_t inventoryPos;
    uint8_t invenrotyTarget;
    uint8_t btItemUseType; // stat fruits: 0 add, other values remove
};
#pragma pack(pop)
static_assert(sizeof(PMSG_USEITEM) == 6);

constexpr int kLastBagPosition = 203;
constexpr const char* kSource = "item_use.cpp";

// The client restores the figures it had already changed.
void Refuse(const OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
}

// The fruits move statistics; true when the fruit rule consumed the item.
bool UseFruit(OBJECT_DATA& o, const CItem& item, uint8_t useType)
{
    if (item.m_Code == FRUIT_ITEM_CODE)
    {
        const int code = FruitStatCode(item.m_Level);
        return useType == 0 ? gFruit.UseAddFruit(&o, code) : gFruit.UseSubFruit(&o, code);
    }
    return gFruit.UseSubFruitAmount(&o, item.m_Code - FRUIT_REDUCTION_FIRST,
                                    static_cast<int>(item.m_Durability * 10));
}
}

void CGUseItemRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_USEITEM>(packet, length, index, "CGUseItemRecv");
    if (request == nullptr || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.pInventory == nullptr)
        return;
    // TODO(build): the security lock, the inventory pointer repair, the duel buff, the character refresh and the
    // serial checks of the common checks (client protocol).
    if (o.CloseType != 255)
    {
        Refuse(o);
        return;
    }
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGUseItemRecv() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const int source = request->inventoryPos;
    if (source > kLastBagPosition)
    {
        gLog.LogAdd("error: Location is over the range %s/%d", kSource, __LINE__);
        Refuse(o);
        gLog.LogAdd("[%s][%s] CGUseItemRecv()_Inventory return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return;
    }
    if (source == request->invenrotyTarget)
    {
        Refuse(o);
        gLog.LogAdd("error-L1 : [%s][%s] CGUseItemRecv()_Pos return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return;
    }
    const CItem& item = o.pInventory[source];
    if (!item.IsItem())
    {
        Refuse(o);
        gLog.LogAdd("error-L3 : %s return %s %d %d", o.Name, kSource, __LINE__, source);
        return;
    }
    const bool fruit = item.m_Code == FRUIT_ITEM_CODE ||
                       (item.m_Code >= FRUIT_REDUCTION_FIRST && item.m_Code <= FRUIT_REDUCTION_LAST);
    if (!fruit)
    {
        // TODO(build): potions, buff items, scrolls, tickets, books, jewels and the other item rules of the
        // item use (client protocol); the request is dropped until then.
        return;
    }
    if (UseFruit(o, item, request->btItemUseType))
    {
        gObjInventoryDeleteItem(index, source);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(source), 1);
    }
}
