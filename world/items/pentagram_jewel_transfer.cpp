#include "world/items/pentagram_jewel_transfer.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/items/pentagram_item.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kInventoryBox = 0;
constexpr uint8_t kFirstUnfilled = 254; // 254 an empty socket, 255 no socket

bool HasTable(const OBJECT_DATA& obj)
{
    return obj.ErrtelTable1 != nullptr;
}

int LowestFreeIndex(const OBJECT_DATA& obj)
{
    return LowestFreePentagramJewelIndex(PentagramJewelTable(obj, kInventoryBox));
}

int FindRecord(const OBJECT_DATA& obj, uint8_t jewelIndex)
{
    return FindPentagramJewel(PentagramJewelTable(obj, kInventoryBox), jewelIndex);
}

bool AllUnfilled(const CItem& item)
{
    for (uint8_t socket : item.m_Socket)
        if (socket < kFirstUnfilled)
            return false;
    return true;
}
} // namespace

PentagramJewelRecord* PentagramJewelTable(const OBJECT_DATA& obj, int kind)
{
    ErrtelRecord* table = kind == 0 ? obj.ErrtelTable1 : kind == 1 ? obj.ErrtelTable2 : nullptr;
    return reinterpret_cast<PentagramJewelRecord*>(table);
}

int FindPentagramJewel(const PentagramJewelRecord* table, int jewelIndex)
{
    if (table == nullptr)
        return -1;
    for (int slot = 0; slot < ERRTEL_RECORD_COUNT; ++slot)
        if (table[slot].JewelIndex == jewelIndex)
            return slot;
    return -1;
}

const PentagramJewelRecord* SocketPentagramJewel(const OBJECT_DATA& obj, uint8_t socket)
{
    if (socket > PENTAGRAM_LAST_JEWEL_INDEX)
        return nullptr;
    const PentagramJewelRecord* table = PentagramJewelTable(obj, 0);
    const int slot = FindPentagramJewel(table, socket);
    return slot >= 0 ? &table[slot] : nullptr;
}

namespace
{
// used[i] for every index the table's records hold; the number of free records.
int MarkUsedIndexes(const PentagramJewelRecord* table, bool (&used)[256])
{
    int freeRecords = 0;
    for (int slot = 0; slot < ERRTEL_RECORD_COUNT; ++slot)
    {
        used[table[slot].JewelIndex] = true;
        freeRecords += table[slot].JewelIndex == PENTAGRAM_JEWEL_FREE ? 1 : 0;
    }
    return freeRecords;
}
} // namespace

int LowestFreePentagramJewelIndex(const PentagramJewelRecord* table)
{
    if (table == nullptr)
        return -1;
    bool used[256] = {};
    MarkUsedIndexes(table, used);
    for (int index = 0; index <= PENTAGRAM_LAST_JEWEL_INDEX; ++index)
        if (!used[index])
            return index;
    return -1;
}

int FreePentagramJewelIndexCount(const PentagramJewelRecord* table)
{
    if (table == nullptr)
        return 0;
    bool used[256] = {};
    const int freeRecords = MarkUsedIndexes(table, used);
    const int freeIndexes = static_cast<int>(std::count(used, used + PENTAGRAM_LAST_JEWEL_INDEX + 1, false));
    return std::min(freeIndexes, freeRecords);
}

PentagramJewelRecord FreePentagramJewel()
{
    PentagramJewelRecord r{};
    r.Box = 0;
    r.JewelIndex = PENTAGRAM_JEWEL_FREE;
    r.MainAttribute = 255;
    r.ItemType = 255;
    r.ItemIndex = 511;
    r.JewelLevel = 0;
    std::memset(r.Ranks, 255, sizeof(r.Ranks));
    return r;
}

PentagramJewelRecord ReadPentagramJewel(const OBJECT_DATA& obj, int slot)
{
    PentagramJewelRecord r;
    std::memcpy(&r, PentagramJewelTable(obj, kInventoryBox) + slot, sizeof(r));
    return r;
}

