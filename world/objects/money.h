#pragma once
// The most each balance may hold, and the one test every addition to a purse, a warehouse or a coin balance
// goes through: summed in 64 bits, so that no addition wraps a 32-bit field.
#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int64_t MONEY_MAX = 2000000000;           // zen a character carries
constexpr int64_t WAREHOUSE_MONEY_MAX = 1000000000; // zen in the warehouse
constexpr int64_t BALANCE_MAX = std::numeric_limits<int32_t>::max(); // a coin or point balance of 32 bits

// True when the balance plus the amount stays at most the maximum.
constexpr bool AmountFits(int64_t balance, int64_t amount, int64_t max)
{
    return balance + amount <= max;
}

// The balance plus the amount, cut to 0 .. the maximum: for the additions that give what fits.
constexpr int32_t AddCapped(int64_t balance, int64_t amount, int64_t max)
{
    return static_cast<int32_t>(std::clamp<int64_t>(balance + amount, 0, max));
}
