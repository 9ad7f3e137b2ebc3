#include "world/wire/links/quorin_save_queue.h"

#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/wire/links/link_save_queue.h"
#include "world/wire/service_link_sockets.h"

namespace
{
LinkSaveQueue& Saves()
{
    static LinkSaveQueue saves("[QuorinSaveQueue]", "extended storage link", wsQuorinLink, QuorinLinkReady);
    return saves;
}
} // namespace

bool QuorinSavesKept()
{
    return gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD;
}

bool QuorinSaveSend(const void* frame, int length, const char* name, const char* account)
{
    if (!QuorinSavesKept())
        return wsQuorinLink.SendPacket(frame, length);
    // A gens save writes the character's record of its head and sub code whole.
    const auto* bytes = static_cast<const uint8_t*>(frame);
    SaveRecords records;
    const std::string owner = name != nullptr ? name : "";
    if (!owner.empty())
    {
        if (length >= 4)
            records.records.push_back(std::string{static_cast<char>(bytes[2]), static_cast<char>(bytes[3])} + owner);
        records.owners.push_back(owner);
    }
    // The account's leave asks whether its gens saves are confirmed.
    if (account != nullptr && account[0] != '\0' && owner != account)
        records.owners.emplace_back(account);
    return Saves().Save(frame, length, std::move(records));
}

bool QuorinSavesUnconfirmed(const char* account)
{
    return account != nullptr && Saves().Unconfirmed(account);
}

uint64_t QuorinSavesMark()
{
    return Saves().Mark();
}

bool QuorinSavesReached(uint64_t mark)
{
    return Saves().Reached(mark);
}

void QuorinAnsSavesConfirmed(const uint8_t* frame, int size)
{
    if (Saves().Answered(frame, size))
        gMomentSavesConfirmed.Raise();
}

bool QuorinSavesAllConfirmed()
{
    return Saves().AllConfirmed();
}

void QuorinSaveQueueLinkClosed()
{
    Saves().LinkClosed();
}

void QuorinSaveQueueFlush()
{
    Saves().Flush();
}

size_t QuorinSaveQueueFrames()
{
    return Saves().WaitingFrames();
}

void QuorinSaveQueueClear()
{
    Saves().Clear();
}

size_t QuorinSavesKeptCount()
{
    return Saves().KeptSaves();
}
