// The account's warehouse, the counters of two game-master commands and the daily statements.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"
#include "storage/core/ks_settings.h"
#include "storage/core/warehouse_messages.h"

#include <cstring>
#include <memory>

using namespace KsWarehouseMsg;

namespace
{
bool Fetched(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}
}

void CKestrinProtocol::DGGetWarehouseList(int slot, const uint8_t* frame, int)
{
    GDWarehouseList req;
    std::memcpy(&req, frame, sizeof req);
    std::string account = KsText(req.account);
    CQuery& q = Query(KS_CONN_WAREHOUSE);

    const auto failed = [&] {
        q.Close();
        KsSendLoadFailed(peers_, slot, kWarehouseList, req.index, account, "warehouse",
                         "CKestrinProtocol::DGGetWarehouseList");
    };
    // A read that fails is never answered as an empty warehouse: the world server would store that over the items.
    if (!q.ExecQuery("SELECT Money, pw FROM warehouse WHERE AccountID='%s'", account))
        return failed();
    bool row = Fetched(q.Fetch());
    if (!row)
    {
        // The first request of an account makes its warehouse and is answered as missing.
        q.Close();
        if (!q.ExecQuery("INSERT INTO warehouse (AccountID, Money, EndUseDate) VALUES ('%s',0, getdate())", account))
            return failed();
        q.Close();
        DGNoWarehouse none{};
        none.h.set(kNoWarehouse, sizeof none);
        KsPutText(none.account, account);
        none.index = req.index;
        peers_.Send(slot, reinterpret_cast<const uint8_t*>(&none), sizeof none, "CKestrinProtocol::DGGetWarehouseList");
        return;
    }
    auto answer = std::make_unique<DGWarehouseList>();
    std::memset(answer.get(), 0, sizeof(DGWarehouseList));
    DGWarehouseList& a = *answer;
    a.h.set(kWarehouseList, sizeof(DGWarehouseList));
    KsPutText(a.account, account);
    a.index = req.index;
    a.money = q.GetInt("Money");
    a.password = static_cast<uint16_t>(q.GetInt("pw"));
    q.Close();
    std::memset(a.items, 0xFF, sizeof a.items);
    if (q.ReadBlobDirect("SELECT Items FROM warehouse WHERE AccountID='%s'", a.items, kItemsSize, account) < 0)
        return failed();
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), sizeof(DGWarehouseList),
                "CKestrinProtocol::DGGetWarehouseList");
}

void CKestrinProtocol::SetWarehouseList(int, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<DGWarehouseList>(frame, sizeof(DGWarehouseList));
    std::string account = KsText(r.account);
    int32_t money = r.money;
    uint16_t password = r.password;
    CQuery& q = Query(KS_CONN_WAREHOUSE);
    // Money and items go together: a half-written warehouse would make or lose items.
    q.RunInTransaction([&] {
        int ok = q.ExecQuery("UPDATE warehouse SET Money=%d, pw=%d WHERE AccountID='%s'", money, password, account);
        q.Close();
        return ok && q.WriteBlob("UPDATE warehouse SET Items=? WHERE AccountID='%s'", r.items, kItemsSize, account);
    });
}

void CKestrinProtocol::SetWarehouseMoney(int, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDWarehouseMoney>(frame, sizeof(GDWarehouseMoney));
    CQuery& q = Query(KS_CONN_WAREHOUSE);
    q.ExecQuery("UPDATE warehouse SET Money=%d WHERE AccountID='%s'", +r.money, KsText(r.account));
    q.Close();
}

int CKestrinProtocol::CountCommand(int slot, const uint8_t* frame, int step, const char* select, const char* update,
                                   const char* insert, const char* caller)
{
    KsGiftMsg::GDCommandCount req;
    std::memcpy(&req, frame, sizeof req);
    std::string text = KsText(req.text);
    CQuery& q = Query(step);
    int count = 0;
    if (q.ExecQuery(select, text) && Fetched(q.Fetch()))
    {
        int used = q.GetInt("UseCount");
        if (used < 0)
            used = 255;
        // The answer is a byte: it stops at 255 instead of wrapping to 0.
        count = used >= 255 ? 255 : used + 1;
        q.Close();
        q.ExecQuery(update, text);
        q.Close();
    }
    else
    {
        q.Close();
        count = q.ExecQuery(insert, text) ? 1 : 0;
        q.Close();
    }
    KsGiftMsg::DGCommandCount answer{};
    answer.h.set(KsGiftMsg::kHead, req.h.subcode, sizeof answer);
    answer.index = req.index;
    answer.count = static_cast<uint8_t>(count);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, caller);
    return count;
}

void CKestrinProtocol::GDCommandGiftRecv(int slot, const uint8_t* frame, int)
{
    CountCommand(slot, frame, KS_CONN_GIFT_COUNT, "SELECT * FROM GiftSystem WHERE AccountID='%s'",
                 "UPDATE GiftSystem SET UseCount=UseCount+1 WHERE AccountID='%s'",
                 "INSERT INTO GiftSystem (AccountID,UseCount) VALUES ('%s',1)", "CKestrinProtocol::GDCommandGiftRecv");
}

void CKestrinProtocol::GDCommandEvoRecv(int slot, const uint8_t* frame, int)
{
    CountCommand(slot, frame, KS_CONN_CLASS_CHANGE, "SELECT UseCount FROM ChangeClass WHERE Name='%s'",
                 "UPDATE ChangeClass SET UseCount=UseCount+1 WHERE Name='%s'",
                 "INSERT INTO ChangeClass (Name,UseCount) VALUES ('%s',1)", "CKestrinProtocol::GDCommandEvoRecv");
}

void CKestrinProtocol::RunAutoQuery(int, const uint8_t* frame, int)
{
    KsGiftMsg::GDAutoQuery req;
    std::memcpy(&req, frame, sizeof req);
    CQuery& daily = Query(KS_CONN_AUTO_QUERY);
    switch (req.number)
    {
    case 0:
        daily.ExecQuery("EXEC YX_AutoQueryManager");
        daily.Close();
        break;
    case 1:
        daily.ExecQuery("UPDATE Character SET %s=0", tables_.ResetCol);
        daily.Close();
        break;
    case 2:
        daily.ExecQuery("UPDATE GiftSystem SET UseCount=0");
        daily.Close();
        break;
    case 3:
        daily.ExecQuery("UPDATE Character SET QuestIndex=0,QuestState=0,QuestVar=0,QuestStat=0");
        daily.Close();
        break;
    case 4:
    {
        CQuery& events = Query(KS_CONN_EVENT_TABLES);
        events.ExecQuery("UPDATE T_SantaEvent SET VisitCount=0");
        events.Close();
        break;
    }
    default:
        break;
    }
}
