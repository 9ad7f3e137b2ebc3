#include "world/social/whisper_cash.h"

#include "platform/ticks.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <cstring>

CWhisperCash gWhisperCash;

namespace
{
constexpr uint32_t kEntryLifeMs = 60000;
constexpr size_t kNameLength = 10;

bool SameName(const char* a, const char* b)
{
    return std::strncmp(a, b, kNameLength) == 0;
}

// The first logged-in user of the name, as the user table is searched; -1 none.
int FindUserIndexByName(const char* name)
{
    if (gServerClosing != 0 || gObj == nullptr)
        return -1;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected > PLAYER_LOGGED && SameName(gObj[i].Name, name))
            return i;
    return -1;
}
} // namespace

int CWhisperCash::GetTargetIndex(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    const uint32_t now = GetTickCount();
    for (Entry& e : entries_)
    {
        if (e.InUse == 0 || !SameName(e.Name, name))
            continue;
        e.LastUse = now;
        if (gObjIndexInRange(e.Index) && gObj[e.Index].Connected == PLAYER_PLAYING &&
            SameName(gObj[e.Index].Name, name))
            return e.Index;
        // A stale entry would hide a user who came back in another slot until it expires: search again.
        e.InUse = 0;
        break;
    }
    const int index = FindUserIndexByName(name);
    if (index < 0)
        return -1;
    for (int tries = 0; tries < 2; ++tries)
    {
        const int slot = (cursor_ + 1 + tries) % 2;
        Entry& e = entries_[slot];
        if (e.InUse != 0)
            continue;
        e.InUse = 1;
        std::memset(e.Name, 0, sizeof(e.Name));
        std::strncpy(e.Name, name, kNameLength);
        e.Index = index;
        e.LastUse = now;
        cursor_ = slot;
        break;
    }
    return index;
}

void CWhisperCash::Remove(const char* name)
{
    if (name == nullptr)
        return;
    for (Entry& e : entries_)
        if (e.InUse != 0 && SameName(e.Name, name))
        {
            e.InUse = 0;
            return;
        }
}

void CWhisperCash::Expire()
{
    const uint32_t now = GetTickCount();
    for (Entry& e : entries_)
        if (e.InUse != 0 && now - e.LastUse > kEntryLifeMs)
            e.InUse = 0;
}

void CWhisperCash::Clear()
{
    for (Entry& e : entries_)
        e = Entry{};
    cursor_ = 0;
}
