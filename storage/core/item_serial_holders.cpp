#include "storage/core/item_serial_holders.h"

#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/query.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kRecord = 32;
constexpr uint64_t kNoSerial = 0;
constexpr uint64_t kAllOnes = ~uint64_t{0};

// The stored form of an empty position: the code bits of bytes 0, 7 and 9 all set.
bool EmptyRecord(const uint8_t* record)
{
    return record[0] == 0xFF && (record[7] & 0x80) != 0 && (record[9] & 0xF0) == 0xF0;
}

// The high half in bytes 3-6, the low half in bytes 16-19, each most significant first.
uint64_t SerialOf(const uint8_t* record)
{
    uint64_t high = 0;
    uint64_t low = 0;
    for (int b = 0; b < 4; ++b)
    {
        high = (high << 8) | record[3 + b];
        low = (low << 8) | record[16 + b];
    }
    return (high << 32) | low;
}

int CodeOf(const uint8_t* record)
{
    return record[0] + ((record[7] & 0x80) ? 256 : 0) + 512 * ((record[9] >> 4) & 0x0F) + ((record[9] & 0x01) ? 8192 : 0);
}

std::string ListOf(const std::vector<uint64_t>& serials)
{
    std::string list;
    list.reserve(serials.size() * 12);
    for (uint64_t serial : serials)
    {
        if (!list.empty())
            list += ',';
        list += std::to_string(static_cast<int64_t>(serial)); // the column is a signed bigint
    }
    return list;
}
} // namespace

std::vector<uint64_t> ItemSerialHolders::SerialsOf(const uint8_t* inventory, int size)
{
    std::vector<uint64_t> serials;
    for (int at = 0; at + kRecord <= size; at += kRecord)
    {
        const uint8_t* record = inventory + at;
        const uint64_t serial = SerialOf(record);
        if (!EmptyRecord(record) && serial != kNoSerial && serial != kAllOnes)
            serials.push_back(serial);
    }
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    return serials;
}

ItemSerialHolders::Claim ItemSerialHolders::Begin(const std::string& name, uint8_t* inventory, int size) const
{
    return Begin(name, inventory, size, SerialsOf(inventory, size));
}

ItemSerialHolders::Claim ItemSerialHolders::Begin(const std::string& name, uint8_t* inventory, int size,
                                                  std::vector<uint64_t> serials) const
{
    Claim claim{name, inventory, size, std::move(serials)};
    std::lock_guard guard(lock_);
    if (const auto known = stored_.find(name); known != stored_.end())
        claim.unchanged = known->second == claim.serials;
    else
        claim.unchanged = namesRead_ && holderNames_.count(name) == 0 && claim.serials.empty();
    return claim;
}

bool ItemSerialHolders::Release(CQuery& q, const Claim& claim) const
{
    if (claim.unchanged)
        return true;
    const bool ran = q.ExecPrepared("EXEC ItemSerialRelease '%s', '%s'", claim.name, ListOf(claim.serials)) != 0;
    q.Close();
    return ran;
}

bool ItemSerialHolders::Hold(CQuery& q, Claim& claim) const
{
    if (claim.unchanged)
        return true;
    if (!q.ExecPrepared("EXEC ItemSerialHold '%s', '%s'", claim.name, ListOf(claim.serials)))
    {
        q.Close();
        return false;
    }
    std::vector<std::pair<uint64_t, std::string>> heldElsewhere;
    while (KsFetchRow(q))
    {
        char holder[11] = {};
        q.GetStr("Holder", holder, sizeof holder);
        heldElsewhere.emplace_back(static_cast<uint64_t>(q.GetInt64("Serial")), holder);
    }
    q.Close();
    for (const auto& [serial, holder] : heldElsewhere)
    {
        for (int at = 0; at + kRecord <= claim.size; at += kRecord)
        {
            uint8_t* record = claim.inventory + at;
            if (EmptyRecord(record) || SerialOf(record) != serial)
                continue;
            gLog.LogAddColor(LOG_RED,
                             "[ItemSerialHolder] save of [%s] keeps out the item at %d (code %d) serial %llu: it is "
                             "stored with [%s]",
                             claim.name.c_str(), at / kRecord, CodeOf(record), static_cast<unsigned long long>(serial), holder.c_str());
            std::memset(record, 0xFF, kRecord);
        }
        claim.serials.erase(std::remove(claim.serials.begin(), claim.serials.end(), serial), claim.serials.end());
    }
    return true;
}

void ItemSerialHolders::Stored(const Claim& claim)
{
    std::lock_guard guard(lock_);
    stored_[claim.name] = claim.serials;
}

void ItemSerialHolders::Forget(const std::string& name)
{
    std::lock_guard guard(lock_);
    stored_.erase(name);
    holderNames_.erase(name);
}

bool ItemSerialHolders::ReadHolderNames(CQuery& q)
{
    std::unordered_set<std::string> names;
    const bool ran = q.ExecQuery("SELECT DISTINCT Name FROM ItemSerialHolder") != 0;
    while (ran && KsFetchRow(q))
    {
        char name[11] = {};
        q.GetStr("Name", name, sizeof name);
        names.insert(name);
    }
    q.Close();
    std::lock_guard guard(lock_);
    holderNames_ = std::move(names);
    namesRead_ = ran;
    return ran;
}

void ItemSerialHolders::ReadHeld(CQuery& q, const std::string& name)
{
    std::vector<uint64_t> held;
    const bool ran = q.ExecQuery("SELECT Serial FROM ItemSerialHolder WHERE Name='%s'", name) != 0;
    while (ran && KsFetchRow(q))
        held.push_back(static_cast<uint64_t>(q.GetInt64("Serial")));
    q.Close();
    if (!ran)
        return;
    std::sort(held.begin(), held.end());
    std::lock_guard guard(lock_);
    stored_[name] = std::move(held);
}
