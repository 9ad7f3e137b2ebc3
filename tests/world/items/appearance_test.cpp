// The appearance block other players draw a character from, and the glow grades of item levels.
#include "inventory_fixture.h"
#include "world/items/appearance.h"

using namespace itemtest;

namespace
{
class AppearanceTest : public InventoryFixture
{
protected:
    uint32_t GlowWord() const
    {
        const uint8_t* c = gObj[kUser].CharSet;
        return (static_cast<uint32_t>(c[6] & 0x1F) << 16) | (c[7] << 8) | c[8];
    }
};

TEST_F(AppearanceTest, NothingWorn)
{
    gObjMakeAppearance(kUser);
    const uint8_t* c = User().CharSet;
    EXPECT_EQ(0x10, c[0]) << "class 1 in the high nibble";
    for (int b : {1, 2, 3, 4, 13, 14, 15})
        EXPECT_EQ(0xFF, c[b]) << "byte " << b;
    EXPECT_EQ(0xF3, c[5]);
    EXPECT_EQ(0xF8, c[9]);
    EXPECT_EQ(0xF0, c[12]);
    EXPECT_EQ(0u, GlowWord());
}

TEST_F(AppearanceTest, HandsAndHelmWithTheirGlow)
{
    inventory1_[0] = Make(kSword, 15);
    inventory1_[2] = Make(kHelm, 12);
    gObjMakeAppearance(kUser);
    const uint8_t* c = User().CharSet;
    EXPECT_EQ(ItemIndex(kSword), c[1]);
    EXPECT_EQ(0x0F, c[12] >> 4 ^ 0x0F) << "the sword's code bits 8-11 are 0";
    EXPECT_EQ(ItemIndex(kHelm) & 0x0F, c[3] >> 4);
    EXPECT_EQ(0u, c[9] & 0x80) << "the helm's code bit 4";
    EXPECT_EQ(7u | (6u << 6), GlowWord()) << "+15 at position 0 glows 7, a +12 helm 6";
}

TEST_F(AppearanceTest, GlowGradesByLevel)
{
    const int grades[16] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7};
    for (int level = 0; level < 16; ++level)
        EXPECT_EQ(grades[level], GlowGradeOfLevel(level)) << "level " << level;
    EXPECT_EQ(0, GlowGradeOfLevel(16));
    inventory1_[0] = Make(kSword, 13);
    EXPECT_EQ(6, ItemLevelToGlowGrade(kUser, 0));
}
} // namespace
