#pragma once
// The storage service's answer to a load whose read failed, for the loads whose own answer carries no result
// (the character list, the warehouse, the companion and event inventories): a C1 frame of the load's head
// code with a mark and the asking slot. The world server takes nothing from it, so a box it answers is
// never loaded and never saved back over what is stored.
#include "common/packet_frame.h"

#include <cstdint>

#pragma pack(push, 1)
struct LoadFailedFrame // C1, 6
{
    PBMSG_HEAD h;
    uint8_t mark;
    int16_t index;
};
#pragma pack(pop)
static_assert(sizeof(LoadFailedFrame) == 6);

constexpr uint8_t kLoadFailedMark = 0xFF;

inline LoadFailedFrame MakeLoadFailedFrame(uint8_t head, int16_t index)
{
    LoadFailedFrame f{};
    f.h.set(head, sizeof(f));
    f.mark = kLoadFailedMark;
    f.index = index;
    return f;
}

// The frame is a load-failed answer (of any head).
inline const LoadFailedFrame* AsLoadFailedFrame(const uint8_t* frame, int size)
{
    if (frame == nullptr || size != static_cast<int>(sizeof(LoadFailedFrame)) || frame[0] != 0xC1 ||
        frame[1] != sizeof(LoadFailedFrame) || frame[3] != kLoadFailedMark)
        return nullptr;
    return reinterpret_cast<const LoadFailedFrame*>(frame);
}
