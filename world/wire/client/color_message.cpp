#include "world/wire/client/color_message.h"

#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"

#include <cstring>

namespace
{
template <size_t N>
void CopyCut(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text != nullptr)
        std::strncpy(field, text, N - 1);
}
} // namespace

PMSG_COLOR_MESSAGE BuildColorMessage(const OBJECT_DATA& character, uint8_t red, uint8_t green, uint8_t blue,
                                     const char* tag, const char* text)
{
    PMSG_COLOR_MESSAGE frame{};
    frame.h.set(0xFA, 0x10, sizeof(frame));
    frame.Red = red;
    frame.Green = green;
    frame.Blue = blue;
    static_assert(sizeof(frame.ServerName) == sizeof(gConfigread.ServerName));
    std::memcpy(frame.ServerName, gConfigread.ServerName, sizeof(frame.ServerName));
    std::memcpy(frame.Name, character.Name, sizeof(frame.Name));
    CopyCut(frame.Tag, tag);
    CopyCut(frame.Message, text);
    return frame;
}

void ColorMessageSend(int index, uint8_t red, uint8_t green, uint8_t blue, const char* tag, const char* text)
{
    if (!gObjIndexInRange(index))
        return;
    const PMSG_COLOR_MESSAGE frame = BuildColorMessage(gObj[index], red, green, blue, tag, text);
    ClientPacketSend(index, &frame, sizeof(frame));
}

void ColorMessageSendAll(const OBJECT_DATA& character, uint8_t red, uint8_t green, uint8_t blue, const char* tag,
                         const char* text)
{
    const PMSG_COLOR_MESSAGE frame = BuildColorMessage(character, red, green, blue, tag, text);
    const int end = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < end; ++i)
    {
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            ClientPacketSend(i, &frame, sizeof(frame));
    }
}
