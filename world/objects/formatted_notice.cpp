#include "world/objects/formatted_notice.h"

#include "world/base/client_engine.h"
#include "world/wire/client/notice.h"

#include <cstdarg>
#include <cstdio>

void gObjSendFormattedNotice(int index, const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[512] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    NoticePacket frame;
    NoticeMake(frame, 1, text);
    ClientPacketSend(index, &frame, static_cast<int>(NoticeLength(frame)));
}
