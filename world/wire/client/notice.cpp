#include "world/wire/client/notice.h"

#include "world/base/client_engine.h"
#include "world/data/object_table.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Head code, size and the zero bytes after the text.
void Complete(NoticePacket& frame, size_t textLength)
{
    frame.c = 0xC1;
    frame.headcode = 0x0D;
    frame.size = static_cast<uint8_t>(textLength + NOTICE_HEADER_SIZE + 1 + NOTICE_TRAILER_SIZE);
    std::memset(frame.Notice + textLength, 0, 1 + NOTICE_TRAILER_SIZE);
}

size_t FormatText(NoticePacket& frame, const char* format, va_list args)
{
    const int written = std::vsnprintf(frame.Notice, NOTICE_MAX_TEXT + 1, format, args);
    if (written < 0)
    {
        frame.Notice[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(written) > NOTICE_MAX_TEXT ? NOTICE_MAX_TEXT : static_cast<size_t>(written);
}

void SetDisplay(NoticePacket& frame, uint8_t type, uint8_t count, uint8_t further, uint16_t delay, uint32_t colour,
                uint8_t speed)
{
    frame.type = type;
    frame.count = count;
    frame.further = further;
    frame.delay = delay;
    frame.colour = colour;
    frame.speed = speed;
}


void SendFrame(int objectIndex, const uint8_t* frame)
{
    ClientPacketSend(objectIndex, frame, frame[1]);
}

void SendToUsersInPlay(const uint8_t* frame, bool skipClosing)
{
    if (gObj == nullptr)
    {
        return;
    }
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        const OBJECT_DATA& obj = gObj[index];
        if (obj.Connected == PLAYER_PLAYING && obj.Type == OBJ_USER && (!skipClosing || obj.CloseCount <= 0))
        {
            SendFrame(index, frame);
        }
    }
}
}

void NoticeMake(NoticePacket& frame, uint8_t type, std::string_view text)
{
    const size_t length = text.size() > NOTICE_MAX_TEXT ? NOTICE_MAX_TEXT : text.size();
    SetDisplay(frame, type, 0, 0, 0, 0, 0);
    std::memcpy(frame.Notice, text.data(), length);
    Complete(frame, length);
}

void NoticeMakeFormat(NoticePacket& frame, uint8_t type, const char* format, ...)
{
    SetDisplay(frame, type, 0, 0, 0, 0, 0);
    va_list args;
    va_start(args, format);
    const size_t length = FormatText(frame, format, args);
    va_end(args);
    Complete(frame, length);
}

void NoticeSendFormat(NoticePacket& frame, int objectIndex, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t length = FormatText(frame, format, args);
    va_end(args);
    Complete(frame, length);
    SendFrame(objectIndex, reinterpret_cast<const uint8_t*>(&frame));
}

void NoticeSendToUser(int objectIndex, uint8_t type, uint8_t count, uint8_t further, uint16_t delay, uint32_t colour,
                      uint8_t speed, const char* format, ...)
{
    NoticePacket frame;
    SetDisplay(frame, type, count, further, delay, colour, speed);
    va_list args;
    va_start(args, format);
    const size_t length = FormatText(frame, format, args);
    va_end(args);
    Complete(frame, length);
    SendFrame(objectIndex, reinterpret_cast<const uint8_t*>(&frame));
}

void NoticeSendToAll(uint8_t type, uint8_t count, uint8_t further, uint16_t delay, uint32_t colour, uint8_t speed,
                     const char* format, ...)
{
    NoticePacket frame;
    SetDisplay(frame, type, count, further, delay, colour, speed);
    va_list args;
    va_start(args, format);
    const size_t length = FormatText(frame, format, args);
    va_end(args);
    Complete(frame, length);
    SendToUsersInPlay(reinterpret_cast<const uint8_t*>(&frame), true);
}

void AllUsersPacketSend(const uint8_t* frame)
{
    if (frame == nullptr || frame[0] != 0xC1)
    {
        return;
    }
    SendToUsersInPlay(frame, false);
}
