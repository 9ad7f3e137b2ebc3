// The appearance block (CharSet) that the viewport and the appearance message carry unchanged: class and
// evolution, the codes of the hands and armour pieces, wings, pets, glow grades and the excellent and set marks.
#include "world/items/appearance.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_class.h"
#include "world/data/items/socket_option.h"

#include <cstring>

namespace
{
constexpr const char* kSource = "user";
constexpr int kWings = 7;
constexpr int kPet = 8;
constexpr int kNoIndex = 0x1FF; // an empty armour position: every index bit set
constexpr int kFenrir = 6693;
constexpr int kDarkHorse = 6660;

// The five armour pieces in block order; byte 9 carries bit 4 of each index from bit 7 down.
constexpr int kArmourPositions[5] = {2, 3, 4, 5, 6};
// Excellent and set marks of bytes 10 and 11: helm, armour, pants, gloves, boots, position 0, position 1.
constexpr int kMarkedPositions[7] = {2, 3, 4, 5, 6, 0, 1};

struct PetKind
{
    int code;
    int kind;
};
constexpr PetKind kPetKinds[] = {{6720, 1}, {6721, 2}, {6723, 4}, {6779, 3}, {7126, 3}, {6736, 7}, {7125, 7}};

int ArmourIndex(const CItem& item)
{
    return item.IsItem() ? item.m_Code & kNoIndex : kNoIndex;
}

// The hand code, 0xFFF when empty (only bits 0-11 reach the block).
int HandCode(const CItem& item)
{
    return item.IsItem() ? item.m_Code : 0xFFF;
}

bool SetMark(const CItem& item)
{
    if (!item.IsItem() || gItemSocketOptionSystem.IsSocketItem(item))
        return false;
    return (item.m_SetOption & 0x30) != 0 || (item.m_SetOption & 0x03) != 0;
}

int PetKindOf(int code)
{
    for (const PetKind& pet : kPetKinds)
        if (pet.code == code)
            return pet.kind;
    return 0;
}

bool HasLiveRing(const CItem* inventory, int code)
{
    for (int position : {10, 11})
        if (inventory[position].m_Code == code && inventory[position].m_Durability > 0)
            return true;
    return false;
}
} // namespace

