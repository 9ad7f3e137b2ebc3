#include "world/wire/client/map_senders.h"

#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/wire/client/wire_bytes.h"

void GCTeleportSend(int index, int gate, int map, int x, int y, int dir)
{
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    uint8_t frame[11] = {0xC3, 0x0B, 0x1C, 0};
    PutLE16(frame + 4, gate);
    PutLE16(frame + 6, map);
    frame[8] = static_cast<uint8_t>(x);
    frame[9] = static_cast<uint8_t>(y);
    frame[10] = static_cast<uint8_t>(dir);
    ClientPacketSend(index, frame, sizeof(frame));
}
