#include "world/wire/client/request_gate.h"

#include "platform/ticks.h"
#include "world/data/object_table.h"

#include <cstdint>

namespace
{
constexpr uint32_t kPacketGateMs = 300;
}

bool PacketCheckTime(int index)
{
    if (!gObjIndexInRange(index))
        return false;
    OBJECT_DATA& obj = gObj[index];
    const uint32_t now = GetTickCount();
    if (now - obj.PacketCheckTick < kPacketGateMs)
        return false;
    obj.PacketCheckTick = now;
    return true;
}
