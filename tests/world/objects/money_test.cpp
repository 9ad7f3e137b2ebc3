// The one test of every addition to a balance: summed in 64 bits against the balance's maximum.
#include "world/objects/money.h"

#include <gtest/gtest.h>

TEST(MoneyTest, AnAdditionFitsOnlyUpToTheMaximumAndTheCappedSumNeverWraps)
{
    const struct
    {
        const char* name;
        int64_t balance, amount, max;
        bool fits;
        int32_t capped;
    } cases[] = {
        {"two thousand million and one thousand million", 2000000000, 1000000000, MONEY_MAX, false, 2000000000},
        {"exactly the purse's maximum", 1999999000, 1000, MONEY_MAX, true, 2000000000},
        {"one past it", 1999999000, 1001, MONEY_MAX, false, 2000000000},
        {"a warehouse one past its maximum", 999999999, 2, WAREHOUSE_MONEY_MAX, false, 1000000000},
        {"a coin balance at the top of 32 bits", BALANCE_MAX, 1, BALANCE_MAX, false, 2147483647},
        {"a withdrawal below nothing", 100, -500, MONEY_MAX, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AmountFits(c.balance, c.amount, c.max), c.fits);
        EXPECT_EQ(AddCapped(c.balance, c.amount, c.max), c.capped);
    }
}
