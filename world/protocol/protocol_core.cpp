#include "world/protocol/protocol_core.h"

#include "common/log.h"
#include "world/frame/world_lock.h"

#include <algorithm>

namespace
{
constexpr size_t kMaxRecordedCalls = 1024;

std::vector<ProtocolCoreCall>& Recorded()
{
    static std::vector<ProtocolCoreCall> calls;
    return calls;
}
} // namespace

void ProtocolCore(uint8_t headCode, const uint8_t* frame, int length, int index, int enciphered)
{
    // TODO(build): the dispatcher by head code and sub code (client protocol); until then each call is
    // only kept and logged.
    CsLock lock(WorldLock());
    std::vector<ProtocolCoreCall>& calls = Recorded();
    if (calls.size() >= kMaxRecordedCalls)
        calls.erase(calls.begin());
    ProtocolCoreCall call;
    call.headCode = headCode;
    call.length = length;
    call.index = index;
    call.enciphered = enciphered;
    if (frame != nullptr && length > 0)
    {
        // The whole frame as it stands: its size field counts the head too.
        const int size = frame[0] == 0xC1 ? frame[1] : (frame[1] << 8) | frame[2];
        call.frame.assign(frame, frame + std::max(size, 0));
    }
    calls.push_back(std::move(call));
    gLog.LogAdd("ProtocolCore [%d] head %02X length %d enciphered %d", index, headCode, length, enciphered);
}

std::vector<ProtocolCoreCall> ProtocolCoreRecordedCalls()
{
    CsLock lock(WorldLock());
    return Recorded();
}

void ProtocolCoreClearRecordedCalls()
{
    CsLock lock(WorldLock());
    Recorded().clear();
}
