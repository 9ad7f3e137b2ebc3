#include "world/data/social/guild_union.h"

#include "common/log.h"
#include "world/base/link_text.h"

#include <algorithm>
#include <cstring>

TUnion UnionManager;

namespace
{
constexpr int kMaxUnionGuilds = 100;

// Holds a lock and the in-use count that goes with it.
class Held
{
public:
    Held(CriticalSection& lock, std::atomic<int32_t>& inUse) : lock_(lock), inUse_(inUse)
    {
        lock_.Lock();
        ++inUse_;
    }
    ~Held()
    {
        --inUse_;
        lock_.Unlock();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    CriticalSection& lock_;
    std::atomic<int32_t>& inUse_;
};

bool Listed(const std::vector<int32_t>& list, int32_t number)
{
    return std::find(list.begin(), list.end(), number) != list.end();
}
} // namespace

int TUnionInfo::SetUnionMaster(int32_t masterNumber, const char* name)
{
    Held held(Lock, InUse);
    MasterGuildNumber = masterNumber;
    PutText(UnionName, name);
    return 1;
}

TUnionInfo* TUnion::SearchUnion(int32_t masterNumber)
{
    Held held(lock_, inUse_);
    const auto it = unions_.find(masterNumber);
    return it != unions_.end() ? it->second.get() : nullptr;
}

int TUnion::AddUnion(int32_t masterNumber, const char* name)
{
    Held held(lock_, inUse_);
    if (TUnionInfo* known = SearchUnion(masterNumber))
    {
        known->SetUnionMaster(masterNumber, name);
        return 0;
    }
    auto record = std::make_unique<TUnionInfo>();
    record->SetUnionMaster(masterNumber, name);
    gLog.LogAdd("[Union System] Add Union (%d) (%s)", masterNumber, record->UnionName);
    unions_[masterNumber] = std::move(record);
    return 1;
}

int TUnion::DelUnion(int32_t masterNumber)
{
    Held held(lock_, inUse_);
    const auto it = unions_.find(masterNumber);
    if (it == unions_.end())
        return -1;
    {
        Held record(it->second->Lock, it->second->InUse);
        it->second->MemberList.clear();
        it->second->RivalList.clear();
    }
    unions_.erase(it);
    return 1;
}

int TUnion::SetUnionMembers(int32_t masterNumber, int count, const int32_t* list)
{
    Held held(lock_, inUse_);
    TUnionInfo* record = SearchUnion(masterNumber);
    if (record == nullptr)
        return -1;
    Held guard(record->Lock, record->InUse);
    record->MemberList.assign(list, list + std::max(count, 0));
    return 1;
}

int TUnion::SetUnionRivals(int32_t masterNumber, int count, const int32_t* list)
{
    Held held(lock_, inUse_);
    TUnionInfo* record = SearchUnion(masterNumber);
    if (record == nullptr)
        return -1;
    Held guard(record->Lock, record->InUse);
    record->RivalList.assign(list, list + std::max(count, 0));
    return 1;
}

int TUnion::GetGuildRelation(int32_t masterNumber, int32_t guildNumber)
{
    Held held(lock_, inUse_);
    TUnionInfo* record = SearchUnion(masterNumber);
    if (record == nullptr)
        return 0;
    Held guard(record->Lock, record->InUse);
    if (Listed(record->MemberList, guildNumber))
        return 1;
    return Listed(record->RivalList, guildNumber) ? 2 : 0;
}

int TUnion::GetGuildUnionMemberList(int32_t masterNumber, int& count, int32_t* list)
{
    Held held(lock_, inUse_);
    TUnionInfo* record = SearchUnion(masterNumber);
    if (record == nullptr)
        return -1;
    for (int32_t number : record->MemberList)
    {
        if (count >= kMaxUnionGuilds)
            break;
        list[count++] = number;
    }
    return count >= 1 && count < kMaxUnionGuilds ? 1 : -1;
}

bool TUnion::GetUnionName(int32_t masterNumber, char (&name)[8])
{
    Held held(lock_, inUse_);
    const TUnionInfo* record = SearchUnion(masterNumber);
    if (record == nullptr)
        return false;
    std::memcpy(name, record->UnionName, sizeof(name));
    return true;
}

int TUnion::DelAllUnion()
{
    Held held(lock_, inUse_);
    unions_.clear();
    return -1;
}
