// The appearance block of the character list and the viewport, from the compact stored records.
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/objects/character_setup_appearance.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
AppearancePiece Piece(int code, int level = 0, uint8_t options = 0)
{
    return AppearancePiece{code, level, options};
}

std::vector<uint8_t> Block(uint8_t classByte, const AppearancePiece (&pieces)[APPEARANCE_PIECES])
{
    uint8_t out[APPEARANCE_SIZE];
    MakeAppearanceBlock(classByte, pieces, out);
    return std::vector<uint8_t>(out, out + APPEARANCE_SIZE);
}
} // namespace

TEST(Appearance, CompactRecordsReadBackTheirCodeAndLevel)
{
    const uint8_t empty[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(AppearancePieceFromPreview(empty).code, -1);
    const uint8_t sword[4] = {0x05, 7 << 3, 0x80 | 0x03, 0x30}; // index 261 of category 3, level 7
    const AppearancePiece p = AppearancePieceFromPreview(sword);
    EXPECT_EQ(p.code, ItemCode(3, 261));
    EXPECT_EQ(p.level, 7);
    EXPECT_EQ(p.options, 3);
}

TEST(Appearance, LevelGrades)
{
    const int expected[16] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7};
    for (int level = 0; level < 16; ++level)
        EXPECT_EQ(AppearanceLevelGrade(level), expected[level]) << level;
}

TEST(Appearance, NakedCharacterOfEachEvolutionStep)
{
    const AppearancePiece none[APPEARANCE_PIECES] = {};
    const struct
    {
        uint8_t classByte;
        uint8_t first;
    } cases[] = {{0x20, 0x20}, {0x21, 0x28}, {0x22, 0x2C}, {0x33, 0x30}};
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> b = Block(c.classByte, none);
        EXPECT_EQ(b[0], c.first);
        // Empty hands read -1, empty armour 511 in every field they touch.
        EXPECT_EQ(b[1], 0xFF);
        EXPECT_EQ(b[2], 0xFF);
        EXPECT_EQ(b[3], 0xFF);
        EXPECT_EQ(b[4], 0xFF);
        EXPECT_EQ(b[5], 0xF3);
        EXPECT_EQ(b[6] | b[7] | b[8], 0);
        EXPECT_EQ(b[9], 0xF8);
        EXPECT_EQ(b[10], 0);
        EXPECT_EQ(b[12], 0xF0);
        EXPECT_EQ(b[13], 0xFF);
        EXPECT_EQ(b[16], 0);
    }
}

TEST(Appearance, LevelGradesPackedHighByteFirst)
{
    AppearancePiece pieces[APPEARANCE_PIECES] = {};
    pieces[0] = Piece(ItemCode(0, 1), 15); // grade 7 in bits 0-2
    pieces[6] = Piece(ItemCode(11, 1), 9); // grade 4 in bits 18-20
    const std::vector<uint8_t> b = Block(0x10, pieces);
    const uint32_t grades = (b[6] << 16) | (b[7] << 8) | b[8];
    EXPECT_EQ(grades, 7u | (4u << 18));
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[12] >> 4, 0); // right hand code 1 has no bits 8-11
}

TEST(Appearance, WingsAndPet80ShareByte16)
{
    AppearancePiece pieces[APPEARANCE_PIECES] = {};
    pieces[7] = Piece(ItemCode(12, 3));
    pieces[8] = Piece(ItemCode(13, 80));
    const std::vector<uint8_t> b = Block(0x00, pieces);
    const int v = GetWingAppearanceIndex(ItemCode(12, 3), 0);
    EXPECT_EQ(b[16], static_cast<uint8_t>(((v & 7) << 2) | 0xE0));
    EXPECT_EQ(b[9] & 7, (v >> 3) & 7);
    EXPECT_EQ(b[10], 0); // 80 has no low bits
}

TEST(Appearance, FenrirMarks)
{
    AppearancePiece pieces[APPEARANCE_PIECES] = {};
    pieces[8] = Piece(ItemCode(13, 37), 0, 0x05);
    const std::vector<uint8_t> b = Block(0x00, pieces);
    EXPECT_EQ(b[10], 0);
    EXPECT_EQ(b[12] & 0x05, 0x04);
    EXPECT_EQ(b[16] & 0x03, 0x01);
    EXPECT_EQ(b[17], 1);
}
