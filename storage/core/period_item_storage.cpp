// Time-limited items (items and item buffs that expire at a date) and the durability of lucky
// items, per character.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/feature_storage.h"
#include "storage/core/item_serial.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/period_item_messages.h"

#include <memory>
#include <optional>

using namespace KsPeriodItemMsg;

namespace
{
// A record without a serial of its own (a buff) that was stored already: the serial it was given then, so that a
// link that sends it again stores it once. Its key is what the world server sent: character, kind, item code and
// the two dates of its use.
std::optional<uint64_t> StoredSerialOf(CQuery& q, const GDInsert& r, const std::string& name)
{
    std::optional<uint64_t> serial;
    if (q.ExecQuery("SELECT Serial FROM T_PeriodItemInfo WHERE Name='%s' AND ItemType=%d AND ItemCode=%d AND "
                    "BuyDate=%I64d AND ExpireDate=%I64d",
                    name, +r.itemType, +r.itemCode, +r.buyDate, +r.expireDate) &&
        KsFetchRow(q))
        serial = static_cast<uint64_t>(q.GetInt64("Serial"));
    q.Close();
    return serial;
}
}

void CKestrinProtocol::DGAnsPeriodItemExInsert(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDInsert>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(KS_CONN_PERIOD);
    uint64_t serial = r.serial;
    if (serial == 0)
    {
        const std::optional<uint64_t> stored = StoredSerialOf(q, r, name);
        serial = stored ? *stored : serials_.MakeSerial();
    }

    const bool ran = q.ExecQuery("EXEC Zolt_PeriodItemInsertEx %d, '%s', %d, %d, %d, %d, %d, %I64d, %d, %I64d, %I64d",
                                 +r.guid, name, +r.itemType, +r.itemCode, +r.effectCategory, +r.effectType1,
                                 +r.effectType2, static_cast<int64_t>(serial), +r.duration, +r.buyDate,
                                 +r.expireDate) == 1;
    DGInsert a{};
    a.h.set(kHead, kSubInsert, sizeof a);
    a.guid = r.guid;
    a.index = r.index;
    a.result = static_cast<uint8_t>(KsFirstColumn(q, ran, 1));
    q.Close();
    a.itemType = r.itemType;
    a.itemCode = r.itemCode;
    a.effectCategory = r.effectCategory;
    a.effectType1 = r.effectType1;
    a.effectType2 = r.effectType2;
    a.serial = serial;
    a.duration = r.duration;
    a.buyDate = r.buyDate;
    a.expireDate = r.expireDate;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::DGAnsPeriodItemExInsert");
}

void CKestrinProtocol::DGAnsPeriodItemExDelete(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDelete>(frame);
    CQuery& q = Query(KS_CONN_PERIOD);
    const int ran = q.ExecQuery("EXEC Zolt_PeriodItemDeleteEx %d, '%s', %d, %d, %I64d", +r.guid, KsName(r.name),
                                +r.itemType, +r.itemCode, static_cast<int64_t>(r.serial));
    q.Close();
    DGDelete a{};
    a.h.set(kHead, kSubDelete, sizeof a);
    a.guid = r.guid;
    a.index = r.index;
    a.result = ran ? 0 : 1;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::DGAnsPeriodItemExDelete");
}

