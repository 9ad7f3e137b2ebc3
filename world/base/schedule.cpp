#include "world/base/schedule.h"

#include "common/log.h"
#include "platform/local_time.h"

#include <algorithm>
#include <array>

namespace
{
// Local fields in unit order: year, month (1-12), day, hour, minute, second; then day of week 1-7.
struct Fields
{
    std::array<int, 6> unit{};
    int dayOfWeek = 0;
};

enum Unit
{
    YEAR,
    MONTH,
    DAY,
    HOUR,
    MINUTE,
    SECOND,
};

// No search needs more steps than this; it only guards against a clock library gone wrong.
constexpr int kMaxSteps = 100000;

bool ToFields(int64_t t, Fields& out)
{
    std::tm tm{};
    const auto moment = static_cast<std::time_t>(t);
    if (localtime_r(&moment, &tm) == nullptr)
    {
        return false;
    }
    out.unit = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    out.dayOfWeek = tm.tm_wday + 1;
    return true;
}

// The library's conversion from local fields; days and months past their range carry over.
bool Build(int year, int month, int day, int hour, int minute, int second, int64_t& out)
{
    const std::time_t t = platform::MakeLocalTime(year, month, day, hour, minute, second);
    if (t == static_cast<std::time_t>(-1))
    {
        return false;
    }
    out = t;
    return true;
}

// -1 stands for any value.
bool InRangeOrAny(int32_t value, int32_t low, int32_t high)
{
    return value == -1 || (value >= low && value <= high);
}
}

CScheduleManager::CScheduleManager(int64_t reference) : reference_(reference)
{
}

bool CScheduleManager::AddSchedule(const EventScheduleEntry& e)
{
    return AddSchedule(e.Year, e.Month, e.Day, e.Hour, e.Minute, e.Second, e.DayOfWeek);
}

bool CScheduleManager::StepTime(int64_t& time, bool yearFree, bool monthFree, bool dayFree, bool hourFree,
                                bool minuteFree, bool secondFree)
{
    Fields T;
    if (!ToFields(time, T))
    {
        return false;
    }
    const int Y = T.unit[YEAR], M = T.unit[MONTH], D = T.unit[DAY];
    const int h = T.unit[HOUR], m = T.unit[MINUTE], s = T.unit[SECOND];

    int step;
    if (secondFree)
        step = SECOND;
    else if (minuteFree)
        step = MINUTE;
    else if (hourFree)
        step = HOUR;
    else if (dayFree)
        step = DAY;
    else if (monthFree)
        step = MONTH;
    else if (yearFree)
        step = YEAR;
    else
        return false;

    int newYear = Y, newMonth = M;
    if (step == MONTH)
    {
        newMonth = M == 12 ? 1 : M + 1;
        newYear = M == 12 ? Y + 1 : Y;
    }
    else if (step == YEAR)
    {
        newYear = Y + 1;
    }
    static constexpr int64_t kDelta[] = {0, 0, 86400, 3600, 60, 1};
    int64_t t2 = 0;
    if (!Build(newYear, newMonth, D, h, m, s, t2))
    {
        return false;
    }
    t2 += kDelta[step];

    Fields U;
    if (!secondFree && ToFields(t2, U) && U.unit[SECOND] != s)
    {
        if (!Build(Y, M, D, h, m, s, t2))
            return false;
        t2 += 60;
    }
    if (!minuteFree && ToFields(t2, U) && U.unit[MINUTE] != m)
    {
        if (!Build(Y, M, D, h, m, U.unit[SECOND], t2))
            return false;
        t2 += 3600;
    }
    if (!hourFree && ToFields(t2, U) && U.unit[HOUR] != h)
    {
        if (!Build(Y, M, D, h, U.unit[MINUTE], U.unit[SECOND], t2))
            return false;
        t2 += 86400;
    }
    if (!dayFree && ToFields(t2, U) && U.unit[DAY] != D)
    {
        const int nextMonth = M == 12 ? 1 : M + 1;
        const int nextYear = M == 12 ? Y + 1 : Y;
        if (!Build(nextYear, nextMonth, D, U.unit[HOUR], U.unit[MINUTE], U.unit[SECOND], t2))
            return false;
    }
    if (!monthFree && ToFields(t2, U) && U.unit[MONTH] != M)
    {
        if (!Build(Y + 1, M, U.unit[DAY], U.unit[HOUR], U.unit[MINUTE], U.unit[SECOND], t2))
            return false;
    }
    if (!yearFree && ToFields(t2, U) && U.unit[YEAR] != Y)
    {
        return false;
    }
    time = t2;
    return true;
}

bool CScheduleManager::AddSchedule(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                   int32_t second, int32_t dayOfWeek)
{
    if (!InRangeOrAny(year, 1970, 3000) || !InRangeOrAny(month, 1, 12) || !InRangeOrAny(day, 1, 31) ||
        !InRangeOrAny(hour, 0, 23) || !InRangeOrAny(minute, 0, 59) || !InRangeOrAny(second, 0, 59) ||
        !InRangeOrAny(dayOfWeek, 1, 7))
    {
        gLog.LogAddColor(LOG_RED, "[Schedule] entry %d-%d-%d %d:%d:%d (day of week %d) is out of range and left out",
                         year, month, day, hour, minute, second, dayOfWeek);
        return false;
    }
    Fields ref;
    if (!ToFields(reference_, ref))
    {
        return false;
    }
    const std::array<bool, 6> freeUnit = {year == -1, month == -1, day == -1, hour == -1, minute == -1, second == -1};
    int64_t t = 0;
    if (!Build(year == -1 ? ref.unit[YEAR] : year, month == -1 ? 1 : month, day == -1 ? 1 : day,
               hour == -1 ? 0 : hour, minute == -1 ? 0 : minute, second == -1 ? 0 : second, t))
    {
        return false;
    }

    auto step = [&freeUnit](int64_t& time, int level) {
        std::array<bool, 6> flags{};
        for (int u = 0; u <= level; ++u)
        {
            flags[u] = freeUnit[u];
        }
        return StepTime(time, flags[YEAR], flags[MONTH], flags[DAY], flags[HOUR], flags[MINUTE], flags[SECOND]);
    };

    int steps = 0;
    while (t < reference_)
    {
        if (++steps > kMaxSteps)
            return false;
        Fields tf;
        if (!ToFields(t, tf))
            return false;
        int level = -1;
        for (int u = YEAR; u <= SECOND; ++u)
        {
            if (tf.unit[u] != ref.unit[u])
            {
                if (tf.unit[u] < ref.unit[u])
                    level = u;
                break;
            }
        }
        if (level < 0)
        {
            // An hour repeated at the end of daylight saving: no field is smaller, so step the
            // smallest free unit.
            level = SECOND;
        }
        if (!step(t, level))
            return false;
    }
    if (dayOfWeek != -1)
    {
        for (;;)
        {
            Fields tf;
            if (!ToFields(t, tf))
                return false;
            if (tf.dayOfWeek == dayOfWeek)
                break;
            if (++steps > kMaxSteps)
                return false;
            if (!StepTime(t, freeUnit[YEAR], freeUnit[MONTH], freeUnit[DAY], false, false, false))
                return false;
        }
    }
    times_.push_back(t);
    return true;
}

std::optional<int64_t> CScheduleManager::GetNextTime() const
{
    if (times_.empty())
    {
        return std::nullopt;
    }
    return *std::min_element(times_.begin(), times_.end());
}
