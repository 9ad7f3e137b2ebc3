// The cash shop of an account: its three balances (QuellC, QuellP, DuziriPoint), its box of bought and
// gifted items, and the remaining time of its periodic items. A balance stays within 0 and 2147483647.
#include "common/log.h"
#include "storage/core/cash_shop_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace KsCashShopMsg;

namespace
{
constexpr int kConnection = 12;
constexpr int kPointConnection = 25;
constexpr int64_t kBalanceMax = std::numeric_limits<int32_t>::max();

int32_t Bounded(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kBalanceMax));
}

// The account's balances row; false when the statement failed or no row came.
bool ReadBalances(CQuery& q, const std::string& account, Balances& b)
{
    const bool found = q.ExecQuery("SELECT * FROM T_InGameShop_Point WHERE AccountID='%s'", account) && KsFetchRow(q);
    if (found)
        b = {q.GetInt("QuellC"), q.GetInt("QuellP"), q.GetInt("DuziriPoint")};
    q.Close();
    return found;
}

// The number of the account's stored items of a box; -1 when the count failed.
int CountItems(CQuery& q, const std::string& account, int inventoryType)
{
    const int ran = q.ExecQuery("SELECT count(*) FROM CashShopInventory WHERE AccountID='%s' AND InventoryType=%d",
                                account, inventoryType);
    const int count = KsFirstColumn(q, ran == 1, -1);
    q.Close();
    return count;
}

StoredItem ReadItem(const CQuery& q)
{
    StoredItem e{};
    e.baseItemCode = q.GetInt("BaseItemCode");
    e.mainItemCode = q.GetInt("MainItemCode");
    e.packageMainIndex = q.GetInt("PackageMainIndex");
    e.productBaseIndex = q.GetInt("ProductBaseIndex");
    e.productMainIndex = q.GetInt("ProductMainIndex");
    const int coin = q.FindCol("CoinValue");
    const char* value = coin >= 0 ? q.ColValue(coin) : nullptr;
    e.coinValue = value ? std::strtod(value, nullptr) : -1.0;
    e.productType = static_cast<uint8_t>(q.GetInt("ProductType"));
    q.GetStr("GiftName", e.giftName, sizeof e.giftName);
    char text[sizeof e.giftText + 1] = {};
    q.GetStr("GiftText", text, sizeof text);
    std::copy_n(text, sizeof e.giftText, e.giftText);
    return e;
}

// The C2 answer's head with the object index and account of a C1 request.
C2Account C2Answer(const C1Account& r, uint8_t sub, uint16_t size)
{
    C2Account a{};
    a.h.set(kHead, sub, size);
    a.index = r.index;
    std::copy_n(r.account, sizeof r.account, a.account);
    return a;
}

// The account a point change or an item store is for: the second field unless it is empty.
std::string ChosenAccount(const char (&first)[11], const char (&second)[11])
{
    return second[0] != '\0' ? KsName(second) : KsName(first);
}
}

void CKestrinProtocol::ReqInGameShopPoint(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C1Account>(frame);
    const std::string account = KsName(r.account);
    DGPointOld a{};
    a.h.set(kPointHead, sizeof a);
    a.index = r.index;
    std::copy_n(r.account, sizeof r.account, a.account);
    CQuery& q = Query(kPointConnection);
    if (q.ExecQuery("SELECT QuellP, QuellC, DuziriPoint FROM T_InGameShop_Point WHERE AccountID = '%s'", account) &&
        KsFetchRow(q))
    {
        a.quellP = static_cast<float>(q.GetInt("QuellP"));
        a.quellC = static_cast<float>(q.GetInt("QuellC"));
        a.duziriPoint = static_cast<float>(q.GetInt("DuziriPoint"));
        q.Close();
    }
    else
    {
        q.Close();
        q.ExecQuery("INSERT INTO T_InGameShop_Point VALUES ('%s', 0.00, 0.00, 0.00)", account);
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::ReqInGameShopPoint");
}

void CKestrinProtocol::GDCashShopPointReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C1Account>(frame);
    const std::string account = KsName(r.account);
    DGPoint a{};
    a.a = r;
    CQuery& q = Query(kConnection);
    if (!ReadBalances(q, account, a.b))
    {
        a.b = {};
        const int ran = q.ExecQuery(
            "INSERT INTO T_InGameShop_Point (AccountID,QuellC,QuellP,DuziriPoint) VALUES ('%s',0,0,0)", account);
        q.Close();
        a.result = ran ? 0 : 1;
    }
    a.a.h.set(kHead, 0x00, sizeof a);
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCashShopPointReq");
}

void CKestrinProtocol::GDCashShopItemBuyReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C1Account>(frame);
    const std::string account = KsName(r.account);
    DGBuy a{};
    a.a = r;
    a.a.h.set(kHead, 0x01, sizeof a);
    std::memcpy(a.purchase, frame + 20, kPurchaseSize);
    CQuery& q = Query(kConnection);
    a.itemCount = 0;
    if (!ReadBalances(q, account, a.b))
        a.result = 1;
    else if ((a.itemCount = CountItems(q, account, kOwnBox)) < 0)
        a.result = 1;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCashShopItemBuyReq");
}

