#include "world/frame/config_ardo.h"
#include "world/frame/config_read.h"
#include "world/frame/settings/ini_group.h"

bool IsValidSettingsDate(const SettingsSystemTime& t)
{
    return t.wYear >= 1900 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31;
}

namespace
{
std::vector<IniSetting> EventItemDropKeys(EventItemDropSettings& e)
{
    const char* s = "EventitemDrop";
    return {
        IniFlag(s, "BombHuntEventOn", e.BombHuntEventOn, 1),
        IniWord(s, "BombHuntEventEndYear", e.BombHuntEventEnd.wYear, 0),
        IniWord(s, "BombHuntEventEndMonth", e.BombHuntEventEnd.wMonth, 0),
        IniWord(s, "BombHuntEventEndDay", e.BombHuntEventEnd.wDay, 0),
        IniWord(s, "BombHuntEventEndHour", e.BombHuntEventEnd.wHour, 0),
        IniWord(s, "BombHuntEventEndMinute", e.BombHuntEventEnd.wMinute, 0),
        IniFlag(s, "IsEventInventoryOpen", e.IsEventInventoryOpen, 0),
        IniWord(s, "EventInventoryEndYear", e.EventInventoryEnd.wYear, 0),
        IniWord(s, "EventInventoryEndMonth", e.EventInventoryEnd.wMonth, 0),
        IniWord(s, "EventInventoryEndDay", e.EventInventoryEnd.wDay, 0),
        IniWord(s, "EventInventoryEndHour", e.EventInventoryEnd.wHour, 0),
        IniWord(s, "EventInventoryEndMinute", e.EventInventoryEnd.wMinute, 0),
        IniInt(s, "EnableEventNPCTalk", e.EnableEventNPCTalk, 0),
        IniFlag(s, "LuckyCoinEventOn", e.LuckyCoinEventOn, 1),
    };
}
}

void CConfigArdo::LoadEventItemDrop()
{
    LoadIniGroup<EventItemDropSettings>(*this, gConfigread.BuildDataPath("Items//Drops//EventitemDrop.ini"),
                                        EventItemDropKeys);
}
