#pragma once
// A client read taken apart on its receiving thread, outside the world lock: whole frames cut out of the
// held bytes, C3/C4 bodies deciphered and re-headed, the clients' XOR step undone. Nothing here touches the
// world: the sign of life, the packet count, the dispatch and every log line are left to the steps the
// world lock's holder runs in order (client_engine.cpp).
#include "world/base/packet_cipher.h"
#include "world/base/client_frame_route.h"

#include <cstdint>
#include <vector>

enum class ReceivedStep : uint8_t
{
    Ready,     // staged: counted, then dispatched
    AsSent,    // off the common path (a cipher text that does not decipher, lengths at the stage's edges): the
               // full checks of a frame run on its bytes as received, with their log lines
    HeadError, // type byte not C1-C4 (at: offset, size: bytes held); ends the read
    SizeZero,  // a head announcing 0 bytes; ends the read
    TooLarge,  // a size above the receive buffer (size); ends the read
};

struct ReceivedFrame
{
    ReceivedStep step = ReceivedStep::Ready;
    uint8_t headCode = 0;
    uint8_t enciphered = 0;
    int32_t at = 0;     // Ready, AsSent: where the frame's bytes start in the batch
    int32_t length = 0; // Ready: the length dispatched; AsSent: the bytes received
    int32_t size = 0;   // HeadError: bytes held; TooLarge: the size in the head
    ProtocolRoute route; // Ready: where the dispatcher sends it
    bool ignored = false; // Ready: the dispatcher ignores it, whoever sends it (ProtocolRouteIgnored)
};

// The route of the last frame a thread cut, with what it was worked out from: a client sends the same
// frame many times in a row, and the dispatch table never changes while the server runs.
struct RouteMemo
{
    bool valid = false;
    uint8_t headCode = 0;
    uint8_t enciphered = 0;
    int32_t length = 0;
    uint32_t head = 0; // the frame's first four bytes (those it has)
    ProtocolRoute route;
    bool ignored = false;
};

struct ReceivedBatch
{
    std::vector<ReceivedFrame> frames;
    std::vector<uint8_t> bytes; // the frames' bytes, one after the other
    int32_t used = 0;
    bool signOfLife = false; // a whole frame started the read
    int32_t moved = 0;       // bytes of an incomplete frame moved to the front of the buffer (0: none)
    RouteMemo lastRoute;     // kept from read to read
};

// Size and head length of the frame at p (3 bytes readable); false for a type byte other than C1-C4.
bool ReadFrameHead(const uint8_t* p, int& size, int& headOffset);
// The head of a deciphered C3/C4 frame written as the C1/C2 head of a frame of frameLength bytes.
void ReheadAsPlain(uint8_t* frame, int headOffset, int frameLength);

// Cuts the held bytes of a receive buffer into the batch (emptied first): every whole frame, up to the first
// one that ends the read. The bytes of an incomplete frame behind them move to the front; held becomes their
// count, or 0 after a frame that ends the read.
void CutReceivedFrames(uint8_t* buffer, int32_t& held, ReceiveCipher& cipher, ReceivedBatch& batch);
