#pragma once
// The extended service's guild registry: every guild of the main database with its members and
// where each one plays, loaded once at start-up, and the relationship table of union lists.
//
// The extended queue thread alone adds and removes guilds and members, so the pointers the lookups
// return stay valid on that thread. A world server's log-in may clear the member-list marks from
// the storage queue thread, so every operation runs under the registry's own lock.
#include "platform/critical_section.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t KS_GUILD_NAME_CHARS = 8;
constexpr size_t KS_CHARACTER_NAME_CHARS = 10;
constexpr size_t KS_GUILD_MAX_MEMBERS = 80;
constexpr size_t KS_GUILD_MARK_SIZE = 32;
constexpr size_t KS_GUILD_NOTICE_SIZE = 128;
constexpr uint8_t KS_GUILD_MASTER_STATUS = 128;
constexpr uint8_t KS_MEMBER_NOT_PLAYING = 255;

struct KsGuildMember
{
    char Name[11] = {};
    uint8_t Status = 0;
    uint8_t ServerCode = KS_MEMBER_NOT_PLAYING;
    int32_t Index = -1;
};

struct KsGuildInfo
{
    int32_t Number = 0;
    char Name[9] = {};
    char Master[11] = {};
    uint8_t GuildType = 255;
    std::map<std::string, KsGuildMember> Members; // by name, byte order
    int32_t RivalNumber = 0;
    int32_t UnionNumber = 0; // the union master's number; a master holds its own
    std::array<uint8_t, KS_GUILD_MARK_SIZE> Mark{};
    int32_t TotalScore = 0;
    char Notice[KS_GUILD_NOTICE_SIZE + 1] = {};
    int32_t MemberListSent = 0;
};

class KsGuildRegistry
{
public:
    CriticalSection& Lock() { return lock_; }

    // Adds a guild with its master as the first member (status 128), and its relationship entry.
    // notice: 128 raw bytes, or null. Returns 1, or 0 when the name is taken.
    int AddGuild(std::string_view name, std::string_view master, int32_t number, const uint8_t* notice,
                 int32_t score, const uint8_t* mark, uint8_t type);
    // A member with object index -1; 0 when the guild is missing or already has the member.
    int AddGuildMember(std::string_view guild, std::string_view member, uint8_t status, uint8_t serverCode);
    KsGuildInfo* FindGuild(std::string_view name);
    // The first guild in name order with this number.
    KsGuildInfo* FindGuildByNumber(int32_t number);
    KsGuildMember* FindMember(std::string_view guild, std::string_view member);
    KsGuildMember* FindMemberByNumber(int32_t number, std::string_view member);
    // Empties the guild's members and removes it (its relationship entry stays); 0 when missing.
    int DeleteGuild(std::string_view name);
    bool DeleteMember(std::string_view guild, std::string_view member);
    // Every guild's member list goes out again on its next use (a world server logged in).
    void ClearMemberListSent();
    // True (and the guild marked) when its member list has not gone out since the last log-in.
    bool TakeMemberListTurn(std::string_view guild);
    // The member leaves the world: server 255, object index -1. True when guild and member were found.
    bool SetMemberOffline(std::string_view guild, std::string_view member);
    size_t Count();
    // The guilds in name order.
    template <class Fn>
    void ForEachGuild(Fn fn)
    {
        CsLock lock(lock_);
        for (auto& [name, guild] : guilds_)
            fn(guild);
    }

    // The relationship table: for a guild number, the numbers of its union (its own first).
    // 1 when created, 0 when the entry existed.
    int CreateRelationShipData(int32_t number);
    // Appends the request number to the master's list; 0 for equal numbers or a master without entry.
    int AddUnion(int32_t requestNumber, int32_t masterNumber);
    // Removes the member's number from the master's list; false when the list or the number is missing.
    bool RemoveFromUnion(int32_t masterNumber, int32_t memberNumber);
    // Null when the number has no entry.
    std::vector<int32_t>* RelationShip(int32_t number);

    // Start-up: every guild of the database with its members, then the unions. Four query objects
    // of its own are connected for the load. 1 on success, 0 when the guild table cannot be read.
    int LoadGuilds(const char* database, const char* user, const char* password);

private:
    CriticalSection lock_;
    std::map<std::string, KsGuildInfo> guilds_;
    std::map<int32_t, std::set<std::string>> byNumber_; // a lookup by number without a walk
    std::map<int32_t, std::vector<int32_t>> relations_;
};

// A guild name as the registry keys it: its first 8 characters.
std::string KsGuildKey(std::string_view name);
