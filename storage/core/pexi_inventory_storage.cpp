// The companion inventory of a character: 102 positions in one binary column of PetWarehouse.
#include "storage/core/feature_storage.h"
#include "storage/core/item_box_messages.h"
#include "storage/core/item_box_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <memory>

using namespace KsItemBoxMsg;

namespace
{
constexpr const char* kWriteItems = "UPDATE PetWarehouse SET Items=? WHERE Name='%s'";

constexpr ItemBoxStatements kPexiBoxStatements = {
    "SELECT * FROM PetWarehouse WHERE Name= '%s'",
    "INSERT INTO PetWarehouse (AccountID,Name,DbVersion,SubEquip) VALUES ('%s', '%s','%d','%d')",
    kWriteItems,
    "SELECT Items from PetWarehouse WHERE Name= '%s'",
    true,
};
}

void CKestrinProtocol::GDReqLoadPexiInvenItem(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLoad>(frame);
    auto a = std::make_unique<DGPexiBox>();
    std::memset(a.get(), 0, sizeof(DGPexiBox));
    a->h.set(kPexiLoadHead, sizeof(DGPexiBox));
    a->index = r.index;
    if (!LoadItemBox(Query(KS_CONN_PEXI_INVENTORY), kPexiBoxStatements, KsName(r.account), KsName(r.name), a->items,
                     kPexiBox, &a->subEquip))
    {
        KsSendLoadFailed(peers_, slot, kPexiLoadHead, r.index, KsName(r.name), "companion inventory",
                         "CKestrinProtocol::GDReqLoadPexiInvenItem");
        return;
    }
    KsSendRecord(peers_, slot, *a, "CKestrinProtocol::GDReqLoadPexiInvenItem");
}

void CKestrinProtocol::GDReqSavePexiInvenItem(int, const uint8_t* frame, int)
{
    const auto& r = *reinterpret_cast<const GDPexiSave*>(frame);
    Query(KS_CONN_PEXI_INVENTORY).WriteBlob(kWriteItems, r.items, kPexiBox, KsName(r.name));
}
