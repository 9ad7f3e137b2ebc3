#include "common/packet_frame.h"

FrameStatus ParseFrameHead(const uint8_t* data, size_t held, bool allowEnciphered, FrameInfo& info)
{
    if (held < 1)
        return FrameStatus::Incomplete;
    uint8_t type = data[0];
    bool wide;
    if (type == 0xC1 || (allowEnciphered && type == 0xC3))
        wide = false;
    else if (type == 0xC2 || (allowEnciphered && type == 0xC4))
        wide = true;
    else
        return FrameStatus::BadType;
    size_t needed = wide ? 3 : 2;
    if (held < needed)
        return FrameStatus::Incomplete;
    info.type = type;
    info.size = wide ? (static_cast<size_t>(data[1]) << 8) | data[2] : data[1];
    info.headOffset = wide ? 3 : 2;
    if (info.size == 0)
        return FrameStatus::ZeroSize;
    return held >= info.size ? FrameStatus::Complete : FrameStatus::Incomplete;
}
