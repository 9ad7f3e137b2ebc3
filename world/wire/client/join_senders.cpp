#include "world/wire/client/join_senders.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace
{
// How long a refusal may wait for room on a fresh socket; it never waits under the world lock.
constexpr int kRefusalWaitMs = 200;
} // namespace

void GCJoinResultSend(int index)
{
    uint8_t frame[12] = {0xC1, 0x0C, 0xF1, 0x00, 0x01};
    frame[5] = static_cast<uint8_t>((index >> 8) & 0xFF);
    frame[6] = static_cast<uint8_t>(index & 0xFF);
    std::memcpy(frame + 7, g_MapServerManager.ClientVersion(), 5);
    ClientPacketSend(index, frame, sizeof(frame));
    if (gObjIndexInRange(index))
    {
        const uint32_t now = GetTickCount();
        gObj[index].ConnectTick = now;
        gObj[index].LastLiveTick = now;
    }
}

void GCServerFullSend(int socket)
{
    if (socket < 0)
    {
        gLog.LogAdd("INVALID_SOCKET %s %d", "wsValdor", 130);
        return;
    }
    static const uint8_t kFull[5] = {0xC1, 0x05, 0xF1, 0x01, 0x04};
    size_t sent = 0;
    while (sent < sizeof(kFull))
    {
        const ssize_t n = ::send(socket, kFull + sent, sizeof(kFull) - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
        {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            pollfd p{socket, POLLOUT, 0};
            if (::poll(&p, 1, kRefusalWaitMs) > 0)
                continue;
        }
        return; // any other error, or no room in time: give up silently
    }
}

bool GCAntiHackKickSend(int index)
{
    uint8_t frame[104] = {0xC1, 0x68, 0xFA, 0xA5};
    for (int i = 4; i < 104; ++i)
        frame[i] = static_cast<uint8_t>(platform::rand() % 255);
    const bool result = ClientPacketSend(index, frame, sizeof(frame));
    // Only the first kick starts the grace: a client that earns a kick again within it must not push its close
    // further away.
    if (gObjIndexInRange(index) && gObj[index].KickTick == 0)
        gObj[index].KickTick = GetTickCount64();
    return result;
}

void GCCloseResultSend(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC3, 0x05, 0xF1, 0x02, result};
    ClientPacketSend(index, frame, sizeof(frame));
}
