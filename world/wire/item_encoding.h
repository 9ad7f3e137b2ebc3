#pragma once
// The two packed forms of an item: inside client messages and inside the storage server's blobs.
#include <cstddef>
#include <cstdint>

class CItem;

constexpr int CLIENT_ITEM_INFO_SIZE = 12;
constexpr int STORED_ITEM_RECORD_SIZE = 32;
constexpr int EMPTY_STORED_ITEM_CODE = 16383; // what 32 x 0xFF reads back as

#pragma pack(push, 1)
struct ClientItemInfo
{
    uint8_t bytes[CLIENT_ITEM_INFO_SIZE];
};
static_assert(sizeof(ClientItemInfo) == 12);

struct StoredItemRecord
{
    uint8_t bytes[STORED_ITEM_RECORD_SIZE];
};
static_assert(sizeof(StoredItemRecord) == 32);
#pragma pack(pop)

// What either form reads back as.
struct DecodedItem
{
    int code = 0;
    int level = 0;
    int skill = 0;
    int luck = 0;
    int option = 0;
    int durability = 0;
    int excellent = 0;
    uint8_t setOption = 0;
    uint8_t option380 = 0;
    uint8_t period = 0;
    uint8_t harmony = 0; // harmony byte or socket bonus, as written
    uint8_t sockets[5] = {};
    uint64_t serial = 0; // stored form only
};

void ItemInfoEncode(uint8_t* out, const CItem& item);
// For items that are no item objects yet; sockets may be null (none given).
void ItemInfoEncodeRaw(uint8_t* out, int code, int skill, int luck, int option, int level, int durability,
                       int excellent, int setOption, int harmony, int option380, const uint8_t* sockets,
                       uint8_t socketBonus);
// Writes count stored records (32 x count bytes). Sets a harmony byte of 255 to 0 in the items.
void ItemListToDbBytes(uint8_t* out, CItem* items, int count);
// Reads code, level, skill, luck, option and durability of the client form.
void ItemInfoDecode(const uint8_t* in, int& code, int& level, int& skill, int& luck, int& option, int& durability);
// Every field of the client form.
DecodedItem ItemInfoDecodeAll(const uint8_t* in);
// Every field of a stored record; an empty record reads back as code 16383.
DecodedItem ItemDbBytesDecode(const uint8_t* in);
