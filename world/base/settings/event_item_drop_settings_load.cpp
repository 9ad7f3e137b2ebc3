#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_group.h"

namespace
{
// The end of an event: the prefix followed by each part of the date, all 0 when missing.
void AddEndDate(std::vector<IniSetting>& rows, const char* section, const std::string& prefix, SettingsSystemTime& t)
{
    static constexpr struct
    {
        const char* suffix;
        uint16_t SettingsSystemTime::*part;
    } kParts[] = {{"Year", &SettingsSystemTime::wYear},
                  {"Month", &SettingsSystemTime::wMonth},
                  {"Day", &SettingsSystemTime::wDay},
                  {"Hour", &SettingsSystemTime::wHour},
                  {"Minute", &SettingsSystemTime::wMinute}};
    for (const auto& p : kParts)
        rows.push_back(IniWord(section, prefix + p.suffix, t.*p.part, 0));
}

std::vector<IniSetting> EventItemDropKeys(EventItemDropSettings& e)
{
    const char* s = "EventitemDrop";
    std::vector<IniSetting> rows = {IniFlag(s, "BombHuntEventOn", e.BombHuntEventOn, 1)};
    AddEndDate(rows, s, "BombHuntEventEnd", e.BombHuntEventEnd);
    rows.push_back(IniFlag(s, "IsEventInventoryOpen", e.IsEventInventoryOpen, 0));
    AddEndDate(rows, s, "EventInventoryEnd", e.EventInventoryEnd);
    rows.push_back(IniInt(s, "EnableEventNPCTalk", e.EnableEventNPCTalk, 0));
    rows.push_back(IniFlag(s, "LuckyCoinEventOn", e.LuckyCoinEventOn, 1));
    return rows;
}
}

void CConfigArdo::LoadEventItemDrop()
{
    LoadIniGroup<EventItemDropSettings>(*this, gConfigread.BuildDataPath("Items//Drops//EventitemDrop.ini"),
                                        EventItemDropKeys);
}
