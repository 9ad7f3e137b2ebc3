// The jewels set into pentagram items, per character and jewel place, one row per jewel.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/pentagram_messages.h"

#include <vector>

using namespace KsPentagramMsg;

namespace
{
// Inserts or replaces one jewel of the place; the caller closes the statement.
int WriteJewel(CQuery& q, uint32_t guid, const std::string& account, const std::string& name, int place,
               const JewelRecord& j)
{
    std::vector<SqlArg> args{MakeSqlArg(guid),          MakeSqlArg(account),         MakeSqlArg(name),
                             MakeSqlArg(place),         MakeSqlArg(+j.jewelIndex),   MakeSqlArg(+j.itemType),
                             MakeSqlArg(+j.itemIndex),  MakeSqlArg(+j.mainAttribute), MakeSqlArg(+j.jewelLevel)};
    for (const auto& rank : j.ranks)
    {
        args.push_back(MakeSqlArg(+rank.option));
        args.push_back(MakeSqlArg(+rank.level));
    }
    return q.ExecArgs("EXEC Zolt_PentagramInfoUpdate %d, '%s', '%s', %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, "
                      "%d, %d, %d, %d, %d",
                      args);
}
}

void CKestrinProtocol::GDReqGetPentagramJewel(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDList>(frame);
    std::vector<JewelRecord> jewels;
    CQuery& q = Query(KS_CONN_PENTAGRAM);
    const bool ran = q.ExecQuery("EXEC Zolt_PentagramInfoSelect %d, '%s', '%s', %d", +r.guid, KsName(r.account),
                                 KsName(r.name), +r.place);
    if (ran)
    {
        static constexpr const char* kRankColumns[kRanks][2] = {{"Rank1", "Rank1Level"}, {"Rank2", "Rank2Level"},
                                                                 {"Rank3", "Rank3Level"}, {"Rank4", "Rank4Level"},
                                                                 {"Rank5", "Rank5Level"}};
        while (jewels.size() < kListMax && KsFetchRow(q))
        {
            JewelRecord& j = jewels.emplace_back();
            j.place = r.place;
            j.jewelIndex = static_cast<uint8_t>(q.GetInt("JewelIndex"));
            j.mainAttribute = static_cast<uint8_t>(q.GetInt("MainAttribute"));
            j.itemType = static_cast<uint8_t>(q.GetInt("ItemType"));
            j.itemIndex = static_cast<uint16_t>(q.GetInt("ItemIndex"));
            j.jewelLevel = static_cast<uint8_t>(q.GetInt("JewelLevel"));
            for (int k = 0; k < kRanks; ++k)
            {
                j.ranks[k].option = static_cast<uint8_t>(q.GetInt(kRankColumns[k][0]));
                j.ranks[k].level = static_cast<uint8_t>(q.GetInt(kRankColumns[k][1]));
            }
        }
    }
    q.Close();

    DGListHead a{};
    a.h.set(kListHead, static_cast<uint16_t>(sizeof a + jewels.size() * sizeof(JewelRecord)));
    a.count = static_cast<uint8_t>(jewels.size());
    if (!ran)
    {
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDReqGetPentagramJewel] the jewels of [%s] place %d could not "
                                  "be read: answered as unread",
                         KsName(r.name).c_str(), +r.place);
        a.count = kListUnread;
    }
    a.index = r.index;
    a.place = r.place;
    PacketWriter w;
    w.Put(a).PutBytes(jewels.data(), jewels.size() * sizeof(JewelRecord));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqGetPentagramJewel");
}

void CKestrinProtocol::GDReqSetPentagramJewel(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDWriteHead>(frame);
    if (!KsListFits("CKestrinProtocol::GDReqSetPentagramJewel", 0xE1, size, sizeof head, head.count,
                    sizeof(JewelRecord), slot))
        return;
    const std::string account = KsName(head.account);
    const std::string name = KsName(head.name);
    CQuery& q = Query(KS_CONN_PENTAGRAM);
    // The jewels of one write go together.
    KsStoreEach(q, head.count, false, [&](int i) {
        const auto j = KsRequest<JewelRecord>(frame + sizeof head + static_cast<size_t>(i) * sizeof(JewelRecord));
        return WriteJewel(q, head.guid, account, name, head.place, j);
    });
}

void CKestrinProtocol::GDReqInsertPentagramJewel(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDWriteOne>(frame);
    CQuery& q = Query(KS_CONN_PENTAGRAM);
    WriteJewel(q, r.guid, KsName(r.account), KsName(r.name), r.record.place, r.record);
    q.Close();
}
