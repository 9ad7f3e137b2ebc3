// The world server's client framing and cipher: the bytes a connection receives before its log-in, cut
// into C1-C4 frames, C3/C4 bodies deciphered, the XOR step undone, the packet limit counted, and each
// frame dispatched.
//   byte 0: the size of each receive (1 to 255 bytes; 0: the whole rest at once)
//   byte 1: 1 = the rest are plain C1/C2 frames that go out enciphered, as a client sends them
//           (a tail that is no whole frame goes as it is); anything else = the rest goes as it is
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/world_harness.h"
#include "world/base/client_engine.h"
#include "world/base/world_lock.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    std::vector<uint8_t> stream;
    std::span<const uint8_t> rest(data + 2, size - 2);
    if (data[1] == 1)
    {
        while (!rest.empty())
        {
            const fuzz::FrameAt at = fuzz::WholeFrame(rest);
            const std::vector<uint8_t> wire = at.size > 0 ? fuzz::EncipherAsClient(rest.first(at.size))
                                                          : std::vector<uint8_t>{};
            if (wire.empty())
            {
                stream.insert(stream.end(), rest.begin(), rest.end());
                break;
            }
            stream.insert(stream.end(), wire.begin(), wire.end());
            rest = rest.subspan(static_cast<size_t>(at.size));
        }
    }
    else
    {
        stream.assign(rest.begin(), rest.end());
    }

    const int index = fuzz::FreshConnection();
    fuzz::Receive(stream, data[0], [index](const uint8_t* bytes, size_t n) -> size_t {
        CsLock world(WorldLock());
        ClientIoContext* ctx = gObj[index].ConnectionContext;
        if (ctx == nullptr || fuzz::Closed(index))
            return 0;
        // Into the room after the held bytes; a full buffer reads nothing.
        n = std::min(n, static_cast<size_t>(kClientBufferSize - ctx->Recv.Done));
        if (n == 0)
            return 0;
        std::memcpy(ctx->Recv.Buffer.data() + ctx->Recv.Done, bytes, n);
        ctx->Recv.Done += static_cast<int32_t>(n);
        return IocpRecvParse(&ctx->Recv, index) ? n : 0;
    });
    fuzz::Leave(index);
    return 0;
}
