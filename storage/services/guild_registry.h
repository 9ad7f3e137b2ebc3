#pragma once
// The extended service's guild registry: every guild of the main database with its members and
// where each one plays, loaded once at start-up.
#include <cstdint>

class CQuery;

class KsGuildRegistry
{
public:
    // Loads the guilds, their members and their unions; 1 on success.
    int LoadGuilds(CQuery& guildQuery, CQuery& unionQuery);
    // Every guild's member list goes out again on its next use (a world server logged in).
    void ClearMemberListSent();
    // The member leaves the world: server 255, object index -1. True when guild and member were found.
    bool SetMemberOffline(const char* guildName, const char* memberName);
};
