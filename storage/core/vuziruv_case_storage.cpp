// The reward storage: items granted by events and rewards, kept until the character takes them. Each
// item is known by its code, its number within the storage and an authentication code.
#include "common/packet_cursor.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/restore_item_messages.h"

#include <vector>

using namespace KsVuziruvCaseMsg;

void CKestrinProtocol::GDReqVuziruvCaseItemList(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<Prefix>(frame);
    std::vector<ItemRecord> items;
    CQuery& q = Query(KS_CONN_REWARD_STORAGE);
    const bool ran =
        q.ExecQuery("EXEC Zolt_VuziruvCase_GetItemList '%s', '%s'", KsName(r.account), KsName(r.name)) == 1;
    while (ran && items.size() < kItemsMax && KsFetchRow(q))
    {
        ItemRecord& i = items.emplace_back();
        i = ItemRecord{};
        const int storageType = q.GetInt("StorageType");
        i.storageType = static_cast<uint8_t>(storageType == -1 ? 255 : storageType);
        i.rewardSource = static_cast<uint8_t>(q.GetInt("RewardSource"));
        i.itemGuid = static_cast<uint8_t>(q.GetInt("ItemGUID"));
        i.itemCode = static_cast<uint16_t>(q.GetInt("ItemID"));
        i.level = static_cast<uint8_t>(q.GetInt("ItemLevel"));
        i.durability = static_cast<uint8_t>(q.GetInt("ItemDurability"));
        i.option1 = static_cast<uint8_t>(q.GetInt("ItemOp1"));
        i.option2 = static_cast<uint8_t>(q.GetInt("ItemOp2"));
        i.option3 = static_cast<uint8_t>(q.GetInt("ItemOp3"));
        i.excellent = static_cast<uint8_t>(q.GetInt("ItemExcOption"));
        i.setOption = static_cast<uint8_t>(q.GetInt("ItemSetOption"));
        i.socketCount = static_cast<uint8_t>(q.GetInt("ItemSocketCount"));
        i.mainAttribute = static_cast<uint8_t>(q.GetInt("ItemMainAttribute"));
        i.evolutionType = static_cast<uint16_t>(q.GetInt("ItemPexiEvoItemType"));
        i.evolutionIndex = static_cast<uint8_t>(q.GetInt("ItemPexiEvoItemIndex"));
        i.authCode = q.GetInt("AuthCode");
        i.receiveDate = q.GetInt64("ReceiveDate");
        i.expireDate = q.GetInt64("ExpireDate");
    }
    q.Close();
    DGListHead head{};
    head.h.set(kHead, 0x00, static_cast<uint16_t>(sizeof head + items.size() * sizeof(ItemRecord)));
    head.index = r.index;
    std::memcpy(head.account, r.account, sizeof head.account);
    std::memcpy(head.name, r.name, sizeof head.name);
    head.failed = ran ? 0 : 1;
    head.count = static_cast<uint8_t>(items.size());
    PacketWriter w;
    w.Put(head).PutBytes(items.data(), items.size() * sizeof(ItemRecord));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqVuziruvCaseItemList");
}

void CKestrinProtocol::GDReqVuziruvCaseAddItem(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDAdd>(frame);
    const ItemRecord& i = r.item;
    DGAdd a{};
    a.p = r.p;
    a.p.h.set(kHead, 0x01, sizeof a);
    a.item = r.item;
    a.item.itemGuid = 255;
    a.item.authCode = -1;
    a.result = 1;
    CQuery& q = Query(KS_CONN_REWARD_STORAGE);
    if (q.ExecQuery("EXEC Zolt_VuziruvCase_AddItem '%s', '%s', %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, "
                    "%I64d, %I64d",
                    KsName(r.p.account), KsName(r.p.name), +i.storageType, +i.rewardSource, +i.itemCode, +i.level,
                    +i.durability, +i.option1, +i.option2, +i.option3, +i.excellent, +i.setOption, +i.socketCount,
                    +i.mainAttribute, +i.evolutionType, +i.evolutionIndex, +i.receiveDate, +i.expireDate))
    {
        // Stored only when the procedure named the item's place in the storage.
        if (KsFetchRow(q))
        {
            const int guid = q.GetInt("ItemGUID");
            a.item.itemGuid = static_cast<uint8_t>(guid == -1 ? 255 : guid);
            a.item.authCode = q.GetInt("AuthCode");
            a.result = guid == -1 ? 1 : 0;
        }
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqVuziruvCaseAddItem");
}

void CKestrinProtocol::GDReqCheckUseItemVuziruvCase(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCheckUse>(frame);
    DGCheckUse a{};
    a.p = r.p;
    a.p.h.set(kHead, 0x02, sizeof a);
    a.itemCode = r.itemCode;
    a.itemGuid = r.itemGuid;
    a.authCode = r.authCode;
    a.resultCode = 255;
    CQuery& q = Query(KS_CONN_REWARD_STORAGE);
    if (q.ExecQuery("EXEC Zolt_VuziruvCase_CheckUseItem %d, %d, %d", +r.itemCode, +r.itemGuid, +r.authCode) &&
        KsFetchRow(q))
    {
        const int result = q.GetInt("ResultCode");
        a.resultCode = static_cast<uint8_t>(result == -1 ? 255 : result);
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqCheckUseItemVuziruvCase");
}
