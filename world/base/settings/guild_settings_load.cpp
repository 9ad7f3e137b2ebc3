#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> GuildKeys(GuildSettings& g)
{
    const char* s = "Guilds";
    return {
        IniFlag(s, "GuildCreate", g.GuildCreate, 1),
        IniFlag(s, "GuildDestroy", g.GuildDestroy, 1),
        IniInt(s, "GuildCreateLevel", g.GuildCreateLevel, 150),
        IniInt(s, "GuildCreateReset", g.GuildCreateReset, 0),
        IniInt(s, "GuildCreateGrandReset", g.GuildCreateGrandReset, 0),
        IniFlag(s, "CastleOwnerGuildDestroyLimit", g.CastleOwnerGuildDestroyLimit, 1),
        IniByte(s, "AllianceMinGuildMember", g.AllianceMinGuildMember, 20),
        IniByte(s, "AllianceMaxGuilds", g.AllianceMaxGuilds, 5),
        IniByte(s, "MaxGuildMember", g.MaxGuildMember, 80),
    };
}
}

void CConfigArdo::LoadGuildInfo()
{
    LoadIniGroup<GuildSettings>(*this, ".//Data//GuildInfo.ini", GuildKeys);
}
