#include "world/objects/npc_talk_count.h"

#include "common/log.h"

#include <algorithm>

namespace
{
NpcTalkRefCount* Records()
{
    static NpcTalkRefCount* const records = [] {
        static NpcTalkRefCount named[2];
        named[0].Name = "Marlon";
        named[1].Name = "Zyro";
        return named;
    }();
    return records;
}
} // namespace

NpcTalkRefCount* NpcTalkRefCountOf(int npcClass)
{
    if (npcClass == 229)
        return &Records()[0];
    if (npcClass == 568)
        return &Records()[1];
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

void HoldNpcTalk(NpcTalkRefCount& record, int userIndex)
{
    ReleaseNpcTalk(userIndex);
    CsLock guard(record.Lock);
    record.Holders.push_back(userIndex);
    IncNpcTalkRefCount(record);
}

bool ReleaseNpcTalk(int userIndex)
{
    bool released = false;
    for (int slot = 0; slot < 2; ++slot)
    {
        NpcTalkRefCount& record = Records()[slot];
        CsLock guard(record.Lock);
        const auto held = std::find(record.Holders.begin(), record.Holders.end(), userIndex);
        if (held == record.Holders.end())
            continue;
        record.Holders.erase(held);
        DecNpcTalkRefCount(record);
        released = true;
    }
    return released;
}

void ReleaseUnheldNpcTalk(NpcTalkRefCount& record)
{
    CsLock guard(record.Lock);
    if (record.Count > static_cast<int32_t>(record.Holders.size()))
        DecNpcTalkRefCount(record);
}
