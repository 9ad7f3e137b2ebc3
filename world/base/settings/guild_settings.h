#pragma once
// The guild group (".//Data//GuildInfo.ini").
#include <cstdint>

struct GuildSettings
{
    uint8_t AllianceMinGuildMember = 0;
    uint8_t AllianceMaxGuilds = 0;
    uint8_t MaxGuildMember = 0;
    uint8_t GuildCreate = 0;
    uint8_t GuildDestroy = 0;
    int32_t GuildCreateLevel = 0;
    int32_t GuildCreateReset = 0;
    int32_t GuildCreateGrandReset = 0;
    uint8_t CastleOwnerGuildDestroyLimit = 0;
};