void WritePentagramJewel(OBJECT_DATA& obj, int slot, const PentagramJewelRecord& record)
{
    std::memcpy(PentagramJewelTable(obj, kInventoryBox) + slot, &record, sizeof(record));
}

int CheckPentagramJewelIndexSpace(int index, const CItem& item)
{
    if (AllUnfilled(item))
        return 1;
    // A list storage has not read yet gives no free index (its own line says so): the index taken could be a
    // stored jewel's.
    if (gPentagramSystem.FreeJewelIndex(index, PENTAGRAM_INVENTORY_TABLE) >= 0)
        return 1;
    if (!gPentagramSystem.IsJewelListUnread(index, PENTAGRAM_INVENTORY_TABLE))
        gLog.LogAdd("[ gTransPentagramJewelInfo ] PentagramJewelIndex Area Not Exist!!");
    return 0;
}

int TransPentagramJewelInfo(int newOwner, int position, int oldOwner, const CItem& item, int& result)
{
    result = 0;
    if (!gObjIsUserIndex(newOwner) || !gObjIsUserIndex(oldOwner))
        return 0;
    OBJECT_DATA& to = gObj[newOwner];
    OBJECT_DATA& from = gObj[oldOwner];
    if (to.Type != OBJ_USER || from.Type != OBJ_USER || !HasTable(to) || !HasTable(from) || to.pInventory == nullptr ||
        position < 0 || position >= INVENTORY_SIZE)
        return 0;
    int movedCount = 0;
    // A socket that cannot move ends the transfer; what moved before stays moved with the item.
    for (int s = 0; s < MAX_SOCKET_SLOT; ++s)
    {
        const uint8_t oldIndex = item.m_Socket[s];
        if (oldIndex >= kFirstUnfilled)
            continue;
        const int newIndex = LowestFreeIndex(to);
        if (newIndex < 0)
        {
            gLog.LogAdd("[TransPentagramJewelInfo][%s][%s] PentagramJewelIndex Area Not Exist!!", to.AccountID, to.Name);
            break;
        }
        const int source = FindRecord(from, oldIndex);
        const int target = FindRecord(to, PENTAGRAM_JEWEL_FREE);
        // The socket names its new record only once there is a record to move into it.
        if (source < 0 || target < 0)
            break;
        to.pInventory[position].m_Socket[s] = static_cast<uint8_t>(newIndex);
        PentagramJewelRecord moved = ReadPentagramJewel(from, source);
        moved.Box = kInventoryBox;
        moved.JewelIndex = static_cast<uint8_t>(newIndex);
        WritePentagramJewel(to, target, moved);
        const uint8_t* k = moved.Ranks;
        gPentagramSystem.GDInsertPentagramJewelInfo(newOwner, kInventoryBox, newIndex, moved.ItemType, moved.ItemIndex,
                                                moved.MainAttribute, moved.JewelLevel, moved.Ranks);
        gLog.LogAdd("[TransPentagramJewelInfo][%s][%s] PentagramJewel DB Save : DBIndex = %d, ItemType = %d, ItemIndex "
                    "= %d, MainAttribute = %d, 1RankN/L = %d/%d, 2RankN/L = %d/%d, 3RankN/L = %d/%d, 4RankN/L = "
                    "%d/%d, 5RankN/L = %d/%d ",
                    to.AccountID, to.Name, newIndex, moved.ItemType, moved.ItemIndex, moved.MainAttribute, k[0], k[1],
                    k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9]);
        WritePentagramJewel(from, source, FreePentagramJewel());
        gPentagramSystem.GDDelPentagramJewelInfo(oldOwner, kInventoryBox, oldIndex);
        ++movedCount;
    }
    if (movedCount > 0)
        gPentagramSystem.GCPentagramJewelListSend(newOwner, kInventoryBox);
    return 0;
}
