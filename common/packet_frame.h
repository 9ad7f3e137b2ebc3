#pragma once
// The frame head of every TCP link: C1/C3 with a one-byte size, C2/C4 with a two-byte big-endian
// size, then the head code and, where the family has one, a sub code.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct PBMSG_HEAD // C1 / C3
{
    uint8_t c;
    uint8_t size;
    uint8_t headcode;

    void set(uint8_t head, uint8_t frameSize, uint8_t type = 0xC1)
    {
        c = type;
        size = frameSize;
        headcode = head;
    }
};
static_assert(sizeof(PBMSG_HEAD) == 3);

struct PBMSG_HEAD2 // C1 / C3 with a sub code
{
    uint8_t c;
    uint8_t size;
    uint8_t headcode;
    uint8_t subcode;

    void set(uint8_t head, uint8_t sub, uint8_t frameSize, uint8_t type = 0xC1)
    {
        c = type;
        size = frameSize;
        headcode = head;
        subcode = sub;
    }
};
static_assert(sizeof(PBMSG_HEAD2) == 4);

struct PWMSG_HEAD // C2 / C4
{
    uint8_t c;
    uint8_t sizeH;
    uint8_t sizeL;
    uint8_t headcode;

    void set(uint8_t head, uint16_t frameSize, uint8_t type = 0xC2)
    {
        c = type;
        sizeH = static_cast<uint8_t>(frameSize >> 8);
        sizeL = static_cast<uint8_t>(frameSize & 0xFF);
        headcode = head;
    }
    uint16_t Size() const { return static_cast<uint16_t>((sizeH << 8) | sizeL); }
};
static_assert(sizeof(PWMSG_HEAD) == 4);

struct PWMSG_HEAD2 // C2 / C4 with a sub code
{
    uint8_t c;
    uint8_t sizeH;
    uint8_t sizeL;
    uint8_t headcode;
    uint8_t subcode;

    void set(uint8_t head, uint8_t sub, uint16_t frameSize, uint8_t type = 0xC2)
    {
        c = type;
        sizeH = static_cast<uint8_t>(frameSize >> 8);
        sizeL = static_cast<uint8_t>(frameSize & 0xFF);
        headcode = head;
        subcode = sub;
    }
    uint16_t Size() const { return static_cast<uint16_t>((sizeH << 8) | sizeL); }
};
static_assert(sizeof(PWMSG_HEAD2) == 5);
#pragma pack(pop)

struct FrameInfo
{
    uint8_t type = 0;      // 0xC1..0xC4
    size_t size = 0;       // whole frame, head included
    size_t headOffset = 0; // offset of the head code: 2 or 3
};

enum class FrameStatus
{
    Complete,   // a whole frame is held
    Incomplete, // more bytes needed
    BadType,    // first byte is none of the accepted types
    ZeroSize,   // the size field reads 0
};

// Reads the head of the frame at data. allowEnciphered: C3/C4 are accepted too (client links only).
FrameStatus ParseFrameHead(const uint8_t* data, size_t held, bool allowEnciphered, FrameInfo& info);
