#include "world/protocol/npc_talk_count.h"

#include "common/log.h"

#include <algorithm>

namespace
{
NpcTalkRefCount gRoamingNpcs[2];

NpcTalkRefCount& Named(int slot, const char* name)
{
    NpcTalkRefCount& record = gRoamingNpcs[slot];
    if (record.Name.empty())
        record.Name = name;
    return record;
}
} // namespace

NpcTalkRefCount* NpcTalkRefCountOf(int npcClass)
{
    if (npcClass == 229)
        return &Named(0, "Marlon");
    if (npcClass == 568)
        return &Named(1, "Wandering Merchant");
    return nullptr;
}

void IncNpcTalkRefCount(NpcTalkRefCount& record)
{
    CsLock guard(record.Lock);
    ++record.Count;
}

void DecNpcTalkRefCount(NpcTalkRefCount& record)
{
    CsLock guard(record.Lock);
    record.Count = std::max(record.Count - 1, 0);
    gLog.LogAdd("%s RefCount Dec= %d", record.Name.c_str(), record.Count);
}
