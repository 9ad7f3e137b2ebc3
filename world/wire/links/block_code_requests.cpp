#include "world/wire/links/block_code_requests.h"

#include "common/log.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>

namespace
{
const char* BlockedName(int index, int kind)
{
    const OBJECT_DATA& obj = gObj[index];
    return kind == BLOCK_KIND_ACCOUNT ? obj.AccountID : obj.Name;
}
} // namespace

SDHP_SET_BLOCK_CODE BuildSetBlockCode(int index, int kind)
{
    return BuildSetBlockCodeByName(kind, 1, BlockedName(index, kind));
}

void GDReqSetBlockCode(int index, int kind)
{
    if (!gObjIndexInRange(index))
        return;
    GDReqSetBlockCodeByName(kind, 1, BlockedName(index, kind));
}

SDHP_SET_BLOCK_CODE BuildSetBlockCodeByName(int kind, uint8_t value, const char* name)
{
    SDHP_SET_BLOCK_CODE frame{};
    frame.h.set(0xFA, sizeof(frame));
    frame.Kind = static_cast<uint8_t>(kind);
    frame.Value = value;
    PutText(frame.Name, name);
    return frame;
}

void GDReqSetBlockCodeByName(int kind, uint8_t value, const char* name)
{
    // An empty name would block or unblock nobody, and say nothing.
    if (name == nullptr || name[0] == '\0')
    {
        gLog.LogAddColor(LOG_RED, "[Valdor] Block request (kind %d, value %d) not sent: the name is empty", kind,
                         value);
        return;
    }
    const SDHP_SET_BLOCK_CODE frame = BuildSetBlockCodeByName(kind, value, name);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}
