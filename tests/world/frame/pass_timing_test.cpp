// The once-a-minute line of the pass timings: the longest and the mean pass of the minute, then a new minute.
#include "world/base/pass_timing.h"

#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PassTiming, LogsTheLongestAndTheMeanPassOnceAMinute)
{
    std::vector<std::string> lines;
    platform::SetConsoleSink([&](COLORREF, std::string_view text) { lines.emplace_back(text); });
    PassTiming timing("[Perf] test pass max %u ms avg %u ms");
    struct Pass
    {
        uint64_t micros;
        uint32_t at;
    };
    // 3.2, 9.6 and 5.5 ms within the minute that starts at 1000; the one at 61000 closes it.
    for (const Pass& p : {Pass{3200, 1000}, Pass{9600, 2000}, Pass{5500, 60999}})
        timing.Add(p.micros, p.at);
    EXPECT_TRUE(lines.empty()) << "nothing before a minute has passed";
    timing.Add(1700, 61000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Perf] test pass max 10 ms avg 5 ms"), std::string::npos) << lines[0];
    EXPECT_EQ(timing.Passes(), 0u);

    // The next minute counts only its own passes.
    timing.Add(2600, 100000);
    timing.Add(400, 121000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("max 3 ms avg 2 ms"), std::string::npos) << lines[1];

    // A minute across the wrap of the tick count.
    PassTiming wrapped("[Perf] wrapped max %u ms avg %u ms");
    wrapped.Add(1000, 0xFFFFF000u);
    wrapped.Add(1000, 0xFFFFF000u + 30000u);
    EXPECT_EQ(lines.size(), 2u);
    wrapped.Add(1000, 0xFFFFF000u + PassTiming::kReportMs);
    EXPECT_EQ(lines.size(), 3u);
    platform::SetConsoleSink({});
}
