#include "world/base/stream_packet_engine.h"

#include "common/log.h"
#include "world/base/packet_cipher.h"

#include <cstring>

bool FrameXorUndo(uint8_t* frame, int n, int h)
{
    return FrameXorUndoCopy(frame, frame, n, h);
}

bool CStreamPacketEngine_Server::AddData(const uint8_t* data, int length)
{
    if (data == nullptr || length <= 0 || length >= kBufferSize || held_ + length > kBufferSize)
    {
        gLog.LogAdd("CStreamPacketEngine Adding Buffer Size Error %d", length);
        return false;
    }
    std::memcpy(buffer_ + held_, data, static_cast<size_t>(length));
    held_ = static_cast<uint16_t>(held_ + length);
    return true;
}

int CStreamPacketEngine_Server::ExtractPacket(uint8_t* out)
{
    if (held_ < 2)
        return 2;
    int size = 0;
    int h = 0;
    switch (buffer_[0])
    {
    case 0xC1:
    case 0xC3:
        size = buffer_[1];
        h = 2;
        break;
    case 0xC2:
    case 0xC4:
        if (held_ < 3)
            return 2;
        size = (buffer_[1] << 8) | buffer_[2];
        h = 3;
        break;
    default:
        return 1;
    }
    if (held_ < size)
        return 2;
    if (!FrameXorUndo(buffer_, size, h))
    {
        gLog.LogAddColor(LOG_RED, "CStreamPacketEngine XorData Error %d,%d", size - 1, h);
        return 1;
    }
    std::memcpy(out, buffer_, static_cast<size_t>(size));
    held_ = static_cast<uint16_t>(held_ - size);
    if (held_ > 0)
        std::memmove(buffer_, buffer_ + size, held_);
    return 0;
}
