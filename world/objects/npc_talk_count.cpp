#include "world/objects/npc_talk_count.h"

#include "common/log.h"

#include <algorithm>

namespace
{
NpcTalkRefCount& Record(int slot, const char* name)
{
    static NpcTalkRefCount records[2];
    NpcTalkRefCount& record = records[slot];
    record.Name = name;
    return record;
}
} // namespace

NpcTalkRefCount* NpcTalkRefCountOf(int npcClass)
{
    if (npcClass == 229)
        return &Record(0, "Marlon");
    if (npcClass == 568)
        return &Record(1, "Zyro");
    return nullptr;
}

void IncNpcTalkRefCount(NpcTalkRefCount& record)
{
    CsLock guard(record.Lock);
    ++record.Count;
    gLog.LogAdd("%s RefCount Inc = %d", record.Name, record.Count);
}

void DecNpcTalkRefCount(NpcTalkRefCount& record)
{
    CsLock guard(record.Lock);
    record.Count = std::max(record.Count - 1, 0);
    gLog.LogAdd("%s RefCount Dec= %d", record.Name, record.Count);
}

int NpcTalkRefCountValue(const NpcTalkRefCount& record)
{
    CsLock guard(record.Lock);
    return record.Count;
}
