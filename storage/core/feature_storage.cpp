#include "storage/core/feature_storage.h"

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
