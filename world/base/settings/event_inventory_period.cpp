#include "world/base/settings/event_inventory_period.h"

#include "world/base/config_ardo.h"

#include <ctime>

// 1 January 1970 UTC seconds of the period's end (year, month, day, hour, minute of the settings).
uint32_t EventInventoryPeriodEnd()
{
    const SettingsSystemTime& end = gConfigArdo.EventInventoryEnd;
    if (!IsValidSettingsDate(end))
        return 0;
    std::tm t{};
    t.tm_year = end.wYear - 1900;
    t.tm_mon = end.wMonth - 1;
    t.tm_mday = end.wDay;
    t.tm_hour = end.wHour;
    t.tm_min = end.wMinute;
    const time_t seconds = timegm(&t);
    return seconds < 0 ? 0 : static_cast<uint32_t>(seconds);
}
