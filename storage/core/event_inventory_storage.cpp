// The event inventory of a character: 32 positions in one binary column of T_Event_Inventory. Its save
// is a dispatcher step (EventInventorySave).
#include "storage/core/feature_storage.h"
#include "storage/core/item_box_messages.h"
#include "storage/core/item_box_storage.h"
#include "storage/core/kestrin_protocol.h"

using namespace KsItemBoxMsg;

namespace
{
constexpr ItemBoxStatements kEventBoxStatements = {
    "SELECT * FROM T_Event_Inventory WHERE Name = '%s'",
    "INSERT INTO T_Event_Inventory (AccountID, Name) VALUES ('%s', '%s')",
    "UPDATE T_Event_Inventory SET Inventory=? WHERE Name = '%s'",
    "SELECT Inventory FROM T_Event_Inventory WHERE Name = '%s'",
    false,
};
}

void CKestrinProtocol::GDReqLoadEventInvenItem(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLoad>(frame);
    DGEventBox a{};
    a.h.set(kEventLoadHead, sizeof a);
    a.index = r.index;
    if (!LoadItemBox(Query(KS_CONN_EVENT_INVENTORY), kEventBoxStatements, KsName(r.account), KsName(r.name), a.items,
                     kEventBox, nullptr))
    {
        KsSendLoadFailed(peers_, slot, kEventLoadHead, r.index, KsName(r.name), "event inventory",
                         "CKestrinProtocol::GDReqLoadEventInvenItem");
        return;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLoadEventInvenItem");
}
