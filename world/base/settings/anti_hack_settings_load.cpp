#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> AntiHackKeys(AntiHackSettings& a)
{
    const char* s = "AntiHack";
    return {
        IniFlag(s, "EnableAgilityCheck", a.EnableAgilityCheck, 0),
        IniUInt(s, "MainExeCRC", a.MainExeCRC, 0),
        IniUInt(s, "DLLCRC", a.DLLCRC, 0),
        IniUInt(s, "PlayerBmdCRC", a.PlayerBmdCRC, 0),
        IniUInt(s, "LangMprCRC", a.LangMprCRC, 0),
        IniByte(s, "EnablePacketTimeCheck", a.EnablePacketTimeCheck, 1),
        IniByte(s, "EnableHackDetectMessage", a.EnableHackDetectMessage, 1),
        IniInt(s, "PacketTimeMinTimeMsec", a.PacketTimeMinTimeMsec, 19000),
        IniByte(s, "EnableAttackBlockInSafeZone", a.EnableAttackBlockInSafeZone, 0),
        IniText(s, "HackDetectMessage", a.HackDetectMessage, "WYPIERDALAJ"),
        IniByte(s, "EnableAutoBanAccountForHackUser", a.EnableAutoBanAccountForHackUser, 0),
        IniFlag(s, "EnableAntiRefCheckTime", a.EnableAntiRefCheckTime, 0),
        IniInt(s, "AntiRefCheckTimeMSEC", a.AntiRefCheckTimeMSEC, 500),
        IniFlag(s, "AntiHackBreachDisconnectUser", a.AntiHackBreachDisconnectUser, 1),
        IniFlag(s, "RecvHookProtection", a.RecvHookProtection, 1),
        IniFlag(s, "EnableHitHackDetection", a.EnableHitHackDetection, 0),
        IniInt(s, "HitHackMaxAgility", a.HitHackMaxAgility, 23000),
        IniInt(s, "PacketLimit", a.PacketLimit, 50),
    };
}
}

void CConfigArdo::LoadAntiHack()
{
    LoadIniGroup<AntiHackSettings>(*this, gConfigread.BuildDataPath("AntiHack.ini"), AntiHackKeys);
}
