#pragma once
// The anti-hack group (data folder + "AntiHack.ini").
#include <cstdint>
#include <string>

struct AntiHackSettings
{
    uint8_t EnableAgilityCheck = 0;
    uint8_t EnablePacketTimeCheck = 0;
    int32_t PacketTimeMinTimeMsec = 0;
    uint8_t EnableHackDetectMessage = 0;
    // Plain text: send it as a "%s" argument, never as a format.
    std::string HackDetectMessage;
    uint8_t EnableAutoBanAccountForHackUser = 0;
    uint8_t EnableAttackBlockInSafeZone = 0;
    uint32_t MainExeCRC = 0;
    uint32_t DLLCRC = 0;
    uint32_t PlayerBmdCRC = 0;
    uint32_t LangMprCRC = 0;
    uint8_t EnableAntiRefCheckTime = 0;
    int32_t AntiRefCheckTimeMSEC = 0;
    uint8_t AntiHackBreachDisconnectUser = 0;
    uint8_t RecvHookProtection = 0;
    uint8_t EnableHitHackDetection = 0;
    int32_t HitHackMaxAgility = 0;
    int32_t PacketLimit = 0;
};
