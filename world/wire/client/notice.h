#pragma once
// The notice frame (C1 0D) that every subsystem shows to players, its builders and senders.
// Texts are cut to 238 characters, the most that the one-byte frame size can carry.
#include "platform/format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr size_t NOTICE_HEADER_SIZE = 13;
constexpr size_t NOTICE_TRAILER_SIZE = 3;
constexpr size_t NOTICE_MAX_TEXT = 255 - NOTICE_HEADER_SIZE - 1 - NOTICE_TRAILER_SIZE; // 238

#pragma pack(push, 1)
struct NoticePacket
{
    uint8_t c = 0xC1;
    uint8_t size = 0;    // text length + 17
    uint8_t headcode = 0x0D;
    uint8_t type = 0;    // the client's display kind; 0 and 1 nearly everywhere
    uint8_t count = 0;   // bytes 4-12: display settings of the scrolling kinds
    uint8_t further = 0;
    uint16_t delay = 0;
    uint32_t colour = 0;
    uint8_t speed = 0;
    char Notice[NOTICE_MAX_TEXT + 1 + NOTICE_TRAILER_SIZE] = {}; // text, zero, three trailing zeros
};
#pragma pack(pop)
static_assert(sizeof(NoticePacket) == 255, "NoticePacket is the longest C1 frame");
static_assert(offsetof(NoticePacket, Notice) == NOTICE_HEADER_SIZE);

// The text unchanged (a percent sign stays a percent sign); display bytes 0.
void NoticeMake(NoticePacket& frame, uint8_t type, std::string_view text);
void NoticeMakeFormat(NoticePacket& frame, uint8_t type, const char* format, ...) PRINTF_FORMAT(3, 4);
// Formats the text into the frame, completes head, size and marker and sends it to the object;
// the caller has set the type and display bytes.
void NoticeSendFormat(NoticePacket& frame, int objectIndex, const char* format, ...) PRINTF_FORMAT(3, 4);
void NoticeSendToUser(int objectIndex, uint8_t type, uint8_t count, uint8_t further, uint16_t delay, uint32_t colour,
                      uint8_t speed, const char* format, ...) PRINTF_FORMAT(8, 9);
// To every user in play whose close countdown is not running.
void NoticeSendToAll(uint8_t type, uint8_t count, uint8_t further, uint16_t delay, uint32_t colour, uint8_t speed,
                     const char* format, ...) PRINTF_FORMAT(7, 8);
// Any C1 frame, by the size in its byte 1, to every user in play.
void AllUsersPacketSend(const uint8_t* frame);

// The frame's length on the wire (its byte 1).
inline size_t NoticeLength(const NoticePacket& frame)
{
    return frame.size;
}
