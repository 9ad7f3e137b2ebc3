#include "world/links/block_code_request.h"

#include "world/links/service_links.h"
#include "world/objects/object_table.h"

#include <cstring>

SDHP_SET_BLOCK_CODE BuildSetBlockCode(int index, int kind)
{
    SDHP_SET_BLOCK_CODE frame{};
    frame.h.set(0xFA, sizeof(frame));
    frame.Kind = static_cast<uint8_t>(kind);
    frame.Value = 1;
    const OBJECT_DATA& obj = gObj[index];
    const char* name = kind == BLOCK_KIND_ACCOUNT ? obj.AccountID : obj.Name;
    // The 10 name bytes and a terminator; the record's name field holds its own terminator.
    std::memcpy(frame.Name, name, sizeof(frame.Name) - 1);
    frame.Name[sizeof(frame.Name) - 1] = '\0';
    return frame;
}

void GDReqSetBlockCode(int index, int kind)
{
    if (!gObjIndexInRange(index))
        return;
    const SDHP_SET_BLOCK_CODE frame = BuildSetBlockCode(index, kind);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}
