#pragma once
// The coloured message C1 B1 FA 10: a text with a tag, a colour, the world server's name and a character's
// name. One user gets it from the reset service and the custom quest; every playing user gets the enter and
// leave announcements.
#include "common/packet_frame.h"

#include <cstdint>

struct OBJECT_DATA;

#pragma pack(push, 1)
struct PMSG_COLOR_MESSAGE
{
    PBMSG_HEAD2 h;
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
    char ServerName[50];
    char Tag[20];     // at most 19 characters and a zero
    char Name[10];    // the character's name field, whole
    char Message[90]; // at most 89 characters and a zero
};
#pragma pack(pop)
static_assert(sizeof(PMSG_COLOR_MESSAGE) == 177);

// The text starts at the first byte of its field. A null tag or text is sent empty.
PMSG_COLOR_MESSAGE BuildColorMessage(const OBJECT_DATA& character, uint8_t red, uint8_t green, uint8_t blue,
                                     const char* tag, const char* text);
// To the receiving user, who is also the character named.
void ColorMessageSend(int index, uint8_t red, uint8_t green, uint8_t blue, const char* tag, const char* text);
// The announcement of a character to every playing user.
void ColorMessageSendAll(const OBJECT_DATA& character, uint8_t red, uint8_t green, uint8_t blue, const char* tag,
                         const char* text);
