#pragma once
// The errtel record: one errtel set into a pentagram item, 17 bytes alike in memory, in the storage messages and
// in the client lists; and the two per-user tables of 255 records (inventory and warehouse).
#include <cstdint>

struct OBJECT_DATA;

#pragma pack(push, 1)
struct PentagramJewelRecord
{
    uint8_t Box; // JewelPos: 0 inventory, 1 warehouse (2 trade partner, 3 personal shop in client lists)
    uint8_t JewelIndex; // 255: a free record
    uint8_t MainAttribute;
    uint8_t ItemType;
    uint16_t ItemIndex;
    uint8_t JewelLevel;
    uint8_t Ranks[10]; // rank 1 number, rank 1 level, ... rank 5 number, rank 5 level
};
#pragma pack(pop)
static_assert(sizeof(PentagramJewelRecord) == 17);

constexpr uint8_t PENTAGRAM_JEWEL_FREE = 255;
constexpr int PENTAGRAM_LAST_JEWEL_INDEX = 253; // socket bytes of 254 and 255 hold no errtel

// The user's table of the kind (0 inventory, 1 warehouse); null for another kind or an object without one.
PentagramJewelRecord* PentagramJewelTable(const OBJECT_DATA& obj, int kind);
// The record position of the table holding the index (PENTAGRAM_JEWEL_FREE: the first free record), or -1.
int FindPentagramJewel(const PentagramJewelRecord* table, int jewelIndex);
// The inventory-table record of the errtel a socket byte names; null for 254, 255 or an index without a record.
const PentagramJewelRecord* SocketPentagramJewel(const OBJECT_DATA& obj, uint8_t socket);
// The smallest index 0-253 that no used record of the table holds, or -1.
int LowestFreePentagramJewelIndex(const PentagramJewelRecord* table);
// How many errtels the table can still take: free indexes and free records, the fewer of the two.
int FreePentagramJewelIndexCount(const PentagramJewelRecord* table);
