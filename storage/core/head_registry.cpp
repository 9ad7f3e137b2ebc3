#include "storage/core/head_registry.h"

#include "common/log.h"

void KsHeadRegistry::Register(const KsHeadRow& row)
{
    entries_[row.headCode] = Entry{row.name, row.handler};
}

void KsHeadRegistry::Dispatch(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    const Entry& entry = entries_[headCode];
    if (!entry.name)
        return;
    if (entry.handler)
    {
        entry.handler(slot, headCode, frame, size);
        return;
    }
    if (!reported_[headCode].exchange(true))
        gLog.LogAddColor(LOG_ORANGE,
                         "[%s] Head 0x%02X (%s) is not served by this build: frame of %d bytes from slot %d "
                         "dropped (logged once)",
                         service_, headCode, entry.name, size, slot);
}
