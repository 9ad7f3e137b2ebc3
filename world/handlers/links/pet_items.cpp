#include "world/wire/links/pet_item_requests.h"
#include "world/handlers/links/pet_items.h"

#include "common/log.h"
#include "world/combat/calc_character.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kEquipmentEnd = 12;
} // namespace

void PetItemInfoRecv(const uint8_t* frame, int size)
{
    constexpr int kEntriesAt = 20;
    constexpr int kEntrySize = 32;
    const std::string account = FieldText(reinterpret_cast<const char*>(frame + 4), 10);
    const int index = ReadAt<uint16_t>(frame, 16);
    const int mode = frame[18];
    const int count = frame[19];
    if (kEntriesAt + count * kEntrySize > size)
    {
        LinkRefuseShortFrame("Kestrin", "PetItemInfoRecv", 0x56, size, kEntriesAt + count * kEntrySize);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].Connected < PLAYER_CONNECTED || gObj[index].AccountID[0] == '\0' ||
        !SameName(gObj[index].AccountID, account.c_str(), 10))
    {
        gLog.LogAddColor(LOG_RED, "Request to receive petitem infomation doesn't match the user %s", account.c_str());
        if (gObjIsUserIndex(index))
            CloseClient(index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    int positions = 0;
    CItem* box = PetItemBox(o, mode, positions);
    if (box == nullptr)
        return;
    bool equipped = false;
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* entry = frame + kEntriesAt + i * kEntrySize;
        const int pos = entry[0];
        // An entry of an equipped position asks for the recalculation whether or not its item still matches.
        equipped = equipped || pos < kEquipmentEnd;
        if (pos >= positions || !box[pos].IsItem() || box[pos].m_Serial != ReadAt<uint64_t>(entry, 8))
            continue;
        box[pos].SetPetLevelExp(entry[16], ReadAt<int64_t>(entry, 24));
    }
    if (mode == 0 && equipped)
        gObjCalCharacter.Recalculate(index);
}
