#include "common/hex_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
std::string Expected(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char pair[3];
    for (uint8_t b : bytes)
    {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}
} // namespace

// The wide steps and the byte-by-byte tail must join without a seam, at every length around a step's size.
TEST(HexText, EveryByteAtEveryLengthAroundAStep)
{
    std::vector<uint8_t> all(256 + 47);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i * 7 + 3);
    for (size_t b = 0; b < 256; ++b)
        all[b] = static_cast<uint8_t>(b);
    for (size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 255, 256, 257, 256 + 47})
    {
        const std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        std::string out = "\\x";
        AppendHex(out, bytes.data(), bytes.size());
        EXPECT_EQ(out, "\\x" + Expected(bytes)) << length;
        EXPECT_EQ(ToHex(bytes.data(), bytes.size()), Expected(bytes)) << length;
        std::vector<uint8_t> back;
        ASSERT_TRUE(FromHex(out.substr(2), back)) << length;
        EXPECT_EQ(back, bytes) << length;
    }
}

TEST(HexText, FromHexRefusesOddLengthsAndNonDigits)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(FromHex("00FFaB", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0xFF, 0xAB}));
    for (const char* bad : {"0", "abc", "0g", "zz", " 0"})
        EXPECT_FALSE(FromHex(bad, out)) << bad;
}
