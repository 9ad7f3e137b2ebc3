#include "world/wire/client/trade_senders.h"

#include "world/base/client_engine.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/item_encoding.h"

#include <cstdint>
#include <cstring>

void GCTradeResponseSend(int index, uint8_t result, const char* name, int level, int guildNumber)
{
    uint8_t frame[20] = {0xC1, 0x14, 0x37, result};
    if (name != nullptr)
        std::memcpy(frame + 4, name, strnlen(name, 10));
    PutLE16(frame + 14, level);
    PutLE32(frame + 16, static_cast<uint32_t>(guildNumber));
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCTradeOtherItemAddSend(int partner, int slot, const uint8_t* item)
{
    uint8_t frame[16] = {0xC1, 0x10, 0x39, static_cast<uint8_t>(slot)};
    if (item != nullptr)
        std::memcpy(frame + 4, item, CLIENT_ITEM_INFO_SIZE);
    ClientPacketSend(partner, frame, sizeof(frame));
}
