#pragma once
// The event item group (data folder + "Items//Drops//EventitemDrop.ini"): bomb hunt, event inventory, event NPCs,
// the lucky-coin event.
#include <cstdint>

// A calendar moment: year, month, day of week, day, hour, minute, second, milliseconds.
struct SettingsSystemTime
{
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};
static_assert(sizeof(SettingsSystemTime) == 16);

// Year from 1900, month 1-12, day 1-31 (the defaults, all 0, are no date).
bool IsValidSettingsDate(const SettingsSystemTime& t);

struct EventItemDropSettings
{
    int32_t EnableEventNPCTalk = 0;
    uint8_t LuckyCoinEventOn = 0;
    uint8_t IsEventInventoryOpen = 0;
    SettingsSystemTime EventInventoryEnd = {};
    uint8_t BombHuntEventOn = 0;
    SettingsSystemTime BombHuntEventEnd = {};
};
