#include "world/base/client_engine_framing.h"

#include "world/base/client_engine.h"
#include "world/base/engine_moments.h"
#include "world/base/stream_packet_engine.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t TypeByte(int headOffset, bool enciphered)
{
    return enciphered ? (headOffset == 2 ? 0xC3 : 0xC4) : (headOffset == 2 ? 0xC1 : 0xC2);
}

// Room for one frame of size bytes: a frame staged never grows (a plain text is shorter than its cipher
// text), so a read's frames fit in the bytes it held.
uint8_t* Room(ReceivedBatch& batch, int size)
{
    const size_t need = static_cast<size_t>(batch.used) + static_cast<size_t>(size);
    if (batch.bytes.size() < need)
        batch.bytes.resize(std::max(need, static_cast<size_t>(kClientBufferSize)));
    return batch.bytes.data() + batch.used;
}

void Push(ReceivedBatch& batch, ReceivedStep step, uint8_t headCode, uint8_t enciphered, int length, int stored)
{
    ReceivedFrame& f = batch.frames.emplace_back();
    f.step = step;
    f.headCode = headCode;
    f.enciphered = enciphered;
    f.at = batch.used;
    f.length = length;
    if (step == ReceivedStep::Ready)
    {
        // The route reads the frame's head code, its first four bytes and its length alone.
        const uint8_t* frame = batch.bytes.data() + batch.used;
        uint32_t head = 0;
        for (int i = 0; i < 4 && i < stored; ++i)
            head |= static_cast<uint32_t>(frame[i]) << (8 * i);
        RouteMemo& memo = batch.lastRoute;
        if (!memo.valid || memo.headCode != headCode || memo.enciphered != enciphered || memo.length != length ||
            memo.head != head)
        {
            memo.route = gMomentFrameRoute.Ask(headCode, frame, length, enciphered).value_or(ProtocolRoute{});
            memo.ignored = gMomentRouteIgnored.Ask(memo.route).value_or(false);
            memo.headCode = headCode;
            memo.enciphered = enciphered;
            memo.length = length;
            memo.head = head;
            memo.valid = true;
        }
        f.route = memo.route;
        f.ignored = memo.ignored;
    }
    batch.used += stored;
}

// The common path of a frame: a C1/C2 frame the stage would take, or a C3/C4 frame whose body deciphers to
// one; false leaves it to the full checks under the world lock.
bool StageReady(const uint8_t* p, int size, int h, ReceiveCipher& cipher, ReceivedBatch& batch)
{
    uint8_t* out = Room(batch, size);
    if (p[0] == TypeByte(h, false))
    {
        if (size <= h || size >= CStreamPacketEngine_Server::kBufferSize)
            return false;
        FrameXorUndoCopy(p, out, size, h, cipher.XorTable());
        Push(batch, ReceivedStep::Ready, p[h], 0, size, size);
        return true;
    }
    const int cipherLength = size - h;
    if (cipherLength > CPacketEncrypt::kMaxCipherLength)
        return false;
    const int plainLength = cipher.Decrypt(out + h, p + h, cipherLength);
    if (plainLength < 1 || plainLength > CPacketEncrypt::kAreaSize)
        return false;
    const int frameLength = plainLength + h;
    if ((h == 2 && frameLength > 255) || frameLength >= CStreamPacketEngine_Server::kBufferSize)
        return false;
    ReheadAsPlain(out, h, frameLength);
    const uint8_t headCode = out[h];
    FrameXorUndoCopy(out, out, frameLength, h, cipher.XorTable());
    Push(batch, ReceivedStep::Ready, headCode, 1, plainLength, frameLength);
    return true;
}

void End(ReceivedBatch& batch, ReceivedStep step, int at, int size, int32_t& held)
{
    ReceivedFrame& f = batch.frames.emplace_back();
    f.step = step;
    f.at = at;
    f.size = size;
    held = 0;
}
} // namespace

bool ReadFrameHead(const uint8_t* p, int& size, int& headOffset)
{
    switch (p[0])
    {
    case 0xC1:
    case 0xC3:
        size = p[1];
        headOffset = 2;
        return true;
    case 0xC2:
    case 0xC4:
        size = (p[1] << 8) | p[2];
        headOffset = 3;
        return true;
    default:
        return false;
    }
}

void ReheadAsPlain(uint8_t* frame, int headOffset, int frameLength)
{
    frame[0] = TypeByte(headOffset, false);
    if (headOffset == 2)
        frame[1] = static_cast<uint8_t>(frameLength);
    else
    {
        frame[1] = static_cast<uint8_t>(frameLength >> 8);
        frame[2] = static_cast<uint8_t>(frameLength & 0xFF);
    }
}

void CutReceivedFrames(uint8_t* buffer, int32_t& held, ReceiveCipher& cipher, ReceivedBatch& batch)
{
    batch.frames.clear();
    batch.used = 0;
    batch.signOfLife = false;
    batch.moved = 0;
    int offset = 0;
    while (true)
    {
        int size = 0;
        int headOffset = 0;
        bool complete = false;
        if (held >= 3)
        {
            if (!ReadFrameHead(buffer + offset, size, headOffset))
                return End(batch, ReceivedStep::HeadError, offset, held, held);
            if (size == 0)
                return End(batch, ReceivedStep::SizeZero, offset, 0, held);
            // A frame that can never fit the receive buffer would only stall the connection.
            if (size > kClientBufferSize)
                return End(batch, ReceivedStep::TooLarge, offset, size, held);
            complete = size <= held;
        }
        if (!complete)
        {
            if (offset == 0)
                return;
            std::memmove(buffer, buffer + offset, static_cast<size_t>(held));
            batch.moved = held;
            return;
        }
        if (offset == 0)
            batch.signOfLife = true;
        const uint8_t* p = buffer + offset;
        if (!StageReady(p, size, headOffset, cipher, batch))
        {
            std::memcpy(Room(batch, size), p, static_cast<size_t>(size));
            Push(batch, ReceivedStep::AsSent, 0, 0, size, size);
        }
        offset += size;
        held -= size;
        if (held <= 0)
        {
            held = 0;
            return;
        }
    }
}