void CKestrinProtocol::GDCashShopItemGiftReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C2Account>(frame);
    DGGift a{};
    a.a = r;
    a.a.h.set(kHead, 0x02, sizeof a);
    std::memcpy(a.gift, frame + 20, sizeof a.gift);
    const std::string receiver = KsTextAt(frame, kGiftRequestSize, 45);
    CQuery& q = Query(kConnection);
    q.BindText(1, receiver);
    const bool found = q.ExecQuery("SELECT AccountID FROM Character WHERE Name=?") && KsFetchRow(q);
    char receiverAccount[11] = {};
    if (found)
        q.GetStr("AccountID", receiverAccount, sizeof receiverAccount);
    q.Close();
    if (!found)
        a.result = 1;
    else
    {
        std::copy_n(receiverAccount, sizeof receiverAccount, a.receiverAccount);
        if (!ReadBalances(q, KsName(r.account), a.b))
            a.result = 1;
        else if ((a.giftCount = CountItems(q, KsName(receiverAccount), kGiftBox)) < 0)
            a.result = 1;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCashShopItemGiftReq");
}

void CKestrinProtocol::GDCashShopItemListReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C1Account>(frame);
    DGList a{};
    a.a = C2Answer(r, 0x03, sizeof a);
    a.page = KsReadAt<int32_t>(frame, 20);
    a.inventoryType = frame[24];
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("SELECT * FROM CashShopInventory WHERE AccountID='%s' AND InventoryType=%d", KsName(r.account),
                     +a.inventoryType))
        a.result = 1;
    else
        // Every row is counted; the rows of the asked page (nine a page, from 1) fill the entries.
        for (int position = 0; KsFetchRow(q); ++position)
        {
            ++a.rows;
            if (position / kPageEntries + 1 == a.page && a.entries < kPageEntries)
                a.items[a.entries++] = ReadItem(q);
        }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCashShopItemListReq");
}

void CKestrinProtocol::GDCashShopItemUseReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C1Account>(frame);
    DGUse a{};
    a.a = C2Answer(r, 0x04, sizeof a);
    a.baseItemCode = KsReadAt<int32_t>(frame, 20);
    a.echo24 = KsReadAt<int32_t>(frame, 24);
    a.echo28 = KsReadAt<uint16_t>(frame, 28);
    a.echo30 = frame[30];
    a.result = 1;
    CQuery& q = Query(kConnection);
    // Only a row of the asking account's own box is handed out.
    if (q.ExecQuery("SELECT * FROM CashShopInventory WHERE BaseItemCode=%d AND AccountID='%s'", +a.baseItemCode,
                    KsName(r.account)) &&
        KsFetchRow(q))
    {
        const StoredItem e = ReadItem(q);
        std::memcpy(a.item, &e, sizeof a.item);
        a.result = 0;
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCashShopItemUseReq");
}

void CKestrinProtocol::GDCashShopPeriodicItemReq(int slot, const uint8_t* frame, int size)
{
    const auto r = KsRequest<C2Account>(frame);
    const int count = frame[sizeof r];
    if (!KsListFits("CKestrinProtocol::GDCashShopPeriodicItemReq", kHead, size, sizeof(DGPeriodicHead), count, 8,
                    slot))
        return;
    DGPeriodic a{};
    a.head.a = r;
    a.head.count = static_cast<uint8_t>(count);
    CQuery& q = Query(kConnection);
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* item = frame + sizeof(DGPeriodicHead) + i * 8;
        PeriodicTime& t = a.items[i];
        t.kind = item[0];
        t.serial = KsReadAt<int32_t>(item, 4);
        const bool ran = q.ExecQuery("SELECT Time FROM CashShopPeriodicItem WHERE ItemSerial=%d", +t.serial);
        const bool found = ran && KsFetchRow(q);
        t.time = found ? q.GetInt("Time") : 0;
        q.Close();
        if (!ran)
        {
            // Not a time of 0: the world server would save it over the stored one.
            gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDCashShopPeriodicItemReq] the time of item serial %d of "
                                      "[%s] could not be read: answered as unread",
                             +t.serial, KsName(r.account).c_str());
            t.unread = 1;
        }
        if (ran && !found)
        {
            q.ExecQuery("INSERT INTO CashShopPeriodicItem (ItemSerial,Time) VALUES (%d,%d)", +t.serial, 0);
            q.Close();
        }
    }
    const int answerSize = static_cast<int>(sizeof a.head) + count * static_cast<int>(sizeof(PeriodicTime));
    a.head.a.h.set(kHead, 0x05, static_cast<uint16_t>(answerSize));
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), answerSize, "CKestrinProtocol::GDCashShopPeriodicItemReq");
}

