// The world server's client packet dispatcher with a character in the world: whole frames as the
// framing hands them on (C3/C4 frames as deciphered ones, re-headed as C1/C2), from the sender, with a
// second character standing beside it. Frames of 2048 bytes or more never reach the dispatcher.
// The input is the frames one after the other; bytes that are no whole frame end it. The clock moves
// 500 ms before each frame.
#include "tests/fuzz/world_harness.h"
#include "world/base/client_engine.h"
#include "world/base/world_lock.h"
#include "world/handlers/client/protocol_core.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Characters c = fuzz::EnterCharacters();
    std::span<const uint8_t> rest(data, size);
    while (true)
    {
        const fuzz::FrameAt at = fuzz::WholeFrame(rest);
        if (at.size == 0 || at.size > kMaxClientFrame)
            break;
        std::vector<uint8_t> frame(rest.begin(), rest.begin() + at.size);
        rest = rest.subspan(static_cast<size_t>(at.size));
        const bool enciphered = frame[0] == 0xC3 || frame[0] == 0xC4;
        if (enciphered)
            frame[0] = frame[0] == 0xC3 ? 0xC1 : 0xC2;
        fuzz::AdvanceTicks(500);
        CsLock world(WorldLock());
        if (fuzz::Closed(c.sender))
            break;
        const int length = enciphered ? at.size - at.head : at.size;
        ProtocolCore(frame[static_cast<size_t>(at.head)], frame.data(), length, c.sender, enciphered ? 1 : 0);
    }
    fuzz::Leave(c.sender);
    return 0;
}
