#include "world/base/settings/event_item_drop_settings.h"

bool IsValidSettingsDate(const SettingsSystemTime& t)
{
    return t.wYear >= 1900 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31;
}
