#pragma once
// Weighted pickers on the shared sequence: CRandomManager for one decision, TRandomPoolMgr for a
// long-lived pool of distinct values.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CRandomManager
{
public:
    CRandomManager() = default;
    virtual ~CRandomManager() = default;

    // A weight of 0 adds nothing.
    void Add(int32_t value, int32_t weight);
    // Nothing (and no draw) when nothing was added; callers then use their own default.
    std::optional<int32_t> Pick();

private:
    struct Entry
    {
        int32_t value;
        int32_t low;  // total before this entry
        int32_t high; // low + weight
    };
    int32_t total_ = 0;
    std::vector<Entry> entries_;
};

class TRandomPoolMgr
{
public:
    static constexpr int32_t kUniform = 0;
    static constexpr int32_t kWeighted = 1;

    TRandomPoolMgr() = default;
    virtual ~TRandomPoolMgr() = default;

    // False, and nothing changes, when the value is already in the pool.
    bool AddValue(int32_t value, int32_t weight);
    // 0 for an empty pool or an unknown mode; weights summing to 0 or less make every mode uniform.
    int32_t GetRandomValue(int32_t mode) const;

    int32_t Count() const { return static_cast<int32_t>(pool_.size()); }
    int32_t Total() const { return total_; }

private:
    std::map<int32_t, int32_t> pool_;
    int32_t total_ = 0;
};