void CKestrinProtocol::DGAnsPeriodItemExSelect(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDList>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(KS_CONN_PERIOD);

    auto expired = std::make_unique<DGExpiredList>();
    std::memset(expired.get(), 0, sizeof(DGExpiredList));
    expired->h.set(kHead, kSubList, sizeof(DGExpiredList));
    expired->index = r.index;
    if (q.ExecQuery("EXEC Zolt_PeriodItemExpiredItemSelectEx %d, '%s'", +r.guid, name))
    {
        while (expired->count < kExpiredMax && KsFetchRow(q))
        {
            expired->itemCode[expired->count] = static_cast<uint16_t>(q.GetInt("ItemCode"));
            expired->serial[expired->count] = static_cast<uint64_t>(q.GetInt64("Serial"));
            ++expired->count;
        }
    }
    q.Close();
    KsSendRecord(peers_, slot, *expired, "CKestrinProtocol::DGAnsPeriodItemExSelect");

    uint8_t sent = 0;
    // A list that cannot be read ends marked as failed: the world server must not take it as a character who has
    // no time-limited items, and expire the ones he carries.
    const bool read = q.ExecQuery("EXEC Zolt_PeriodItemSelectEx %d, '%s'", +r.guid, name) != 0;
    if (read)
    {
        while (KsFetchRow(q))
        {
            DGListEntry e{};
            e.h.set(kHead, kSubListEntry, sizeof e);
            e.guid = r.guid;
            e.index = r.index;
            e.usedInfo = static_cast<uint8_t>(q.GetInt("UsedInfo"));
            e.itemType = static_cast<uint8_t>(q.GetInt("ItemType"));
            e.serial = q.GetInt64("Serial");
            e.buyDate = q.GetInt64("BuyDate");
            e.expireDate = q.GetInt64("ExpireDate");
            e.itemCode = static_cast<uint16_t>(q.GetInt("ItemCode"));
            e.effectCategory = static_cast<uint8_t>(q.GetInt("EffectCategory"));
            e.effectType1 = static_cast<uint8_t>(q.GetInt("EffectType1"));
            e.effectType2 = static_cast<uint8_t>(q.GetInt("EffectType2"));
            KsSendRecord(peers_, slot, e, "CKestrinProtocol::DGAnsPeriodItemExSelect");
            ++sent;
        }
    }
    q.Close();

    DGListEnd end{};
    end.h.set(kHead, kSubListEnd, sizeof end);
    end.index = r.index;
    end.count = sent;
    end.guid = r.guid;
    end.failed = read ? 0 : 1;
    if (!read)
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::DGAnsPeriodItemExSelect] the period items of [%s] could not be "
                                  "read: the list is answered as failed",
                         name.c_str());
    KsSendRecord(peers_, slot, end, "CKestrinProtocol::DGAnsPeriodItemExSelect");
}

void CKestrinProtocol::GDReqLuckyItemSelect(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLuckySelect>(frame);
    LuckyEntry entries[kLuckyMax] = {};
    int count = 0;
    CQuery& q = Query(KS_CONN_LUCKY_ITEM);
    const bool ran = q.ExecQuery("EXEC Zolt_LuckyItemSelect '%s'", KsName(r.name)) != 0;
    if (ran)
    {
        while (count < kLuckyMax && KsFetchRow(q))
        {
            LuckyEntry& e = entries[count++];
            e.itemCode = static_cast<uint16_t>(q.GetInt("ItemCode"));
            e.serial = q.GetInt64("ItemSerial");
            e.durability = static_cast<uint16_t>(q.GetInt("DurabilitySmall"));
        }
    }
    q.Close();
    // A list that cannot be read is no character without lucky items: the world server would store the pieces'
    // counters as they came out of the bag.
    if (!ran)
        return KsSendLoadFailed(peers_, slot, kLuckyListHead, r.index, KsName(r.name), "lucky items",
                                "CKestrinProtocol::GDReqLuckyItemSelect");

    DGLuckyListHead head{};
    const auto total = static_cast<uint16_t>(sizeof head + count * sizeof(LuckyEntry));
    head.h.set(kLuckyListHead, total);
    head.index = r.index;
    head.count = static_cast<uint8_t>(count);
    PacketWriter w;
    w.Put(head).PutBytes(entries, static_cast<size_t>(count) * sizeof(LuckyEntry));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqLuckyItemSelect");
}

void CKestrinProtocol::GDReqLuckyItemInsertMany(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDLuckyInsertManyHead>(frame);
    if (!KsListFits("CKestrinProtocol::GDReqLuckyItemInsertMany", kHead, size, sizeof head, head.count,
                    sizeof(LuckyEntry), slot))
        return;
    const std::string name = KsName(head.name);
    CQuery& q = Query(KS_CONN_LUCKY_ITEM);
    // The items of one request are stored together or not at all.
    KsStoreEach(q, head.count, true, [&](int i) {
        const auto e = KsRequest<LuckyEntry>(frame + sizeof head + static_cast<size_t>(i) * sizeof(LuckyEntry));
        return q.ExecQuery("EXEC Zolt_LuckyItemInsert %d, '%s', %d, %I64d, %d", +head.guid, name, +e.itemCode,
                           +e.serial, +e.durability);
    });
}
