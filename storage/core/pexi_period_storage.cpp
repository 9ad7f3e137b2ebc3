// The companions' small records of a character: whether it opened the sub-equipment slot, when its
// time-limited companion items expire, and the option conditions of the two companions in use.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/pexi_period_messages.h"

using namespace KsPexiMsg;

namespace
{
constexpr int kConnection = 4;

// The first column of the procedure's row: -1 when NULL, 2 without a row, 0 when the statement failed.
int ProcedureResult(CQuery& q, bool ran)
{
    const int result = ran ? KsFirstColumn(q, true, 2) : 0;
    q.Close();
    return result;
}
}

uint8_t CKestrinProtocol::PexiInvenSubEquipOpen(const char* account, const char* name)
{
    CQuery& q = Query(kConnection);
    const int ran = q.ExecQuery("EXEC YX_UpdatePexiInventorySubEquip '%s', '%s'", account, name);
    q.Close();
    if (ran)
        return 0;
    gLog.LogAdd("error-L3 : [PexiSystem] PexiInvenSubEquipOpen #1 [%s][%s] %s %d", account, name, __FILE__, __LINE__);
    return 1;
}

void CKestrinProtocol::GDReqPexiPeriodInfoSelect(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    DGPeriods a{};
    CQuery& q = Query(kConnection);
    if (q.ExecQuery("EXEC YX_PexiPeriodSelect '%s'", KsName(r.name)))
    {
        a.head.result = 1;
        while (a.head.count < kPeriodsMax && KsFetchRow(q))
        {
            PeriodRecord& rec = a.records[a.head.count++];
            rec.itemCode = static_cast<uint16_t>(q.GetInt("ItemType"));
            rec.serial = static_cast<uint32_t>(q.GetInt64("Serial"));
            rec.expiry = static_cast<int32_t>(q.GetInt64("ExpireDateConvert"));
        }
    }
    q.Close();
    const int size = static_cast<int>(sizeof a.head + a.head.count * sizeof(PeriodRecord));
    a.head.h.set(kHead, 0x20, static_cast<uint16_t>(size));
    a.head.index = static_cast<int16_t>(r.index);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), size, "CKestrinProtocol::GDReqPexiPeriodInfoSelect");
}

void CKestrinProtocol::GDReqPexiPeriodInfoInsert(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDPeriodInsert>(frame);
    const std::string name = KsName(r.name);
    const uint32_t serial = static_cast<uint32_t>(r.serial);
    const uint32_t first = static_cast<uint32_t>(r.firstTime);
    const uint32_t second = static_cast<uint32_t>(r.secondTime);
    CQuery& q = Query(kConnection);
    const bool ran = q.ExecQuery("EXEC YX_PexiPeriodInsert '%s', %d, %u, %d, %u", name, +r.itemCode, serial,
                                 +r.firstTime, second) == 1;
    if (!ran)
        gLog.LogAdd("error-L3 : [PexiSystem] InsertPexiPeriodInfo #1 [%s] %s %d", name.c_str(), __FILE__, __LINE__);
    const int result = ProcedureResult(q, ran);
    if (result != 0)
        gLog.LogAdd("[PexiSystem][Error][Insert][Result:%d] [%s] %d %u %u %u", result, name.c_str(), +r.itemCode,
                    serial, first, second);
}

int CKestrinProtocol::UpdatePexiPeriodInfo(const char* name, uint16_t itemCode, uint32_t serial, int8_t state)
{
    CQuery& q = Query(kConnection);
    const bool ran =
        q.ExecQuery("EXEC YX_PexiPeriodUpdate '%s', %d, %u, %d", name, +itemCode, serial, +state) == 1;
    if (!ran)
        gLog.LogAdd("error-L3 : [PexiSystem] UpdatePexiPeriodInfo #1 [%s] %s %d", name, __FILE__, __LINE__);
    return ProcedureResult(q, ran);
}

void CKestrinProtocol::GDReqPexiConditonInfoLoad(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    const std::string name = KsName(r.name);
    DGConditions a{};
    a.h.set(kHead, 0x24, sizeof a);
    a.index = static_cast<int16_t>(r.index);
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_PexiConditionInfoGetLoad '%s'", name))
    {
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDReqPexiConditonInfoLoad] the companion conditions of [%s] "
                                  "could not be read: answered as unread",
                         name.c_str());
        for (int i = 0; i < kConditions; ++i)
            a.entries[i] = Condition{kConditionUnread, static_cast<uint8_t>(i), 0};
    }
    else
        while (KsFetchRow(q))
        {
            const int slotIndex = q.GetInt("SlotIndex");
            if (slotIndex < 0 || slotIndex >= kConditions)
                continue;
            Condition& c = a.entries[slotIndex];
            c.type = static_cast<uint8_t>(q.GetInt("ConditionType"));
            c.slotIndex = static_cast<uint8_t>(slotIndex);
            c.value = static_cast<uint16_t>(q.GetInt("Value"));
        }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqPexiConditonInfoLoad");
    gLog.LogAdd("[GDReqPexiPeriodInfoSelect][%s] ", name.c_str());
}
