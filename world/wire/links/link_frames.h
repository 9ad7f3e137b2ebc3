#pragma once
// Reading the fields of a received link frame.
#include <cstdint>
#include <cstring>

// A little-endian field at a frame offset the caller has checked against the frame's length.
template <class T>
T ReadAt(const uint8_t* frame, int offset)
{
    T value;
    std::memcpy(&value, frame + offset, sizeof(T));
    return value;
}

// The frame's first byte is C1 (the one-byte size).
inline bool IsC1Frame(const uint8_t* frame)
{
    return frame[0] == 0xC1;
}
