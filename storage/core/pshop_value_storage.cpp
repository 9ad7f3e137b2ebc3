// The prices a player set on the items of its personal shop, kept per item so that they outlast a
// log-out. The records of one save are written together.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/pshop_value_messages.h"

using namespace KsPShopValueMsg;

void CKestrinProtocol::GDReqPShopItemValue(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLoad>(frame);
    DGLoad a{};
    a.h.set(kLoadHead, sizeof a);
    a.index = r.index;
    CQuery& q = Query(KS_CONN_PSHOP);
    if (q.ExecQuery("EXEC Zolt_PShopItemValueInfoLoad '%s', '%s'", KsName(r.account), KsName(r.name)))
    {
        while (a.count < kPricesMax && KsFetchRow(q))
        {
            PriceRecord& p = a.prices[a.count++];
            p.position = q.GetInt("ItemInvenNum");
            p.serial = q.GetInt64("ItemSerial");
            p.money = q.GetInt("Money");
            p.bless = static_cast<int16_t>(q.GetInt("BlessJewelValue"));
            p.soul = static_cast<int16_t>(q.GetInt("SoulJewelValue"));
            p.chaos = static_cast<int16_t>(q.GetInt("ChaosJewelValue"));
        }
    }
    else
    {
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDReqPShopItemValue] the shop prices of [%s][%s] could not be "
                                  "read: answered as unread",
                         KsName(r.account).c_str(), KsName(r.name).c_str());
        a.count = kPricesUnread;
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqPShopItemValue");
}

void CKestrinProtocol::GDReqPShopItemValueSave(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDSaveHead>(frame);
    if (!KsListFits("CKestrinProtocol::GDReqPShopItemValueSave", kSaveHead, size, sizeof head, head.count,
                    sizeof(PriceRecord), slot))
        return;
    const std::string account = KsName(head.account);
    const std::string name = KsName(head.name);
    CQuery& q = Query(KS_CONN_PSHOP);
    KsStoreEach(q, head.count, true, [&](int i) {
        const auto p = KsRequest<PriceRecord>(frame + sizeof head + static_cast<size_t>(i) * sizeof(PriceRecord));
        return q.ExecQuery("EXEC Zolt_PShopItemValueInfoSave '%s', '%s', %d, %I64d, %d, %d, %d, %d", account, name,
                           +p.position, +p.serial, +p.money, +p.bless, +p.soul, +p.chaos);
    });
}
