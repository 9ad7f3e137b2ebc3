#pragma once
// Every new item gets its serial from the storage service: ItemCreate describes it completely and names where
// it goes; the storage service stamps a serial on the description and echoes it, and ItemSerialCreateRecv
// places the item by the destination code.
#include "storage/core/item_serial_messages.h"

#include <cstdint>
#include <functional>

// Destination codes besides the map numbers 0-116.
enum ItemCreateDestination : uint16_t
{
    ITEM_CREATE_PENTAGRAM_REFINE = 0xC8,
    ITEM_CREATE_SOCKET_MIX = 0xCC,
    ITEM_CREATE_GIFT = 0xD8,
    ITEM_CREATE_RUUD_SHOP = 0xD9,
    ITEM_CREATE_PEXI_EXCHANGE = 0xDA,
    ITEM_CREATE_SEED_EXTRACT = 0xDB,
    ITEM_CREATE_CARD_PEXI = 0xDC,
    ITEM_CREATE_SHOP = 0xDD,
    ITEM_CREATE_NPC_SHOP = 0xDE,
    ITEM_CREATE_MINING = 0xDF,
    ITEM_CREATE_PEXI_INVENTORY = 0xE0,
    ITEM_CREATE_CARD_REWARD = 0xE1,
    ITEM_CREATE_EVENT_INVENTORY = 0xE2,
    ITEM_CREATE_GM_DROP = 0xE3,
    ITEM_CREATE_SILENT = 0xE4,
    ITEM_CREATE_GAMBLING = 0xE5,
    ITEM_CREATE_PENTAGRAM_BOX = 0xE6,
    ITEM_CREATE_JEWEL_OUT = 0xE7,
    ITEM_CREATE_BOT_SHOP = 0xE8, // a shop bot's sale: the purchase answer goes out when the item arrives
    ITEM_CREATE_QUEST_REWARD = 0xE9,
    ITEM_CREATE_LUCKY_COIN = 0xEA,
    ITEM_CREATE_INVENTORY = 0xEB,
    ITEM_CREATE_CASH_SHOP = 0xEC,
    ITEM_CREATE_TRAINER_BOX = 0xFE,
    ITEM_CREATE_CHAOS_BOX = 0xFF,
};

// The request (C1 28 52) and its answer (C1 30 52) of the storage service's item serial family; the answer
// carries the request's item back with the serial.
using ItemSerialRequest = KsItemSerialMsg::GDItemSerial;
using ItemSerialAnswer = KsItemSerialMsg::DGItemSerial;

constexpr uint8_t ITEM_SERIAL_HEAD = KsItemSerialMsg::kItemSerial;

// The request as ItemCreate builds it; false (and nothing to send) for a code it refuses.
bool BuildItemSerialRequest(ItemSerialRequest& out, int index, uint16_t destination, uint8_t x, uint8_t y, int code,
                            uint8_t level, uint8_t durability, uint8_t skill, uint8_t luck, uint8_t option,
                            int16_t lootIndex, uint8_t excellent, uint8_t setOption, int64_t expire,
                            const uint8_t* sockets, uint8_t mainAttribute);

// Asks for a serial for the item (C1 28 52). code -1 is refused with a log line; a code the attribute table does
// not know is not asked for. durability 0: the computed durability. sockets may be null (none).
void ItemCreate(int index, uint16_t destination, uint8_t x, uint8_t y, int code, uint8_t level, uint8_t durability,
                uint8_t skill, uint8_t luck, uint8_t option, int16_t lootIndex, uint8_t excellent, uint8_t setOption,
                int64_t expire, const uint8_t* sockets, uint8_t mainAttribute);

// Tests see every request ItemCreate sends.
using ItemCreateObserver = std::function<void(const ItemSerialRequest& request)>;
void SetItemCreateObserverForTest(ItemCreateObserver observer);
