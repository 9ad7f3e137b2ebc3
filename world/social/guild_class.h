#pragma once
// The world server's registry of the guilds it knows, each a GUILD_DATA record, looked up by name and by
// number. The extended storage service owns the guilds; its answers fill the registry. No lock of its own:
// the answers change it on the window thread under the world lock.
#include "world/data/social/guild_record.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CGuildClass
{
public:
    CGuildClass() = default;
    virtual ~CGuildClass();
    CGuildClass(const CGuildClass&) = delete;
    CGuildClass& operator=(const CGuildClass&) = delete;

    // The registered record of that name (exact bytes), or null.
    GUILD_DATA* FindGuildByName(const char* name);
    // The loaded record of that number, or null.
    GUILD_DATA* FindGuildByNumber(int32_t number);
    // The existing record of the name, or a new one linked into the list and both maps; null on failure.
    GUILD_DATA* AddGuild(int32_t number, const char* name, const uint8_t* mark, const char* master, int32_t score);
    // 1 after removing and freeing the guild; 0 when the name is not registered.
    int DelGuild(const char* name);
    // The guild when a slot was filled; null when the guild is unknown, the member already listed or all 80
    // slots are used. index -1: the member is not on this server.
    GUILD_DATA* AddMember(const char* guildName, const char* member, int index, int memberCount, int status,
                          int serverCode);
    // 1 when the listed member's slot took the index and server code; 0 otherwise (also after filling a slot).
    int ConnectMember(GUILD_DATA* guild, const char* guildName, const char* member, int index, int serverCode);
    // -1 when the guild or the member is not registered.
    int GetGuildMemberStatus(const char* guildName, const char* member);
    // -1 guild not registered; 0 member not listed or not a playing user here; 1 done.
    int SetGuildMemberStatus(const char* guildName, const char* member, int status);
    // 0 guild not registered; 1 done.
    int SetGuildType(const char* guildName, int type);
    // Frees every record (shutdown, tests).
    void Clear();

    GUILD_DATA* Head() const { return head_; }

private:
    // The used slot of the member, the last one with that name; -1 when none.
    static int MemberSlot(const GUILD_DATA& guild, const char* member);

    GUILD_DATA* head_ = nullptr;
    GUILD_DATA* tail_ = nullptr;
    std::map<std::string, GUILD_DATA*> byName_;
    std::map<int32_t, GUILD_DATA*> byNumber_;
};

// Used slots and the used slots whose member is on this server.
void GuildRecount(GUILD_DATA& guild);
// Each used slot whose member has an index here (nameMustMatch: and whose object still has his name).
void GuildForEachOnline(const GUILD_DATA& guild, bool nameMustMatch, const std::function<void(int index)>& visit);

extern CGuildClass gGuildClass;
