#pragma once
// A guild's record as the registry of the guilds holds it and the senders and link requests read it.
#include <cstdint>

constexpr int MAX_GUILD_MEMBER = 80;

struct GUILD_DATA
{
    int32_t Number = 0;
    char Name[9] = {};
    uint8_t Mark[32] = {};
    uint8_t OnlineCount = 0;
    uint8_t MemberCount = 0;
    char MemberName[MAX_GUILD_MEMBER][11] = {};
    int16_t MemberIndex[MAX_GUILD_MEMBER] = {};
    uint8_t Use[MAX_GUILD_MEMBER] = {};
    uint8_t ServerCode[MAX_GUILD_MEMBER] = {};
    char TargetGuildName[9] = {};
    GUILD_DATA* TargetGuild = nullptr;
    uint8_t WarDeclareState = 0;
    uint8_t WarState = 0;
    uint8_t WarType = 0;
    uint8_t BattleGroundIndex = 0;
    uint8_t BattleTeamCode = 0;
    uint8_t PlayScore = 0;
    int32_t TotalScore = 0;
    char Notice[60] = {};
    int32_t MemberStatus[MAX_GUILD_MEMBER] = {};
    uint8_t GuildType = 0;
    int32_t UnionNumber = 0;
    int32_t RivalNumber = 0;
    int32_t RelationVersion = 0;
    char RivalName[9] = {};
    GUILD_DATA* Prev = nullptr;
    GUILD_DATA* Next = nullptr;
    void* LifeStone = nullptr;
};
