#include "world/wire/links/storage_save_queue.h"

#include "world/data/moments.h"
#include "world/wire/service_link_sockets.h"

namespace
{
LinkSaveQueue& Saves()
{
    static LinkSaveQueue saves("[KestrinSaveQueue]", "storage link", wsKestrinLink, KestrinLinkReady, false);
    return saves;
}
} // namespace

bool KestrinSaveSend(const void* frame, int length, const char* owner)
{
    return Saves().Save(frame, length, {owner != nullptr ? owner : "", {}, {}});
}

bool KestrinSaveSendOfTwo(const void* frame, int length, const char* first, const char* second)
{
    return Saves().Save(frame, length, {first, second, {}});
}

bool KestrinRequestSend(const void* frame, int length, int index)
{
    if (index < 0)
        return wsKestrinLink.SendPacket(frame, length);
    return Saves().Request(frame, length, index);
}

uint64_t KestrinSavesMark()
{
    return Saves().Mark();
}

bool KestrinSavesReached(uint64_t mark)
{
    return Saves().Reached(mark);
}

void DGSavesConfirmed(const uint8_t* frame, int size)
{
    if (Saves().Answered(frame, size))
        gMomentSavesConfirmed.Raise();
}

void KestrinSaveQueueLinkClosed()
{
    Saves().LinkClosed();
}

void KestrinSaveQueueDrop(uint8_t head, const char* owner)
{
    Saves().DropWaiting(head, owner != nullptr ? owner : "");
}

void KestrinSaveQueueFlush()
{
    Saves().Flush();
}

size_t KestrinSaveQueueFrames()
{
    return Saves().WaitingFrames();
}

size_t KestrinSaveQueueBytes()
{
    return Saves().WaitingBytes();
}

size_t KestrinSavesUnconfirmed()
{
    return Saves().UnconfirmedFrames();
}

void KestrinSaveQueueClear()
{
    Saves().Clear();
}

size_t KestrinSavesKept()
{
    return Saves().KeptSaves();
}

void KestrinSavesConfirmAllForTest()
{
    Saves().ConfirmAllForTest();
    gMomentSavesConfirmed.Raise();
}
