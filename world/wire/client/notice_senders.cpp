#include "world/wire/client/notice_senders.h"

#include "world/base/client_engine.h"
#include "world/wire/client/notice.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/social/guild_record.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kFormatBuffer = 512;
constexpr size_t kMaxSpeech = 89;

void SendNotice(int index, const NoticePacket& frame)
{
    ClientPacketSend(index, &frame, static_cast<int>(NoticeLength(frame)));
}

using rules::IsPlayingUser;

// C1 01: the object's index high byte first at 3, the text and its zero from 5; empty when the text is
// not 1-89 characters long.
size_t BuildSpeech(uint8_t (&frame)[kMaxSpeech + 6], int index, const char* text)
{
    const size_t length = text != nullptr ? strnlen(text, kMaxSpeech + 1) : 0;
    if (length == 0 || length > kMaxSpeech)
        return 0;
    const size_t size = length + 6;
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(size);
    frame[2] = 0x01;
    PutBE16(frame + 3, index);
    std::memcpy(frame + 5, text, length);
    frame[5 + length] = 0;
    return size;
}
} // namespace

void GCNoticeSend(const char* text, int index, uint8_t type)
{
    NoticePacket frame;
    NoticeMake(frame, type, text != nullptr ? text : "");
    SendNotice(index, frame);
}

void GCNoticeSendAll(const char* text)
{
    GCNoticeSendAllType(text, 0);
}

void GCNoticeSendAllType(const char* text, uint8_t type)
{
    if (gObj == nullptr)
        return;
    NoticePacket frame;
    NoticeMake(frame, type, text != nullptr ? text : "");
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (IsPlayingUser(gObj[i]))
            SendNotice(i, frame);
}

void GCNoticeSendAllFormat(uint8_t type, const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[kFormatBuffer] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    GCNoticeSendAllType(text, type);
}

void GCNoticeSendFormat(int index, uint8_t type, const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[kFormatBuffer] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    GCNoticeSend(text, index, type);
}

void GCNoticeSendToGuild(const GUILD_DATA* guild, const char* text)
{
    if (guild == nullptr)
        return;
    NoticePacket frame;
    NoticeMake(frame, 1, text != nullptr ? text : "");
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
        if (guild->Use[i] != 0 && guild->MemberIndex[i] >= 0)
            SendNotice(guild->MemberIndex[i], frame);
}

void GCMapEventStateSend(int map, uint8_t value, uint8_t state)
{
    if (gObj == nullptr)
        return;
    const uint8_t frame[5] = {0xC1, 0x05, 0x0B, value, state};
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (IsPlayingUser(gObj[i]) && gObj[i].MapNumber == map)
            ClientPacketSend(i, frame, sizeof(frame));
}

void GCChatTargetSend(int index, const char* text, int target)
{
    uint8_t frame[kMaxSpeech + 6] = {};
    const size_t size = BuildSpeech(frame, index, text);
    if (size != 0)
        ClientPacketSend(target, frame, static_cast<int>(size));
}

void GCChatObjectViewportSend(int index, const char* text)
{
    if (!gObjIndexInRange(index))
        return;
    uint8_t frame[kMaxSpeech + 6] = {};
    const size_t size = BuildSpeech(frame, index, text);
    if (size != 0)
        GCSendToViewportUsers(&gObj[index], frame, static_cast<int>(size));
}
