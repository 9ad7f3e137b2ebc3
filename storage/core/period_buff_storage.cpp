// The period buffs of a character: the stored ones that have not expired go back to the asking world
// server one message each; the expired ones are deleted.
#include "platform/local_time.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"
#include "storage/core/period_buff_messages.h"

#include <cstring>
#include <vector>

void CKestrinProtocol::GDReqPeriodBuffSelect(int slot, const uint8_t* frame, int)
{
    SDHP_PERIOD_BUFF_SELECT req{};
    std::memcpy(&req, frame, std::min(sizeof req, static_cast<size_t>(17)));
    char name[11] = {};
    std::memcpy(name, req.Name, 10);

    SDHP_PERIOD_BUFF_SELECT_ANSWER answer{};
    answer.h.set(0xE4, 0x03, sizeof answer);
    answer.Index = req.Index;
    std::memcpy(answer.Name, name, sizeof answer.Name);
    answer.Result = 1;

    const int64_t now = static_cast<int64_t>(platform::Now());
    std::vector<int> expired;
    CQuery& q = Query(KS_CONN_PERIOD);
    if (q.ExecQuery("EXEC Zolt_PeriodBuffSelect '%s'", name))
    {
        for (SQLRETURN r = q.Fetch(); r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; r = q.Fetch())
        {
            const int buff = q.GetInt("BuffIndex");
            // Read whole: a 32-bit expiry would run out in 2038.
            const int64_t expiry = q.GetInt64("ExpireDate");
            if (now > expiry)
            {
                expired.push_back(buff);
                continue;
            }
            answer.BuffIndex = static_cast<uint16_t>(buff);
            answer.EffectType1 = static_cast<int8_t>(q.GetInt("EffectType1"));
            answer.EffectType2 = static_cast<int8_t>(q.GetInt("EffectType2"));
            answer.ExpireDate = expiry;
            peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer,
                        "CKestrinProtocol::GDReqPeriodBuffSelect");
        }
    }
    q.Close();
    if (expired.empty())
        return;
    // After the list: the query object has one statement. The expired buffs go together.
    KsStoreEach(q, static_cast<int>(expired.size()), false, [&](int i) {
        return q.ExecQuery("EXEC Zolt_PeriodBuffDelete '%s', %d", name, expired[static_cast<size_t>(i)]);
    });
}
