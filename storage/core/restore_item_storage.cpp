// The items a character sold and may buy back: five records of 46 bytes kept as one binary value with
// the character, saved with it and loaded when it enters the game. Positions the stored value does not
// cover answer as cleared records (an empty item), never as items of code 0.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/restore_item_messages.h"

using namespace KsRestoreItemMsg;

namespace
{
void ClearList(uint8_t* list)
{
    std::memset(list, 0, kListSize);
    for (int i = 0; i < kRecords; ++i)
        std::memset(list + i * kRecordSize + kRecordItemAt, 0xFF, kItemSize);
}
}

void CKestrinProtocol::GDReqLoadRestoreItemList(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLoad>(frame);
    const std::string account = KsName(r.p.account);
    const std::string name = KsName(r.p.name);
    DGLoad a{};
    a.h.set(kHead, kSubAnswer, sizeof a);
    a.index = r.p.index;
    a.dbVersion = 255;
    ClearList(a.list);
    CQuery& q = Query(KS_CONN_RESTORE_ITEM);
    uint8_t stored[kListSize];
    ClearList(stored);
    const int length = q.ReadBlobDirect("EXEC YX_GetLoadRestoreInventory '%s', '%s'", stored, kListSize, account, name);
    int line = 0;
    if (length < 0)
    {
        a.result = 1;
        line = __LINE__;
    }
    else
    {
        std::memcpy(a.list, stored, kListSize);
        q.Close();
        const bool ran =
            q.ExecQuery("SELECT DbVersion FROM T_RestoreItem_Inventory WHERE AccountID='%s' AND [Name]='%s'", account,
                        name) == 1;
        if (!ran)
        {
            a.result = 4;
            line = __LINE__;
        }
        else if (!KsFetchRow(q))
        {
            a.result = 5;
            line = __LINE__;
        }
        else
        {
            const int version = q.GetInt("DbVersion");
            a.dbVersion = static_cast<uint8_t>(version == -1 ? 255 : version);
        }
        q.Close();
    }
    if (a.result != 0)
        gLog.LogAdd("error-L3 : [RestoreItem] - SelectRestoreItem #%d [%s][%s] %s %d", a.result, account.c_str(),
                    name.c_str(), "restore_item_storage.cpp", line);
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLoadRestoreItemList");
}

void CKestrinProtocol::GDReqSaveRestoreItemList(int, const uint8_t* frame, int)
{
    const auto& r = *reinterpret_cast<const GDSave*>(frame);
    const std::string account = KsName(r.p.account);
    const std::string name = KsName(r.p.name);
    CQuery& q = Query(KS_CONN_RESTORE_ITEM);
    // The procedure keeps the row and its version; the list goes as its binary value, in one change.
    q.RunInTransaction([&] {
        const int ran = q.ExecQuery("EXEC YX_SetSaveRestoreInventory '%s', '%s', %d", account, name, kListVersion);
        q.Close();
        return ran && q.WriteBlob("UPDATE T_RestoreItem_Inventory SET Inventory=? WHERE AccountID='%s' AND [Name]='%s'",
                                  r.list, kListSize, account, name);
    });
}