void CKestrinProtocol::GDCashShopPointRefreshReq(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<C1Account>(frame);
    DGRefresh a{};
    a.a = r;
    a.a.h.set(kHead, 0x06, sizeof a);
    std::memcpy(a.echo, frame + 20, sizeof a.echo);
    CQuery& q = Query(kConnection);
    if (!ReadBalances(q, KsName(r.account), a.b))
        a.b = {};
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCashShopPointRefreshReq");
}

void CKestrinProtocol::GDCashShopPointAdd(int, const uint8_t* frame, int)
{
    ChangeCashShopPoints(frame, 1);
}

void CKestrinProtocol::GDCashShopPointSubtract(int, const uint8_t* frame, int)
{
    ChangeCashShopPoints(frame, -1);
}

void CKestrinProtocol::ChangeCashShopPoints(const uint8_t* frame, int sign)
{
    const auto r = KsRequest<GDPointChange>(frame);
    const std::string account = ChosenAccount(r.a.account, r.otherAccount);
    CQuery& q = Query(kConnection);
    // The read and the write are one change, so two changes never count from the same old balance.
    q.RunInTransaction([&] {
        if (!q.ExecQuery("SELECT QuellC,QuellP,DuziriPoint FROM T_InGameShop_Point WHERE AccountID='%s'", account))
            return false;
        const bool found = KsFetchRow(q);
        Balances b{};
        if (found)
            b = {q.GetInt("QuellC"), q.GetInt("QuellP"), q.GetInt("DuziriPoint")};
        q.Close();
        int ran = 0;
        if (found)
            ran = q.ExecQuery("UPDATE T_InGameShop_Point SET QuellC=%d,QuellP=%d,DuziriPoint=%d WHERE AccountID='%s'",
                              Bounded(int64_t{b.quellC} + sign * int64_t{r.quellC}),
                              Bounded(int64_t{b.quellP} + sign * int64_t{r.quellP}),
                              Bounded(int64_t{b.duziriPoint} + sign * int64_t{r.duziriPoint}), account);
        else
            ran = q.ExecQuery(
                "INSERT INTO T_InGameShop_Point (AccountID,QuellC,QuellP,DuziriPoint) VALUES ('%s',%d,%d,%d)", account,
                sign > 0 ? Bounded(r.quellC) : 0, sign > 0 ? Bounded(r.quellP) : 0,
                sign > 0 ? Bounded(r.duziriPoint) : 0);
        q.Close();
        return ran == 1;
    });
}

void CKestrinProtocol::GDCashShopItemInsert(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDItemInsert>(frame);
    CQuery& q = Query(kConnection);
    // Stored as texts: a database text holds no NUL, so each field is cut at its first one.
    q.BindText(1, std::string_view(r.giftName, strnlen(r.giftName, sizeof r.giftName)));
    q.BindText(2, std::string_view(r.giftText, strnlen(r.giftText, sizeof r.giftText)));
    q.ExecQuery("INSERT INTO CashShopInventory (MainItemCode,AccountID,InventoryType,PackageMainIndex,ProductBaseIndex,"
                "ProductMainIndex,CoinValue,ProductType,GiftName,GiftText) VALUES (%d,'%s',%d,%d,%d,%d,%f,%d,?,?)",
                0, ChosenAccount(r.account, r.otherAccount), +r.inventoryType, +r.packageMainIndex, +r.productBaseIndex,
                +r.productMainIndex, +r.coinValue, +r.productType);
    q.Close();
}

void CKestrinProtocol::GDCashShopPeriodicItemSave(int slot, const uint8_t* frame, int size)
{
    const auto r = KsRequest<C2Account>(frame);
    const int count = frame[sizeof r];
    if (!KsListFits("CKestrinProtocol::GDCashShopPeriodicItemSave", kHead, size, sizeof(DGPeriodicHead), count, 8,
                    slot))
        return;
    CQuery& q = Query(kConnection);
    // The times of one save are kept together.
    q.RunInTransaction([&] {
        for (int i = 0; i < count; ++i)
        {
            const uint8_t* item = frame + sizeof(DGPeriodicHead) + i * 8;
            const int32_t serial = KsReadAt<int32_t>(item, 0);
            const int32_t time = KsReadAt<int32_t>(item, 4);
            const bool stored = KsLookUpThenWrite(
                q,
                [&] { return q.ExecQuery("SELECT ItemSerial FROM CashShopPeriodicItem WHERE ItemSerial=%d", serial); },
                [&](bool exists) {
                    return exists ? q.ExecQuery("UPDATE CashShopPeriodicItem SET Time=%d WHERE ItemSerial=%d", time,
                                                serial)
                                  : q.ExecQuery("INSERT INTO CashShopPeriodicItem (ItemSerial,Time) VALUES (%d,%d)",
                                                serial, time);
                });
            if (!stored)
                return false;
        }
        return true;
    });
}
