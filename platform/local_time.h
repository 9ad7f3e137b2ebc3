#pragma once
// The wall clock and local-time conversion, settable by tests.
#include <ctime>
#include <optional>

namespace platform
{
// Seconds since the epoch, like time(nullptr), unless a test fixed it.
std::time_t Now();
// Local broken-down time of a moment (tm_year from 1900, tm_mon from 0, like the C library).
std::tm LocalTime(std::time_t t);
// Local broken-down time of Now().
std::tm LocalNow();
// Builds the moment of a local date and time (month 1-12).
std::time_t MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Sets the running clock to that moment: Now() goes on from there at the real pace (a test clock that an
// event can be driven by while the program runs).
void StartClockAt(std::time_t t);

// Fixes Now() (nullopt: the real clock again).
void SetTimeForTest(std::optional<std::time_t> t);
}
