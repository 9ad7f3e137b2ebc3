// The silence bounds of a connection, and the tally that tells the closes once a minute.
#include "common/idle_connections.h"

#include "common/log.h"
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(IdleConnectionsTest, EachBoundHoldsForItsOwnSilence)
{
    const IdleBounds bounds{10000, 60000};
    struct Case
    {
        bool framed;
        uint64_t silentMs;
        bool tooLong;
    };
    const Case cases[] = {{false, 10000, false}, {false, 10001, true},  {true, 10001, false},
                          {true, 60000, false},  {true, 60001, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IdleTooLong(bounds, c.framed, c.silentMs), c.tooLong) << c.framed << " " << c.silentMs;
    EXPECT_FALSE(IdleTooLong(IdleBounds{0, 0}, false, UINT64_MAX)) << "0: no bound";
    EXPECT_FALSE(IdleTooLong(IdleBounds{0, 0}, true, UINT64_MAX));
}

TEST(IdleConnectionsTest, TheClosesAreToldInOneLineAMinute)
{
    std::vector<std::string> lines;
    platform::SetConsoleSink([&lines](COLORREF, std::string_view text) { lines.emplace_back(text); });
    IdleCloseTally tally;
    tally.Tell(1000);
    for (uint64_t at : {1000, 2000, 30000})
        tally.Count(at);
    tally.Tell(60999);
    EXPECT_TRUE(lines.empty()) << "not a minute after the first close";
    tally.Tell(61000);
    tally.Count(61500);
    tally.Tell(62000);
    tally.Tell(121499);
    tally.Tell(121500);
    tally.Tell(500000);
    platform::SetConsoleSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[Idle] silent connections closed in the last minute: 3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[Idle] silent connections closed in the last minute: 1"), std::string::npos) << lines[1];
}
} // namespace
