#pragma once
// The frames a slice of the viewport pass made for its users, in the order it made them: sent by the slice's
// worker itself, or kept for the pass's holder, who sends what is left after the slices, in slice order.
#include "world/base/client_engine.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

struct HeldFrames
{
    std::vector<uint8_t> bytes;
    std::vector<std::pair<int, uint32_t>> frames; // the connection and the frame's length
    ClientSliceSends sends;

    void Clear()
    {
        bytes.clear();
        frames.clear();
    }

    void Add(int index, const uint8_t* frame, size_t length)
    {
        bytes.insert(bytes.end(), frame, frame + length);
        frames.emplace_back(index, static_cast<uint32_t>(length));
    }

    // send(index, frame, length) for each frame in order, the users' lines read ahead; keeps, in order, only
    // the frames for which it returns false.
    template <class Send> void ForEach(const Send& send)
    {
        const int count = static_cast<int>(frames.size());
        size_t at = 0;
        size_t kept = 0;
        size_t keptFrames = 0;
        for (int k = 0; k < count; ++k)
        {
            ReadAheadClientSends(k, count, [this](int ahead) { return frames[static_cast<size_t>(ahead)].first; });
            const auto [index, length] = frames[static_cast<size_t>(k)];
            if (!send(index, bytes.data() + at, length))
            {
                std::memmove(bytes.data() + kept, bytes.data() + at, length);
                frames[keptFrames++] = {index, length};
                kept += length;
            }
            at += length;
        }
        bytes.resize(kept);
        frames.resize(keptFrames);
    }

    // On the slice's worker: trySend(index, frame, length) queues a frame or leaves it to the holder; from the
    // first frame of a user left to the holder on, every later frame of that user is his too, so that each
    // user's frames keep their order.
    template <class TrySend> void SendOwn(const TrySend& trySend)
    {
        int leftToHolder = -1;
        ForEach([&trySend, &leftToHolder](int index, const uint8_t* frame, uint32_t length) {
            if (index == leftToHolder || trySend(index, frame, length) == SliceSend::OnHolder)
            {
                leftToHolder = index;
                return false;
            }
            return true;
        });
    }
};
