#include "world/wire/links/block_code_requests.h"

#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>

SDHP_SET_BLOCK_CODE BuildSetBlockCode(int index, int kind)
{
    const OBJECT_DATA& obj = gObj[index];
    return BuildSetBlockCodeByName(kind, 1, kind == BLOCK_KIND_ACCOUNT ? obj.AccountID : obj.Name);
}

void GDReqSetBlockCode(int index, int kind)
{
    if (!gObjIndexInRange(index))
        return;
    const SDHP_SET_BLOCK_CODE frame = BuildSetBlockCode(index, kind);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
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
    const SDHP_SET_BLOCK_CODE frame = BuildSetBlockCodeByName(kind, value, name);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}
