#pragma once
// Calendar schedules: entries whose fields may be -1 (any), turned into the next start time.
#include <cstdint>
#include <optional>
#include <vector>

// One start time as the features load it; -1 in a field means any value.
struct EventScheduleEntry
{
    int32_t Year = -1;
    int32_t Month = -1;     // 1-12
    int32_t Day = -1;       // 1-31
    int32_t DayOfWeek = -1; // 1 Sunday .. 7 Saturday
    int32_t Hour = -1;
    int32_t Minute = -1;
    int32_t Second = -1;
};

class CScheduleManager
{
public:
    // reference: the current time, as seconds since 1970.
    explicit CScheduleManager(int64_t reference);
    virtual ~CScheduleManager() = default;

    // True when a matching local time at or after the reference was found and kept. An entry with a
    // field out of its range is logged and left out.
    bool AddSchedule(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                     int32_t dayOfWeek);
    bool AddSchedule(const EventScheduleEntry& entry);
    // The earliest kept time; none when no entry matched.
    std::optional<int64_t> GetNextTime() const;

    // Moves the time to the next candidate with the free units; false (time unchanged) when that would
    // change a unit that is not free.
    static bool StepTime(int64_t& time, bool yearFree, bool monthFree, bool dayFree, bool hourFree, bool minuteFree,
                         bool secondFree);

    int64_t Reference() const { return reference_; }

private:
    int64_t reference_;
    std::vector<int64_t> times_;
};
