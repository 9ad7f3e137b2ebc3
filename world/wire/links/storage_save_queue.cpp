#include "world/wire/links/storage_save_queue.h"

#include "common/log.h"
#include "world/base/link_text.h"
#include "world/data/moments.h"
#include "world/data/object_table.h"
#include "world/wire/links/kept_records.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace
{
LinkSaveQueue& Saves()
{
    static LinkSaveQueue saves("[KestrinSaveQueue]", "storage link", wsKestrinLink, KestrinLinkReady);
    return saves;
}

void AddOwner(std::vector<std::string>& owners, std::string_view owner)
{
    if (!owner.empty() && std::find(owners.begin(), owners.end(), owner) == owners.end())
        owners.emplace_back(owner);
}
} // namespace

bool KestrinSaveSend(const void* frame, int length, const char* owner)
{
    KeptRecords kept = KeptRecordsOf(static_cast<const uint8_t*>(frame), length);
    SaveRecords records;
    if (kept.wellFormed)
    {
        records.records = std::move(kept.records);
        records.owners = std::move(kept.owners);
        if (kept.changesAll != StoredFamily{})
            records.changesAll = std::string(1, static_cast<char>(kept.changesAll));
    }
    else
        // Never lost for it: kept as it came, in its order, and refused by the storage service if it is wrong.
        gLog.LogAddColor(LOG_RED, "error-L2 : [KestrinSaveQueue] %s save of %d bytes is malformed: kept as it came",
                         kept.what != nullptr ? kept.what : "a", length);
    if (owner != nullptr)
        AddOwner(records.owners, owner);
    return Saves().Save(frame, length, std::move(records));
}

bool KestrinRequestSend(const void* frame, int length, int index)
{
    if (index < 0)
        return wsKestrinLink.SendPacket(frame, length);
    std::vector<std::string> owners;
    if (gObj != nullptr && gObjIndexInRange(index))
    {
        const OBJECT_DATA& o = gObj[index];
        AddOwner(owners, FieldText(o.Name, sizeof(o.Name)));
        AddOwner(owners, FieldText(o.AccountID, sizeof(o.AccountID)));
    }
    return Saves().Request(frame, length, index, owners);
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

size_t KestrinSavesKeptBytes()
{
    return Saves().KeptBytes();
}

void KestrinSavesConfirmAllForTest()
{
    Saves().ConfirmAllForTest();
    gMomentSavesConfirmed.Raise();
}
