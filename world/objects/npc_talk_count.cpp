#include "world/objects/npc_talk_count.h"

#include "common/log.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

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

// The user's hold of the record, or the end of its holders.
std::vector<NpcTalkHold>::iterator HoldOf(NpcTalkRefCount& record, int userIndex)
{
    return std::find_if(record.Holders.begin(), record.Holders.end(),
                        [&](const NpcTalkHold& hold) { return hold.User == userIndex; });
}

// The talk's window is still the user's open interface (a talk whose window has not opened yet goes on).
bool TalkWindowOpen(const NpcTalkHold& hold)
{
    if (hold.Window < 0)
        return true;
    if (!gObjIsUserIndex(hold.User))
        return false;
    const OBJECT_DATA& o = gObj[hold.User];
    return o.Connected == PLAYER_PLAYING && o.m_IfState.use != 0 && static_cast<int>(o.m_IfState.type) == hold.Window;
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
    record.Holders.push_back({userIndex});
    IncNpcTalkRefCount(record);
}

bool ReleaseNpcTalk(int userIndex)
{
    bool released = false;
    for (int slot = 0; slot < 2; ++slot)
    {
        NpcTalkRefCount& record = Records()[slot];
        CsLock guard(record.Lock);
        const auto held = HoldOf(record, userIndex);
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

void NoteNpcTalkWindow(int userIndex, int windowType)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        NpcTalkRefCount& record = Records()[slot];
        CsLock guard(record.Lock);
        if (const auto held = HoldOf(record, userIndex); held != record.Holders.end())
            held->Window = windowType;
    }
}

void ReleaseEndedNpcTalks(NpcTalkRefCount& record)
{
    std::vector<int32_t> ended;
    {
        CsLock guard(record.Lock);
        for (const NpcTalkHold& hold : record.Holders)
            if (!TalkWindowOpen(hold))
                ended.push_back(hold.User);
    }
    for (const int32_t user : ended)
        ReleaseNpcTalk(user);
}
