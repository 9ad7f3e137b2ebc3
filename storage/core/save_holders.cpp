#include "storage/core/save_holders.h"

#include "storage/core/feature_storage.h"

#include <algorithm>

std::optional<int16_t> KsReadSaveHolder(CQuery& q, const KsSaveOwner& owner)
{
    if (!q.ExecQuery("SELECT ServerCode FROM SaveHolder WHERE IsAccount = %d AND Owner = '%s'", owner.account ? 1 : 0,
                     owner.name))
    {
        q.Close();
        return std::nullopt;
    }
    const SQLRETURN fetched = q.Fetch();
    const bool row = fetched == SQL_SUCCESS || fetched == SQL_SUCCESS_WITH_INFO;
    const int16_t holder = row ? static_cast<int16_t>(q.GetInt("ServerCode")) : int16_t{-1};
    q.Close();
    if (!row && fetched != SQL_NO_DATA)
        return std::nullopt;
    return holder;
}

bool KsSaveHolders::Connect(const char* database, const char* user, const char* password)
{
    std::lock_guard guard(queryLock_);
    return query_.Connect(database, user, password) == 1;
}

std::string KsSaveHolders::Key(const KsSaveOwner& owner)
{
    return (owner.account ? "A:" : "C:") + owner.name;
}

std::vector<size_t> KsSaveHolders::StripesOf(std::span<const std::string> keys) const
{
    std::vector<size_t> stripes;
    for (const std::string& key : keys)
        stripes.push_back(std::hash<std::string>{}(key) % kStripes);
    std::sort(stripes.begin(), stripes.end());
    stripes.erase(std::unique(stripes.begin(), stripes.end()), stripes.end());
    return stripes;
}

namespace
{
// Holds the stripes for its life.
class StripeLocks
{
public:
    template <class Stripes>
    StripeLocks(Stripes& all, const std::vector<size_t>& which)
    {
        for (size_t stripe : which)
            held_.emplace_back(all[stripe]);
    }

private:
    std::vector<std::unique_lock<std::mutex>> held_;
};
}

std::optional<int16_t> KsSaveHolders::Holder(const KsSaveOwner& owner, const std::string& key)
{
    {
        std::lock_guard guard(cacheLock_);
        if (const auto found = cache_.find(key); found != cache_.end())
            return found->second;
    }
    std::optional<int16_t> holder;
    {
        std::lock_guard guard(queryLock_);
        holder = KsReadSaveHolder(query_, owner);
    }
    if (holder)
    {
        std::lock_guard guard(cacheLock_);
        cache_.emplace(key, *holder);
    }
    return holder;
}

bool KsSaveHolders::Take(std::string_view name, std::string_view account, int16_t code)
{
    const std::array<KsSaveOwner, 2> owners{KsSaveOwner{false, std::string(name)},
                                            KsSaveOwner{true, std::string(account)}};
    const std::array<std::string, 2> keys{Key(owners[0]), Key(owners[1])};
    const StripeLocks locks(stripes_, StripesOf(keys));
    bool stored = false;
    {
        std::lock_guard guard(queryLock_);
        stored = query_.ExecQuery("EXEC SaveHolderTake '%s', '%s', %d", owners[0].name, owners[1].name, +code) == 1;
        query_.Close();
    }
    std::lock_guard guard(cacheLock_);
    for (const std::string& key : keys)
    {
        // A write that did not go through leaves the holder unknown: the next save reads it again.
        if (stored)
            cache_[key] = code;
        else
            cache_.erase(key);
    }
    return stored;
}

std::optional<KsSaveHolders::Refusal> KsSaveHolders::RunUnlessHeldElsewhere(std::span<const KsSaveOwner> owners,
                                                                           int16_t code,
                                                                           const std::function<void()>& store)
{
    std::vector<std::string> keys;
    for (const KsSaveOwner& owner : owners)
        keys.push_back(Key(owner));
    const StripeLocks locks(stripes_, StripesOf(keys));
    for (size_t i = 0; i < owners.size(); ++i)
    {
        // A holder that cannot be read refuses nothing: the save's own statements meet the same database.
        const std::optional<int16_t> holder = Holder(owners[i], keys[i]);
        if (holder && *holder >= 0 && *holder != code)
            return Refusal{owners[i], *holder};
    }
    store();
    return std::nullopt;
}

std::vector<KsSaveOwner> KsSaveHolders::CarriersOf(std::span<const uint64_t> serials)
{
    std::vector<KsSaveOwner> carriers;
    if (serials.empty())
        return carriers;
    std::string format = "SELECT DISTINCT Name FROM ItemSerialHolder WHERE Serial IN (";
    std::vector<SqlArg> args;
    for (uint64_t serial : serials)
    {
        format += args.empty() ? "%I64d" : ", %I64d";
        args.push_back(MakeSqlArg(static_cast<int64_t>(serial)));
    }
    format += ")";
    std::lock_guard guard(queryLock_);
    if (query_.ExecArgs(format.c_str(), args))
    {
        char name[11] = {};
        while (KsFetchRow(query_))
            if (query_.GetStr("Name", name, sizeof name) > 0)
                carriers.push_back({false, name});
    }
    query_.Close();
    return carriers;
}
