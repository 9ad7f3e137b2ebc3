// The single values of an account or a character the game writes to the storage service.
#include "world/wire/links/account_value_requests.h"

#include "world/wire/links/kestrin_requests.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>

namespace
{
constexpr size_t kNameLength = 10;

template <size_t N>
void Send(uint8_t (&frame)[N], uint8_t head)
{
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(N);
    frame[2] = head;
    wsKestrinLink.SendPacket(frame, static_cast<int>(N));
}

void PutIndex(uint8_t* at, int index)
{
    const auto value = static_cast<uint16_t>(index);
    std::memcpy(at, &value, sizeof(value));
}

void PutName(uint8_t* at, const char* name)
{
    std::memcpy(at, name, strnlen(name, kNameLength));
}
} // namespace

void GDReqAddCoin(int index, uint8_t kind, float amount)
{
    if (!gObjIsUserIndex(index))
        return;
    uint8_t frame[24] = {};
    PutIndex(frame + 4, index);
    PutName(frame + 6, gObj[index].AccountID);
    frame[17] = kind;
    std::memcpy(frame + 20, &amount, sizeof(amount));
    Send(frame, 0xD7);
}

void GDReqSetExpansion(int index, uint8_t type, uint8_t value)
{
    if (!gObjIsUserIndex(index))
        return;
    uint8_t frame[16] = {};
    PutName(frame + 3, type == 2 ? gObj[index].AccountID : gObj[index].Name);
    frame[14] = type;
    frame[15] = value;
    Send(frame, 0xDA);
}

void GDReqSetExtClass(int index, uint8_t value)
{
    if (!gObjIsUserIndex(index))
        return;
    uint8_t frame[18] = {};
    PutIndex(frame + 4, index);
    PutName(frame + 6, gObj[index].AccountID);
    frame[17] = value;
    Send(frame, 0xD4);
}

void GDReqSetSecurityCode(int index, int32_t code)
{
    if (!gObjIsUserIndex(index))
        return;
    uint8_t frame[20] = {};
    PutName(frame + 3, gObj[index].AccountID);
    std::memcpy(frame + 16, &code, sizeof(code));
    Send(frame, 0xFB);
}