void gObjMakeAppearance(int aIndex)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pInventory == nullptr)
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return;
    }
    OBJECT_DATA& o = *user;
    const CItem* inv = o.pInventory;
    uint8_t* b = o.CharSet;
    std::memset(o.CharSet, 0, sizeof(o.CharSet));

    // 1. Class, evolution grade and action.
    b[0] = static_cast<uint8_t>((o.Class & 0x0F) << 4);
    b[0] |= o.ChangeUp == 1 ? 8 : o.ChangeUp == 2 ? 12 : 0;
    b[0] |= o.ActionNumber == 0x80 ? 2 : o.ActionNumber == 0x81 ? 3 : 0;

    // 2. Hands and armour pieces.
    const int right = HandCode(inv[0]);
    const int left = HandCode(inv[1]);
    int piece[5];
    for (int i = 0; i < 5; ++i)
        piece[i] = ArmourIndex(inv[kArmourPositions[i]]);
    const int helm = piece[0], armour = piece[1], pants = piece[2], gloves = piece[3], boots = piece[4];
    b[1] = static_cast<uint8_t>(right & 0xFF);
    b[2] = static_cast<uint8_t>(left & 0xFF);
    b[3] = static_cast<uint8_t>(((helm & 0x0F) << 4) | (armour & 0x0F));
    b[4] = static_cast<uint8_t>(((pants & 0x0F) << 4) | (gloves & 0x0F));
    b[5] = static_cast<uint8_t>((boots & 0x0F) << 4);
    for (int i = 0; i < 5; ++i)
        b[9] |= static_cast<uint8_t>(((piece[i] >> 4) & 1) << (7 - i));
    b[12] = static_cast<uint8_t>(((right >> 8) & 0x0F) << 4);
    b[13] = static_cast<uint8_t>((((left >> 8) & 0x0F) << 4) | ((helm >> 5) & 0x0F));
    b[14] = static_cast<uint8_t>((((armour >> 5) & 0x0F) << 4) | ((pants >> 5) & 0x0F));
    b[15] = static_cast<uint8_t>((((gloves >> 5) & 0x0F) << 4) | ((boots >> 5) & 0x0F));

    // 3. Pet bits of byte 5.
    const CItem& pet = inv[kPet];
    if (!pet.IsItem() || pet.m_Code == 0)
        b[5] |= 3;
    else if (pet.m_Code == 6723 || pet.m_Code == 6779 || pet.m_Code == 7126)
        b[5] |= 2;
    else
        b[5] |= static_cast<uint8_t>(pet.m_Code & 3);

    // 4. Glow word of positions 0-6: three bits a position, position 0 lowest.
    uint32_t glow = 0;
    for (int position = 0; position <= 6; ++position)
        if (inv[position].IsItem())
            glow |= static_cast<uint32_t>(GlowGradeOfLevel(inv[position].m_Level)) << (3 * position);
    b[6] = static_cast<uint8_t>((glow >> 16) & 0x1F);
    b[7] = static_cast<uint8_t>(glow >> 8);
    b[8] = static_cast<uint8_t>(glow);
    b[10] = 0;

    // 5-6. Excellent and set marks.
    for (int i = 0; i < 7; ++i)
    {
        const CItem& item = inv[kMarkedPositions[i]];
        if (item.IsExcellentOrSocketed())
            b[10] |= static_cast<uint8_t>(1 << (7 - i));
        if (SetMark(item))
            b[11] |= static_cast<uint8_t>(1 << (7 - i));
    }

    // 7. The recalculation decides the full-set mark.
    gMomentFiguresDue.Raise(aIndex);
    if (o.FullSetActive)
        b[11] |= 1;

    // 8. Pet mark, the dark horse and the rings.
    if (pet.IsItem() && pet.m_Code > 0 && (pet.m_Code & 3) == 3)
        b[10] |= 1;
    const CItem* ride = o.RidePetSlot != 0 && o.RidePetSlot < INVENTORY_POSITIONS ? &inv[o.RidePetSlot] : nullptr;
    const int rideCode = ride != nullptr ? ride->m_Code : -1;
    if (rideCode == kDarkHorse)
        b[12] |= 1;
    if (HasLiveRing(inv, 6825) || HasLiveRing(inv, 6826))
        b[12] |= 8;

    // 9. The wolf mount and its option marks.
    if (rideCode == kFenrir)
    {
        b[12] = static_cast<uint8_t>((b[12] & ~1) | 4);
        b[10] &= static_cast<uint8_t>(~1);
        b[16] = 0;
        b[17] = 0;
        if (ride->m_Durability >= 1)
        {
            if (ride->m_Excellent & 1)
                b[16] = 1;
            else if (ride->m_Excellent & 2)
                b[16] = 2;
            else if ((ride->m_Excellent & 4) && gConfigread.GoldFenrirAttackRise != 0)
                b[17] = 1;
        }
    }

    // 10. Wing index spread over bytes 5, 9 and 16.
    const CItem& wings = inv[kWings];
    const int wing = wings.IsItem() ? GetWingAppearanceIndex(wings.m_Code, wings.m_Level) : 0;
    b[5] |= static_cast<uint8_t>(((wing >> 6) & 3) << 2);
    b[9] |= static_cast<uint8_t>((wing >> 3) & 7);
    b[16] |= static_cast<uint8_t>((wing & 7) << 2);

    // 11. Pet kind.
    if (pet.IsItem())
        b[16] |= static_cast<uint8_t>(PetKindOf(pet.m_Code) << 5);
}
