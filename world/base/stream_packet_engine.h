#pragma once
// A one-frame staging buffer: a received frame goes in, comes out with the clients' XOR step undone,
// and any bytes behind it move to the front.
#include "world/base/packet_cipher.h"

#include <cstdint>
#include <cstring>

class CStreamPacketEngine_Server
{
public:
    static constexpr int kBufferSize = 2048;

    CStreamPacketEngine_Server() = default;
    virtual ~CStreamPacketEngine_Server() = default;

    // Refused (false) for a length of 0, of 2048 or more, or one that does not fit behind the held bytes.
    bool AddData(const uint8_t* data, int length);
    // 0 done (the frame copied into out, which must hold kBufferSize bytes), 1 bad head or too short
    // for the XOR step, 2 not all bytes of the frame staged yet.
    int ExtractPacket(uint8_t* out);

    uint16_t HeldLength() const { return held_; }

private:
    uint16_t held_ = 0;
    uint8_t buffer_[kBufferSize]; // only the held bytes are ever read: not cleared for each frame
};

// Undoes the XOR step in place over a frame of length n whose head code sits at h; false when the frame
// is too short (n - 1 below h).
bool FrameXorUndo(uint8_t* frame, int n, int h);
// The same from in to out (n bytes) with the given table, the head copied as it is; in and out may be the
// same buffer. Inline: the receive path runs it for every frame.
inline bool FrameXorUndoCopy(const uint8_t* in, uint8_t* out, int n, int h, const FrameXorTableBytes& table)
{
    if (n - 1 < h)
        return false;
    // Downwards, so in[i - 1] is still the received value when out[i] is written over it in place.
    for (int i = n - 1; i >= h + 1; --i)
        out[i] = static_cast<uint8_t>(in[i] ^ in[i - 1] ^ table[static_cast<size_t>(i % 32)]);
    if (out != in)
        std::memcpy(out, in, static_cast<size_t>(h + 1));
    return true;
}
// With the table in use (FrameXorTable), under the world lock.
inline bool FrameXorUndoCopy(const uint8_t* in, uint8_t* out, int n, int h)
{
    return FrameXorUndoCopy(in, out, n, h, FrameXorTable);
}
