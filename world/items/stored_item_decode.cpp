#include "world/items/stored_item_decode.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/data/object_data.h"
#include "world/objects/player_records.h"

#include <cstring>

namespace
{
constexpr int kDevilSquareKeyA = ItemCode(14, 17);   // 7185
constexpr int kDevilSquareKeyB = ItemCode(14, 18);   // 7186
constexpr int kDevilSquareTicket = ItemCode(14, 19); // 7187

bool IsEmptyRecord(const uint8_t* r)
{
    return r[0] == 0xFF && (r[9] & 0xF0) == 0xF0 && (r[7] & 0x80) != 0 && (r[9] & 0x01) != 0;
}

// The items whose socket bytes (and the byte before them) are kept as stored.
bool KeepsStoredSockets(int code)
{
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    return ItemAttribute[code].Type == ITEM_TYPE_SOCKET || (category == 12 && index >= 200 && index <= 220) ||
           (index >= 306 && index <= 310) || gPentagramSystem.IsErrtel(code);
}

// Potions and the other counted items of the first list never load with no count.
bool CountsFromOne(int code)
{
    return (code >= ItemCode(14, 0) && code <= ItemCode(14, 8) && code != ItemCode(14, 7)) ||
           (code >= ItemCode(14, 35) && code <= ItemCode(14, 40));
}

bool KeepsCountAtLevelThree(int code)
{
    return code == ItemCode(13, 10) || code == ItemCode(14, 7) || code == ItemCode(14, 21) ||
           code == ItemCode(14, 29);
}
} // namespace

bool DecodeStoredItem(const OBJECT_DATA& owner, const uint8_t* record, int position, const StoredItemRules& rules,
                      CItem& item)
{
    item.Clear();
    if (IsEmptyRecord(record))
        return false;
    const DecodedItem d = ItemDbBytesDecode(record);
    int code = d.code;
    if (!IsValidItemCode(code) || ItemAttribute[code].Loaded == 0)
        return false;
    if (rules.masteryRenumber)
    {
        const int renumbered = gObjMasteryItemCode(code);
        if (renumbered != -1)
        {
            gLog.LogAdd("MasteryItemIndexChange (%s, %s), %d -> %d", owner.AccountID, owner.Name, code, renumbered);
            code = renumbered;
        }
    }
    if (((code == kDevilSquareKeyA || code == kDevilSquareKeyB) && d.durability == 0) ||
        (code == kDevilSquareTicket && d.durability == 0xFF))
        return false;

    int option380 = d.option380;
    if (option380 != 0)
    {
        CItem probe;
        probe.m_Code = static_cast<int16_t>(code);
        if (gItemSystemFor380.Is380Item(probe) == 0)
        {
            gLog.LogAdd("[380Item][%s][%s] Invalid 380 Item Option in %s pos[%d]", owner.AccountID, owner.Name,
                        rules.storeName, position);
            option380 = 0;
        }
    }
    uint8_t sockets[MAX_SOCKET_SLOT];
    std::memcpy(sockets, d.sockets, sizeof(sockets));
    uint8_t bonus = d.harmony;
    if (!KeepsStoredSockets(code))
    {
        bonus = 0;
        for (uint8_t& s : sockets)
            if (s == 0)
                s = 0xFF;
    }
    item.m_Level = static_cast<int16_t>(d.level);
    item.m_Harmony = d.harmony;
    item.m_Serial = d.serial;
    item.m_Durability = static_cast<float>(d.durability);
    item.Build(code, d.skill, d.luck, d.option, d.excellent, d.setOption, option380, sockets, bonus, d.period);

    float durability = static_cast<float>(d.durability);
    if (CountsFromOne(code))
    {
        if (durability == 0)
            durability = 1;
    }
    else if (d.level == 3 && !KeepsCountAtLevelThree(code) && durability > item.m_MaxDurability)
        durability = item.m_MaxDurability;
    const int cap = GetItemOverlap(code);
    if (rules.capToStackMaximum && cap != 0 && durability > cap)
        durability = static_cast<float>(cap);
    item.m_Durability = durability;
    return true;
}
