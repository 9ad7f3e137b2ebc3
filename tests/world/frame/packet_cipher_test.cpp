#include "world/base/packet_cipher.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
PacketCipherKeyBytes SequentialKey()
{
    PacketCipherKeyBytes key{};
    std::iota(key.begin(), key.end(), uint8_t{0});
    return key;
}
}

TEST(PacketCipher, EncryptLengthsAndCountByte)
{
    struct Case
    {
        int32_t plain;
        int32_t cipher;
        uint8_t pad;
    };
    const Case cases[] = {{1, 17, 15}, {15, 17, 1}, {16, 33, 16}, {17, 33, 15}, {16367, 16369, 1}};
    CPacketEncrypt cipher;
    std::vector<uint8_t> in(16384, 0x5A), out(16400, 0);
    for (const Case& c : cases)
    {
        EXPECT_EQ(cipher.Encrypt(out.data(), in.data(), c.plain), c.cipher) << c.plain;
        EXPECT_EQ(out[c.cipher - 1], c.pad) << c.plain;
    }
}

TEST(PacketCipher, EncryptRefusesWithoutWriting)
{
    CPacketEncrypt cipher;
    std::vector<uint8_t> in(16400, 1), out(16400, 0xEE);
    EXPECT_EQ(cipher.Encrypt(out.data(), in.data(), 0), 0);
    EXPECT_EQ(cipher.Encrypt(out.data(), in.data(), -5), -5);
    EXPECT_EQ(cipher.Encrypt(out.data(), in.data(), 16368), 16368);
    EXPECT_EQ(cipher.Encrypt(nullptr, in.data(), 10), 10);
    EXPECT_EQ(cipher.Encrypt(out.data(), nullptr, 10), 10);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(PacketCipher, DecryptMalformedLengths)
{
    CPacketEncrypt cipher;
    std::vector<uint8_t> in(16400, 0), out(16400, 0xEE);
    EXPECT_EQ(cipher.Decrypt(out.data(), in.data(), 0), -1);
    EXPECT_EQ(cipher.Decrypt(out.data(), in.data(), 32), -1);
    EXPECT_EQ(cipher.Decrypt(out.data(), in.data(), 16), -1);
    EXPECT_EQ(cipher.Decrypt(out.data(), in.data(), 16401), -1); // 1 mod 16 but above 16385
    EXPECT_EQ(cipher.Decrypt(nullptr, in.data(), 17), -1);
    EXPECT_EQ(cipher.Decrypt(out.data(), nullptr, 17), -1);

    in[16] = 16; // 17 bytes announcing a whole block of padding: nothing left
    EXPECT_EQ(cipher.Decrypt(out.data(), in.data(), 17), 0);
    in[16] = 200; // a count beyond the blocks: negative, nothing written
    EXPECT_EQ(cipher.Decrypt(out.data(), in.data(), 17), 17 - 1 - 200);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(PacketCipher, BlocksAreAes256WithoutChaining)
{
    // The AES-256 known answer with key 00..1f; the same block twice must encipher the same twice.
    const uint8_t block[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const uint8_t expected[16] = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                  0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    CPacketEncrypt cipher;
    cipher.SetKey(SequentialKey());
    uint8_t in[32], out[49];
    std::copy(block, block + 16, in);
    std::copy(block, block + 16, in + 16);
    ASSERT_EQ(cipher.Encrypt(out, in, 32), 49);
    EXPECT_TRUE(std::equal(expected, expected + 16, out));
    EXPECT_TRUE(std::equal(expected, expected + 16, out + 16));
    EXPECT_EQ(out[48], 16);
}

TEST(PacketCipher, RoundTripEveryLength)
{
    CPacketEncrypt cipher;
    std::vector<uint8_t> plain(CPacketEncrypt::kMaxPlainLength);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 131 + 7);
    std::vector<uint8_t> sealed(16400), opened(16400);
    for (int32_t length = 1; length <= CPacketEncrypt::kMaxPlainLength; ++length)
    {
        const int32_t sealedLength = cipher.Encrypt(sealed.data(), plain.data(), length);
        ASSERT_EQ(sealedLength % 16, 1) << length;
        ASSERT_EQ(cipher.Decrypt(opened.data(), sealed.data(), sealedLength), length);
        ASSERT_TRUE(std::equal(plain.begin(), plain.begin() + length, opened.begin())) << length;
    }
}

TEST(PacketCipher, ParseHex32)
{
    const std::string good(64, 'a');
    ASSERT_TRUE(ParseHex32(good).has_value());
    EXPECT_EQ((*ParseHex32(good))[0], 0xAA);
    EXPECT_EQ((*ParseHex32("000102030405060708090A0B0C0D0E0F101112131415161718191a1b1c1d1e1f"))[31], 0x1F);
    EXPECT_FALSE(ParseHex32(std::string(63, 'a')).has_value());
    EXPECT_FALSE(ParseHex32(std::string(66, 'a')).has_value());
    EXPECT_FALSE(ParseHex32(std::string(63, 'a') + "g").has_value());
    EXPECT_FALSE(ParseHex32("").has_value());
}

TEST(PacketCipher, SettingsReplaceDefaultsAndMalformedKeepThem)
{
    TempDir dir;
    const std::string hexKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    const std::string ini = dir.Write("Valdor.ini", "[ValdorInfo]\nPacketCipherKey=" + hexKey +
                                                        "\nFrameXorTable=" + std::string(62, '1') + "zz\n");
    LoadPacketCipherSettings(ini.c_str());
    EXPECT_EQ(FrameXorTable, kDefaultFrameXorTable);

    CPacketEncrypt reference;
    reference.SetKey(SequentialKey());
    uint8_t in[5] = {1, 2, 3, 4, 5}, mine[17], theirs[17];
    ASSERT_EQ(g_PacketEncrypt.Encrypt(mine, in, 5), 17);
    ASSERT_EQ(reference.Encrypt(theirs, in, 5), 17);
    EXPECT_TRUE(std::equal(mine, mine + 17, theirs));

    dir.Write("Valdor.ini", "[ValdorInfo]\nFrameXorTable=" + hexKey + "\n");
    LoadPacketCipherSettings(ini.c_str());
    EXPECT_EQ(FrameXorTable[31], 0x1F);
    CPacketEncrypt defaults;
    ASSERT_EQ(g_PacketEncrypt.Encrypt(mine, in, 5), 17);
    ASSERT_EQ(defaults.Encrypt(theirs, in, 5), 17);
    EXPECT_TRUE(std::equal(mine, mine + 17, theirs));

    LoadPacketCipherSettings(dir.File("missing.ini").c_str());
    EXPECT_EQ(FrameXorTable, kDefaultFrameXorTable);
}
