#include "world/objects/character_setup_appearance.h"

#include "world/data/items/item.h"
#include "world/data/items/item_class.h"

#include <cstring>

namespace
{
constexpr int kNoPiece = 511;

enum Piece : int
{
    RIGHT = 0,
    LEFT = 1,
    HELM = 2,
    ARMOUR = 3,
    PANTS = 4,
    GLOVES = 5,
    BOOTS = 6,
    WINGS = 7,
    PET = 8,
};

int IndexOrNone(const AppearancePiece& piece)
{
    return piece.code < 0 ? kNoPiece : piece.code % 512;
}
} // namespace

AppearancePiece AppearancePieceFromPreview(const uint8_t* record)
{
    AppearancePiece piece;
    if (record[0] == 0xFF && (record[2] & 0x80) != 0 && record[3] > 0xEF)
        return piece;
    const int index = record[0] + ((record[2] & 0x80) != 0 ? 256 : 0);
    piece.code = (record[3] >> 4) * 512 + index;
    piece.level = (record[1] >> 3) & 0x0F;
    piece.options = record[2] & 0x07;
    return piece;
}

AppearancePiece AppearancePieceFromItem(const CItem& item)
{
    AppearancePiece piece;
    if (!item.IsItem())
        return piece;
    piece.code = item.m_Code;
    piece.level = item.m_Level & 0x0F;
    piece.options = static_cast<uint8_t>(item.m_Excellent & 0x07);
    return piece;
}

int AppearanceLevelGrade(int level)
{
    if (level >= 15)
        return 7;
    if (level >= 12)
        return 6;
    if (level == 11)
        return 5;
    if (level >= 9)
        return 4;
    if (level >= 7)
        return 3;
    if (level >= 5)
        return 2;
    if (level >= 3)
        return 1;
    return 0;
}

void MakeAppearanceBlock(uint8_t classByte, const AppearancePiece (&pieces)[APPEARANCE_PIECES],
                         uint8_t (&out)[APPEARANCE_SIZE])
{
    std::memset(out, 0, sizeof(out));
    const int step = classByte & 0x07;
    out[0] = static_cast<uint8_t>((classByte & 0xF0) + (step == 1 ? 8 : step == 2 ? 12 : 0));

    const int right = pieces[RIGHT].code;
    const int left = pieces[LEFT].code;
    const int helm = IndexOrNone(pieces[HELM]);
    const int armour = IndexOrNone(pieces[ARMOUR]);
    const int pants = IndexOrNone(pieces[PANTS]);
    const int gloves = IndexOrNone(pieces[GLOVES]);
    const int boots = IndexOrNone(pieces[BOOTS]);
    const int pet = IndexOrNone(pieces[PET]);
    const int wings = pieces[WINGS].code < 0 ? kNoPiece : pieces[WINGS].code;
    const bool hasPet = pet != kNoPiece;
    const bool hasWings = pieces[WINGS].code >= 0;

    out[1] = static_cast<uint8_t>(right & 0xFF);
    out[2] = static_cast<uint8_t>(left & 0xFF);
    out[3] = static_cast<uint8_t>(((helm & 0x0F) << 4) | (armour & 0x0F));
    out[4] = static_cast<uint8_t>(((pants & 0x0F) << 4) | (gloves & 0x0F));
    int petLow = (pet == kNoPiece || (pet & 4) != 0) ? 3 : (pet & 3);
    if (pet == 67 || pet == 123)
        petLow = 0;
    out[5] = static_cast<uint8_t>(((boots & 0x0F) << 4) | petLow);

    uint32_t grades = 0;
    const Piece graded[] = {RIGHT, LEFT, HELM, ARMOUR, PANTS, GLOVES, BOOTS};
    for (int i = 0; i < 7; ++i)
        if (pieces[graded[i]].code >= 0)
            grades |= static_cast<uint32_t>(AppearanceLevelGrade(pieces[graded[i]].level)) << (3 * i);
    out[6] = static_cast<uint8_t>(grades >> 16);
    out[7] = static_cast<uint8_t>(grades >> 8);
    out[8] = static_cast<uint8_t>(grades);

    out[9] = static_cast<uint8_t>((((helm >> 4) & 1) << 7) | (((armour >> 4) & 1) << 6) | (((pants >> 4) & 1) << 5) |
                                  (((gloves >> 4) & 1) << 4) | (((boots >> 4) & 1) << 3));
    out[10] = static_cast<uint8_t>(hasPet && pet != 37 && (pet & 3) != 0 ? 1 : 0);
    out[12] = static_cast<uint8_t>(((right >> 8) & 0x0F) << 4);
    if (hasPet && (pet & 4) != 0)
        out[12] |= 0x01;
    if (pet == 37)
        out[12] = static_cast<uint8_t>((out[12] & ~0x01) | 0x04);
    out[13] = static_cast<uint8_t>((((left >> 8) & 0x0F) << 4) | ((helm >> 5) & 0x0F));
    out[14] = static_cast<uint8_t>((((armour >> 5) & 0x0F) << 4) | ((pants >> 5) & 0x0F));
    out[15] = static_cast<uint8_t>((((gloves >> 5) & 0x0F) << 4) | ((boots >> 5) & 0x0F));

    if (pet == 37)
        out[16] = static_cast<uint8_t>(pieces[PET].options & 0x03);
    if (hasWings)
    {
        const int v = GetWingAppearanceIndex(wings, pieces[WINGS].level);
        out[5] = static_cast<uint8_t>(out[5] | (((v >> 6) & 0x03) << 2));
        out[9] = static_cast<uint8_t>(out[9] | ((v >> 3) & 0x07));
        out[16] = static_cast<uint8_t>(out[16] + ((v & 0x07) << 2));
    }
    if (hasPet && (pet & 4) == 0)
    {
        switch (pet)
        {
        case 64:
            out[16] |= 0x20;
            break;
        case 65:
            out[16] |= 0x40;
            break;
        case 67:
            out[16] |= 0x80;
            break;
        case 80:
            out[16] |= 0xE0;
            break;
        case 123:
            out[16] |= 0x60;
            break;
        default:
            break;
        }
    }
    out[17] = static_cast<uint8_t>(pet == 37 && (pieces[PET].options & 0x04) != 0 ? 1 : 0);
}
