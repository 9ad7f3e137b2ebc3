#include "world/wire/client/viewport_senders.h"

#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/data/viewport_entry.h"

void GCSendToViewportUsers(const OBJECT_DATA* lpObj, const void* packet, int size)
{
    if (lpObj == nullptr || lpObj->WatcherList == nullptr)
        return;
    const auto watcher = [lpObj](int k)
    {
        const VIEWPORT_ENTRY& e = lpObj->WatcherList[k];
        return e.state != 0 && e.type == OBJ_USER ? int{e.index} : -1;
    };
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        ReadAheadClientSends(i, MAX_VIEWPORT, watcher);
        const VIEWPORT_ENTRY& entry = lpObj->WatcherList[i];
        if (entry.state == 0 || entry.type != OBJ_USER || entry.index == lpObj->m_Index)
            continue;
        ClientPacketSend(entry.index, packet, size);
    }
}
