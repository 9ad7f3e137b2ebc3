#pragma once
// The chat relays of the client handlers to the storage service (group notices, cross-server whispers,
// option saves) and to the extended storage service (guild notices, group chat, party-matching chat).
#include "common/packet_frame.h"

#include <cstdint>
#include <functional>

namespace ChatRelayMsg
{
#pragma pack(push, 1)
// C1 86 80 0F: a text shown on every world server of the group.
struct MapSvrMsgMultiCast
{
    PBMSG_HEAD2 h;
    uint16_t group;
    char text[128]; // the last byte always 0
};
static_assert(sizeof(MapSvrMsgMultiCast) == 134);

// C1 A0 80 1F: a player's post shown on every world server of the group, in the group post colours.
struct GlobalPostMultiCast
{
    PBMSG_HEAD2 h;
    uint16_t group;
    char name[10];
    char text[90]; // at most 89 characters and a zero
    char serverName[50];
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t unused;
};
static_assert(sizeof(GlobalPostMultiCast) == 160);

// C1 80 C2: a whisper to a name that is not on this server, relayed to the world servers of the group.
struct WhisperOtherChannel
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t group; // 0xFFFF without map-server data
    uint8_t zero6[6];
    int32_t senderIndex;
    char targetName[10];
    char senderName[10];
    char text[90];
    uint8_t zero126[2];
};
static_assert(sizeof(WhisperOtherChannel) == 128);

// C1 38 60: the option block of a character.
struct OptionDataSave
{
    PBMSG_HEAD h;
    char name[11];
    uint8_t skillKey[20];
    uint8_t gameOption;
    uint8_t qKey;
    uint8_t wKey;
    uint8_t eKey;
    uint8_t chatWindow;
    uint8_t rKey;
    int32_t qwerLevel;
    uint8_t enableChangeMode;
    uint8_t pad45;
    int16_t playGuideLvL;
    uint8_t playGuideCheck;
    uint8_t pad49[7];
};
static_assert(sizeof(OptionDataSave) == 56);

// C1 66 38: the guild notice.
struct GuildNoticeSave
{
    PBMSG_HEAD h;
    char guildName[9];
    char notice[90];
};
static_assert(sizeof(GuildNoticeSave) == 102);

// C1 6C 50 / 51 / 52: guild, union and faction chat to the other world servers.
struct GroupChat
{
    PBMSG_HEAD h;
    uint8_t zero3;
    int32_t number;
    char name[10];
    char text[90];
};
static_assert(sizeof(GroupChat) == 108);

// C1 54 A4 12: chat of a matching party.
struct PartyMatchingChat
{
    PBMSG_HEAD2 h;
    int32_t partyNumber;
    char text[63];
    char name[11];
    uint8_t pad82[2];
};
static_assert(sizeof(PartyMatchingChat) == 84);
#pragma pack(pop)
} // namespace ChatRelayMsg

// On the storage link.
void GDReqMapSvrMsgMultiCast(int group, const char* text);
// A missing text sends nothing.
void GDReqGlobalPostMultiCast(int group, int index, const char* text);
void GDWhisperOtherChannelSend(int index, int group, const char* targetName, const char* text);
void GDOptionDataSave(const char* name, const uint8_t* skillKey, uint8_t gameOption, uint8_t qKey, uint8_t wKey,
                      uint8_t eKey, uint8_t chatWindow, uint8_t rKey, int32_t qwerLevel, uint8_t enableChangeMode,
                      int16_t playGuideLvL, uint8_t playGuideCheck);

// On the extended storage link. chatFrame: the client's chat message (name at 3, text at 13), of chatSize bytes.
void GDReqGuildNoticeSave(const char* guildName, const char* notice);
void GDGuildServerGroupChattingSend(int32_t guildNumber, const uint8_t* chatFrame, int chatSize);
void GDUnionServerGroupChattingSend(int32_t unionNumber, const uint8_t* chatFrame, int chatSize);
void GDGensServerGroupChattingSend(int32_t faction, const uint8_t* chatFrame, int chatSize);
void GDReqPartyMatchingChat(const char* text, const char* senderName, int32_t partyNumber);

// A frame on the storage link (0) or the extended storage link (1), seen by the test observer below.
void SendOnStorageLink(int link, const void* frame, int length);
// On the storage link, seen by the test observer as link 0: a save kept until the storage service confirms it
// (KestrinSaveSend, needless once a newer save of its records is kept), and a request for the user slot that goes behind the saves
// still waiting (KestrinRequestSend).
void SaveOnStorageLink(const void* frame, int length);
void RequestOnStorageLink(const void* frame, int length, int index);

// Tests only: while an observer is set, the frames of SendOnStorageLink go to it instead of the links (link 0 the
// storage link, 1 the extended storage link). An empty observer ends it.
using ChatRelayObserver = std::function<void(int link, const uint8_t* frame, int length)>;
void SetChatRelayObserverForTest(ChatRelayObserver observer);
