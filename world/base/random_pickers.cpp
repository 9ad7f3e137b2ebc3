#include "world/base/random_pickers.h"

#include "platform/crt_random.h"
#include "world/base/random.h"

#include <iterator>

void CRandomManager::Add(int32_t value, int32_t weight)
{
    if (weight == 0)
    {
        return;
    }
    const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(weight));
    entries_.push_back({value, total_, high});
    total_ = high;
}

std::optional<int32_t> CRandomManager::Pick()
{
    if (total_ == 0 || entries_.empty())
    {
        return std::nullopt;
    }
    const int64_t r = LargeRandomNext() % static_cast<uint32_t>(total_);
    for (const Entry& entry : entries_)
    {
        if (entry.low <= r && r < entry.high)
        {
            return entry.value;
        }
    }
    return std::nullopt;
}

bool TRandomPoolMgr::AddValue(int32_t value, int32_t weight)
{
    if (!pool_.emplace(value, weight).second)
    {
        return false;
    }
    total_ = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(weight));
    return true;
}

int32_t TRandomPoolMgr::GetRandomValue(int32_t mode) const
{
    if (pool_.empty())
    {
        return 0;
    }
    if (total_ < 1 || mode == kUniform)
    {
        const auto k = static_cast<size_t>(platform::rand()) % pool_.size();
        return std::next(pool_.begin(), static_cast<std::ptrdiff_t>(k))->first;
    }
    if (mode != kWeighted)
    {
        return 0;
    }
    const int64_t r = LargeRandomNext() % static_cast<uint32_t>(total_);
    int64_t sum = 0;
    for (const auto& [value, weight] : pool_)
    {
        sum += weight;
        if (sum > r)
        {
            return value;
        }
    }
    return 0;
}
