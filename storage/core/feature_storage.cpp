#include "storage/core/feature_storage.h"

#include "common/load_failed_frame.h"
#include "common/log.h"
#include "storage/core/kestrin_protocol.h"

bool KsStoreEach(CQuery& q, int count, bool fetch, const std::function<int(int)>& statement)
{
    return q.RunInTransaction([&] {
        for (int i = 0; i < count; ++i)
        {
            const int ran = statement(i);
            if (ran && fetch)
                q.Fetch();
            q.Close();
            if (!ran)
                return false;
        }
        return true;
    });
}

bool KsLookUpThenWrite(CQuery& q, const std::function<int()>& lookUp, const std::function<int(bool exists)>& write)
{
    if (!lookUp())
        return false;
    const bool exists = KsFetchRow(q);
    q.Close();
    const int ran = write(exists);
    q.Close();
    return ran == 1;
}

bool KsListFits(const char* handler, uint8_t headCode, int size, int header, int count, int entrySize, int slot)
{
    const int needed = header + count * entrySize;
    if (count >= 0 && size >= needed)
        return true;
    KsRefuseShortFrame(handler, headCode, size, needed, slot, __FILE__, __LINE__);
    return false;
}

void KsSendLoadFailed(KsPeers& peers, int slot, uint8_t head, int index, const std::string& owner, const char* what,
                      const char* caller)
{
    gLog.LogAddColor(LOG_RED, "[%s] the %s of [%s] could not be read: answered as a failed load", caller, what,
                     owner.c_str());
    KsSendRecord(peers, slot, MakeLoadFailedFrame(head, static_cast<int16_t>(index)), caller);
}
