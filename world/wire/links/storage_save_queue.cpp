#include "world/wire/links/storage_save_queue.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/wire/service_link_sockets.h"

#include <deque>
#include <string>
#include <vector>

namespace
{
struct WaitingSave
{
    uint8_t head = 0;
    std::string owner;
    std::vector<uint8_t> frame;
    bool request = false; // a request, not a save
    int index = -1;          // the user slot that asked (-1: the request is the server's own)
    uint64_t connection = 0; // the slot's connection that asked
};

std::deque<WaitingSave> gWaiting;
size_t gWaitingBytes = 0;

// What the link's send queue may hold before the next waiting save goes in: half of it, so that a burst
// of saves never fills it (a full send queue closes the link).
constexpr int kFlushHighWater = wsPellamCli::kBufferSize / 2;

bool LinkTakes(int length)
{
    return KestrinLinkReady() && wsKestrinLink.QueuedBytes() + length <= kFlushHighWater;
}

// The head code of a C1 or C2 frame whose size field matches its length; -1 otherwise.
int HeadOf(const uint8_t* frame, int length)
{
    if (frame == nullptr || length < 3)
        return -1;
    if (frame[0] == 0xC1 && frame[1] == length)
        return frame[2];
    if (frame[0] == 0xC2 && length >= 4 && ((frame[1] << 8) | frame[2]) == length)
        return frame[3];
    return -1;
}

bool Enqueue(uint8_t head, const uint8_t* frame, int length, const char* owner, bool request, int requestIndex)
{
    const std::string who = owner != nullptr ? owner : "";
    if (!who.empty())
    {
        for (WaitingSave& waiting : gWaiting)
        {
            if (waiting.head == head && waiting.owner == who)
            {
                gWaitingBytes = gWaitingBytes - waiting.frame.size() + static_cast<size_t>(length);
                waiting.frame.assign(frame, frame + length);
                return true;
            }
        }
    }
    if (gWaiting.size() >= kSaveQueueMaxFrames || gWaitingBytes + static_cast<size_t>(length) > kSaveQueueMaxBytes)
    {
        gLog.LogAddColor(LOG_RED, "[KestrinSaveQueue] full (%zu saves, %zu bytes): save 0x%02X of [%s] not kept",
                         gWaiting.size(), gWaitingBytes, head, who.c_str());
        return false;
    }
    if (gWaiting.empty())
        gLog.LogAddColor(LOG_ORANGE, KestrinLinkReady()
                                         ? "[KestrinSaveQueue] the storage link's send queue is over half full: saves "
                                           "wait for room in it"
                                         : "[KestrinSaveQueue] the storage link is not ready: saves wait for it");
    WaitingSave waiting{head, who, std::vector<uint8_t>(frame, frame + length)};
    if (request)
    {
        waiting.request = true;
        waiting.index = requestIndex;
        waiting.connection = requestIndex >= 0 ? ClientConnectionGeneration(requestIndex) : 0;
    }
    gWaiting.push_back(std::move(waiting));
    gWaitingBytes += static_cast<size_t>(length);
    return true;
}

void TakeFront()
{
    gWaitingBytes -= gWaiting.front().frame.size();
    gWaiting.pop_front();
}

bool SendOrKeep(const void* data, int length, const char* owner, bool request, int requestIndex)
{
    const uint8_t* frame = static_cast<const uint8_t*>(data);
    const int head = HeadOf(frame, length);
    if (head < 0)
    {
        gLog.LogAdd("error-L2 : [KestrinSaveQueue] malformed save frame of %d bytes", length);
        return false;
    }
    if (gWaiting.empty() && LinkTakes(length) && wsKestrinLink.SendPacket(frame, length))
        return true;
    if (!Enqueue(static_cast<uint8_t>(head), frame, length, owner, request, requestIndex))
        return false;
    KestrinSaveQueueFlush();
    return true;
}
} // namespace

bool KestrinSaveSend(const void* data, int length, const char* owner)
{
    return SendOrKeep(data, length, owner, false, -1);
}

bool KestrinRequestSend(const void* frame, int length, int index)
{
    if (!wsKestrinLink.IsUp() || index < 0)
        return wsKestrinLink.SendPacket(frame, length);
    return SendOrKeep(frame, length, "", true, index);
}

bool KestrinAfterSavesSend(const void* frame, int length)
{
    if (!wsKestrinLink.IsUp())
        return false;
    return SendOrKeep(frame, length, "", true, -1);
}

void KestrinSaveQueueLinkClosed()
{
    std::erase_if(gWaiting, [](const WaitingSave& waiting) {
        if (waiting.request)
            gWaitingBytes -= waiting.frame.size();
        return waiting.request;
    });
}

void KestrinSaveQueueDrop(uint8_t head, const char* owner)
{
    const std::string who = owner != nullptr ? owner : "";
    for (auto waiting = gWaiting.begin(); waiting != gWaiting.end(); ++waiting)
    {
        if (!who.empty() && !waiting->request && waiting->head == head && waiting->owner == who)
        {
            gWaitingBytes -= waiting->frame.size();
            gWaiting.erase(waiting);
            return;
        }
    }
}

void KestrinSaveQueueFlush()
{
    size_t sent = 0;
    size_t requests = 0;
    while (!gWaiting.empty())
    {
        const WaitingSave& next = gWaiting.front();
        if (next.request && next.index >= 0 && ClientConnectionGeneration(next.index) != next.connection)
        {
            gLog.LogAdd("[KestrinSaveQueue] request 0x%02X of slot %d dropped: the connection that asked has closed",
                        next.head, next.index);
            TakeFront();
            continue;
        }
        const int length = static_cast<int>(next.frame.size());
        if (!LinkTakes(length) || !wsKestrinLink.SendPacket(next.frame.data(), length))
            break;
        (next.request ? requests : sent) += 1;
        TakeFront();
    }
    if (sent > 0 && requests == 0)
        gLog.LogAdd("[KestrinSaveQueue] %zu waiting saves sent, %zu still waiting", sent, gWaiting.size());
    else if (requests > 0)
        gLog.LogAdd("[KestrinSaveQueue] %zu waiting saves and %zu requests sent, %zu still waiting", sent, requests,
                    gWaiting.size());
}

size_t KestrinSaveQueueFrames()
{
    return gWaiting.size();
}

size_t KestrinSaveQueueBytes()
{
    return gWaitingBytes;
}

void KestrinSaveQueueClear()
{
    gWaiting.clear();
    gWaitingBytes = 0;
}
