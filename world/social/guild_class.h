#pragma once
// The world server's registry of the guilds it knows, each a GUILD_DATA record, looked up by name and by
// number. The extended storage service owns the guilds; its answers fill the registry.
// TODO(build): the registry comes with the social systems and chat; until then nothing is registered.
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

class CGuildClass
{
public:
    virtual ~CGuildClass() = default;

    // The registered record of that name (exact bytes), or null.
    GUILD_DATA* FindGuildByName(const char* name);
    // The loaded record of that number, or null.
    GUILD_DATA* FindGuildByNumber(int32_t number);
    // The existing record of the name, or a new one linked into the list and both maps; null on failure.
    GUILD_DATA* AddGuild(int32_t number, const char* name, const uint8_t* mark, const char* master, int32_t score);
};

extern CGuildClass gGuildClass;
