#pragma once
// The gateway's settings from ".\\Tavish.ini": ports, the anti-flood limits with their exempt
// proxy address, the bounds on silent connections, and the auto-update answer.
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* TAVISH_INI = ".\\Tavish.ini";

struct TvSettings
{
    uint16_t TcpPort = 44405;
    uint16_t UdpPort = 55667;
    int MaxConnectionsPerIP = 5;
    int MaxPacketsPerSecond = 50;
    // A connection with no whole frame this long after its greeting, or after its last one, is closed (0: no bound).
    int IdleFirstFrameSeconds = 10;
    int IdleFrameGapSeconds = 60;
    // A connection given no server address this long after its greeting, or after the last one, is closed, however
    // much else it asks (0: no bound).
    int IdleServerAddressSeconds = 60;
    char LauncherProxyWhiteListIP[16] = "127.0.0.1";

    char Version[9] = "1.05.91";
    char VersionFile[20] = "version.dat";
    // Every client with another version receives these (scrambled), so they are no secret.
    char HostURL[100] = "192.168.10.20";
    char FTPLogin[20] = "vyronline";
    char FTPPasswd[20] = "bratwelk";
    uint16_t FTPPort = 21;
};

// Read on the window thread; the engine reads them inside the engine lock, which the window
// thread holds around every message, so a reload never races a client handler.
extern TvSettings gTvSettings;

// Every key (start-up).
void TvReadSettings(TvSettings& settings, const char* file);
// Menu "Auto Update Info": the update keys.
void TvReadAutoUpdateSettings(TvSettings& settings, const char* file);
// Menu "Anti Flood Options": the limits and the idle bounds, each logged.
void TvReadAntiFloodSettings(TvSettings& settings, const char* file);

