#pragma once
// Requests of the world server to the extended storage service (QuorinProtocol) that the links build.
#include "common/packet_frame.h"

#include <cstdint>

namespace QuorinLinkMsg
{
constexpr uint8_t kServerLogin = 0x00;
constexpr uint8_t kCharClose = 0x02;

#pragma pack(push, 1)
// A character left its world server (C1 16 02).
struct CharClose
{
    PBMSG_HEAD h;
    char name[10];
    char guildName[8]; // all zero without a guild
    uint8_t noGuild;   // 1 without a guild
};
static_assert(sizeof(CharClose) == 22);
#pragma pack(pop)
} // namespace QuorinLinkMsg

// The server log-in on the extended storage link, the storage link's layout; the first message there.
void QuorinServerLoginSend();
// Tells every world server, through the service, that the character left (their guild registries mark the
// member offline).
void GDCharCloseSend(int noGuild, const char* guildName, const char* name);
// The same under the name the object life cycle calls it by; flag 1 without a guild.
void GDUserLeftNotice(int flag, const char* guildName, const char* name);
// C1 03 40, sent once after the start: the service answers with the guild records (0x40).
void QuorinGuildListRequestSend();

// The guild requests. The member of 32 and the user of 35 are named by their object index's two bytes.
void GDReqGuildMemberAdd(int index, const char* guildName, const char* member);
void GDReqGuildMemberInfo(int index);
void GDReqGuildScoreUpdate(const char* guildName, int32_t score);
// E1 and E2 name the requester's own guild; nothing goes out for a user without one.
void GDReqGuildAssignStatus(int index, uint8_t kind, uint8_t status, const char* member);
void GDReqGuildAssignType(int index, uint8_t type);
