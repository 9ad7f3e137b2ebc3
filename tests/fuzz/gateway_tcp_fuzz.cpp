// The gateway's client framing and protocol: the bytes a new client connection receives, cut into
// frames (with the per-second limit) and answered (version check, server list, server address).
//   byte 0: the size of each receive (1 to 255 bytes; 0: the whole rest at once)
//   then the received bytes
#include "gateway/client_engine.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/gateway_harness.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int slot = fuzz::FreshGatewayConnection();
    fuzz::Receive({data + 1, size - 1}, data[0], [slot](const uint8_t* bytes, size_t n) -> size_t {
        CsLock lock(gTvIocpEngine.Lock());
        TvConnection& c = gTvIocpEngine.Connection(slot);
        if (!c.inUse || !c.socket || c.closing)
            return 0;
        // Into the room after the held bytes; a full buffer closes the connection.
        TvIoPart& recv = c.io->recv;
        n = std::min(n, static_cast<size_t>(TV_IO_BUFFER_SIZE - recv.done));
        if (n == 0)
            return 0;
        std::memcpy(recv.main.get() + recv.done, bytes, n);
        recv.done += static_cast<int>(n);
        const bool open = gTvIocpEngine.ParseFrames(slot);
        fuzz::DrainGatewayConnection();
        return open ? n : 0;
    });
    return 0;
}
