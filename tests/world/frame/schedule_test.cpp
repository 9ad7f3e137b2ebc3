#include "world/base/schedule.h"

#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{
// The worked results are given in a zone without daylight saving.
class ScheduleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        if (tz != nullptr)
            savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::optional<std::string> savedTz_;
};

std::string Describe(std::optional<int64_t> t)
{
    if (!t)
        return "none";
    const std::tm tm = platform::LocalTime(static_cast<std::time_t>(*t));
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    char text[64];
    std::snprintf(text, sizeof text, "%s %04d-%02d-%02d %02d:%02d:%02d", days[tm.tm_wday], tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}
}

TEST_F(ScheduleTest, WorkedResultsFromWednesdayEvening)
{
    struct Case
    {
        EventScheduleEntry entry; // year, month, day, day of week, hour, minute, second
        const char* expected;
    };
    const Case cases[] = {
        {{-1, -1, -1, -1, 20, 0, 0}, "Thu 2025-03-06 20:00:00"},
        {{-1, -1, -1, -1, -1, 0, 0}, "Wed 2025-03-05 22:00:00"},
        {{-1, -1, -1, -1, 21, 30, 0}, "Wed 2025-03-05 21:30:00"},
        {{-1, -1, -1, 7, 18, 0, 0}, "Sat 2025-03-08 18:00:00"},
        {{-1, -1, -1, 4, 22, 0, 0}, "Wed 2025-03-05 22:00:00"},
        {{-1, 12, 25, -1, 0, 0, 0}, "Thu 2025-12-25 00:00:00"},
        {{-1, 2, 29, -1, 0, 0, 0}, "Sun 2026-03-01 00:00:00"},  // no 29 February in 2025 or 2026
        {{-1, -1, 31, -1, 12, 0, 0}, "Thu 2025-04-03 12:00:00"}, // 31 March is past, 31 April carries
        {{2024, 1, 1, -1, 0, 0, 0}, "none"},
        {{2025, 3, 5, -1, 21, 0, 0}, "none"},
        {{-1, -1, -1, -1, -1, -1, -1}, "Wed 2025-03-05 21:30:00"},
        {{2028, 2, 29, -1, 0, 0, 0}, "Tue 2028-02-29 00:00:00"}, // a leap year keeps it
    };
    const int64_t reference = platform::MakeLocalTime(2025, 3, 5, 21, 30, 0);
    for (const Case& c : cases)
    {
        CScheduleManager manager(reference);
        const bool added = manager.AddSchedule(c.entry);
        EXPECT_EQ(added, std::string(c.expected) != "none") << c.expected;
        EXPECT_EQ(Describe(manager.GetNextTime()), c.expected);
    }
}

TEST_F(ScheduleTest, EarliestOfSeveralEntriesWins)
{
    CScheduleManager manager(platform::MakeLocalTime(2025, 3, 5, 21, 30, 0));
    EXPECT_FALSE(manager.GetNextTime().has_value());
    EXPECT_TRUE(manager.AddSchedule(-1, -1, -1, 23, 0, 0, -1));
    EXPECT_TRUE(manager.AddSchedule(-1, -1, -1, 22, 15, 0, -1));
    EXPECT_FALSE(manager.AddSchedule(2020, -1, -1, 0, 0, 0, -1));
    EXPECT_EQ(Describe(manager.GetNextTime()), "Wed 2025-03-05 22:15:00");
}

TEST_F(ScheduleTest, OutOfRangeFieldsAreRefusedNotFatal)
{
    CScheduleManager manager(platform::MakeLocalTime(2025, 3, 5, 21, 30, 0));
    EXPECT_FALSE(manager.AddSchedule(-1, 13, 1, 0, 0, 0, -1));
    EXPECT_FALSE(manager.AddSchedule(-1, -1, -1, 24, 0, 0, -1));
    EXPECT_FALSE(manager.AddSchedule(-1, -1, -1, 0, 0, 0, 8));
    EXPECT_FALSE(manager.GetNextTime().has_value());
}

TEST_F(ScheduleTest, StepTimeWithNothingFreeFails)
{
    int64_t t = platform::MakeLocalTime(2025, 3, 5, 21, 30, 0);
    const int64_t before = t;
    EXPECT_FALSE(CScheduleManager::StepTime(t, false, false, false, false, false, false));
    EXPECT_EQ(t, before);
    EXPECT_TRUE(CScheduleManager::StepTime(t, false, false, false, false, true, false));
    EXPECT_EQ(t, before + 60);
}
