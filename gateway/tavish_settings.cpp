#include "gateway/tavish_settings.h"

#include "common/log.h"
#include "platform/ini_file.h"

#include <cstring>

TvSettings gTvSettings;

namespace
{
enum class KeyGroup
{
    Fixed,      // read at start-up only
    AutoUpdate, // menu "Auto Update Info"
    AntiFlood,  // menu "Anti Flood Options"
};

struct IntKey
{
    KeyGroup group;
    const char* section;
    const char* key;
    int defaultValue;
    int TvSettings::*intField;
    uint16_t TvSettings::*portField; // 16-bit keys keep the value modulo 65536
};

struct TextKey
{
    KeyGroup group;
    const char* section;
    const char* key;
    const char* defaultValue;
    char* (*field)(TvSettings&);
    size_t size;
};

template <auto Member>
char* TextField(TvSettings& s)
{
    return s.*Member;
}

const IntKey kIntKeys[] = {
    {KeyGroup::Fixed, "Config", "TCP_PORT", 44405, nullptr, &TvSettings::TcpPort},
    {KeyGroup::Fixed, "Config", "UDP_PORT", 55667, nullptr, &TvSettings::UdpPort},
    {KeyGroup::AntiFlood, "Config", "MaxConnectionsPerIP", 5, &TvSettings::MaxConnectionsPerIP, nullptr},
    {KeyGroup::AntiFlood, "Config", "MaxPacketsPerSecond", 50, &TvSettings::MaxPacketsPerSecond, nullptr},
    {KeyGroup::AntiFlood, "Config", "IdleFirstFrameSeconds", 10, &TvSettings::IdleFirstFrameSeconds, nullptr},
    {KeyGroup::AntiFlood, "Config", "IdleFrameGapSeconds", 60, &TvSettings::IdleFrameGapSeconds, nullptr},
    {KeyGroup::AntiFlood, "Config", "IdleServerAddressSeconds", 60, &TvSettings::IdleServerAddressSeconds, nullptr},
    {KeyGroup::AutoUpdate, "AutoUpdate", "FTPPort", 21, nullptr, &TvSettings::FTPPort},
};

const TextKey kTextKeys[] = {
    {KeyGroup::Fixed, "Config", "LauncherProxyWhiteListIP", "127.0.0.1",
     TextField<&TvSettings::LauncherProxyWhiteListIP>, sizeof TvSettings::LauncherProxyWhiteListIP},
    {KeyGroup::AutoUpdate, "AutoUpdate", "Version", "1.05.91", TextField<&TvSettings::Version>,
     sizeof TvSettings::Version},
    {KeyGroup::AutoUpdate, "AutoUpdate", "VersionFile", "version.dat", TextField<&TvSettings::VersionFile>,
     sizeof TvSettings::VersionFile},
    {KeyGroup::AutoUpdate, "AutoUpdate", "HostURL", "192.168.10.20", TextField<&TvSettings::HostURL>,
     sizeof TvSettings::HostURL},
    {KeyGroup::AutoUpdate, "AutoUpdate", "FTPLogin", "vyronline", TextField<&TvSettings::FTPLogin>,
     sizeof TvSettings::FTPLogin},
    {KeyGroup::AutoUpdate, "AutoUpdate", "FTPPasswd", "bratwelk", TextField<&TvSettings::FTPPasswd>,
     sizeof TvSettings::FTPPasswd},
};

void ReadGroup(TvSettings& settings, const char* file, bool all, KeyGroup group)
{
    for (const IntKey& k : kIntKeys)
    {
        if (!all && k.group != group)
            continue;
        int value = GetPrivateProfileInt(k.section, k.key, k.defaultValue, file);
        if (k.intField)
            settings.*k.intField = value;
        else
            settings.*k.portField = static_cast<uint16_t>(value);
    }
    for (const TextKey& k : kTextKeys)
    {
        if (!all && k.group != group)
            continue;
        char* buffer = k.field(settings);
        // The whole buffer goes to clients in the update answer: no old bytes after the terminator.
        std::memset(buffer, 0, k.size);
        GetPrivateProfileString(k.section, k.key, k.defaultValue, buffer, k.size, file);
    }
}
}

void TvReadSettings(TvSettings& settings, const char* file)
{
    ReadGroup(settings, file, true, KeyGroup::Fixed);
    // The allow-list of status senders is gone: a file that still names one is told so, not obeyed silently.
    if (!GetPrivateProfileString("Config", "StatusWhiteListIP", "", file).empty())
        gLog.LogAddColor(LOG_ORANGE, "Tavish.ini: StatusWhiteListIP is not read: a server's status datagrams count "
                                     "only from its IP in ServerList.xml");
}

void TvReadAutoUpdateSettings(TvSettings& settings, const char* file)
{
    ReadGroup(settings, file, false, KeyGroup::AutoUpdate);
}

void TvReadAntiFloodSettings(TvSettings& settings, const char* file)
{
    ReadGroup(settings, file, false, KeyGroup::AntiFlood);
    gLog.LogAdd("Max Connections Per IP - %d", settings.MaxConnectionsPerIP);
    gLog.LogAdd("Max Packet Per Second - %d", settings.MaxPacketsPerSecond);
    gLog.LogAdd("Idle Connection Close - %d s to the first frame, %d s between frames", settings.IdleFirstFrameSeconds,
                settings.IdleFrameGapSeconds);
    gLog.LogAdd("Idle Connection Close - %d s to a server address", settings.IdleServerAddressSeconds);
}
