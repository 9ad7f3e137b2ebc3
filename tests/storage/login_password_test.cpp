#include "storage/core/login_password.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

PasswordCheck Check(int type, const std::string& account, const std::string& password, const std::string& stored)
{
    return CheckPassword(type, account, password, Bytes(stored), stored.size());
}

std::array<uint8_t, kPbkdf2SaltSize> CountingSalt()
{
    std::array<uint8_t, kPbkdf2SaltSize> salt{};
    for (size_t i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<uint8_t>(i);
    return salt;
}
}

TEST(YxMD5, FromTheStandardStateItIsMD5AtEveryBlockBoundary)
{
    EXPECT_EQ(KsMD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KsMD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    for (size_t n : {1u, 55u, 56u, 63u, 64u, 65u, 119u, 200u})
    {
        std::string text(n, 'x');
        for (size_t i = 0; i < n; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        YxMD5 ours;
        // Fed in uneven pieces: the buffering must not change the digest.
        ours.Update(text.data(), n / 3);
        ours.Update(text.data() + n / 3, n - n / 3);
        std::array<uint8_t, 16> got = ours.Final();
        std::array<uint8_t, 16> want{};
        CryptoPP::Weak::MD5().CalculateDigest(want.data(), Bytes(text), text.size());
        EXPECT_EQ(got, want) << n;
    }
}

TEST(YxMD5, TheAccountChoosesTheInitialState)
{
    std::array<uint8_t, 16> standard{};
    CryptoPP::Weak::MD5().CalculateDigest(standard.data(), Bytes(std::string("secret")), 6);
    EXPECT_NE(YxMD5Digest("alice", "secret"), standard);
    EXPECT_EQ(YxMD5Digest("alice", "secret"), YxMD5Digest("alice", "secret"));
    // Two accounts of different rows get different digests of one password.
    ASSERT_NE(YxMD5StateIndex("alice"), YxMD5StateIndex("bob"));
    EXPECT_NE(YxMD5Digest("alice", "secret"), YxMD5Digest("bob", "secret"));
}

TEST(Pbkdf2Record, MatchesTheOperatorToolsRecords)
{
    // Made by tools/hash_password.py with the same salt: both sides derive the same bytes.
    EXPECT_EQ(MakePbkdf2Record("test1234", 1000, CountingSalt()),
              "pbkdf2_sha256$1000$000102030405060708090a0b0c0d0e0f$"
              "6a4f068a21b490986763e50dbb9dce483d838d19d39422fa2f53163975e4244e");
    EXPECT_EQ(MakePbkdf2Record("p\xe4ss", 1000, CountingSalt()),
              "pbkdf2_sha256$1000$000102030405060708090a0b0c0d0e0f$"
              "f15073cc901bcfece24ddd026f7523dedaa0d88d97a11de077bdfad339a037b2");
    // A fresh salt each time.
    EXPECT_NE(MakePbkdf2Record("test1234", 1000), MakePbkdf2Record("test1234", 1000));
    EXPECT_EQ(Pbkdf2RecordIterations(MakePbkdf2Record("x", 1234)), 1234);
}

TEST(CheckPassword, EachTypeMatchesItsOwnRecord)
{
    std::array<uint8_t, 16> digest = YxMD5Digest("alice", "secret");
    std::string md5Keyed(reinterpret_cast<const char*>(digest.data()), digest.size());
    std::string md5KeyedPadded = md5Keyed + std::string(16, '\0');
    std::string pbkdf2 = MakePbkdf2Record("secret", 1000);

    struct Case
    {
        int type;
        std::string password;
        std::string stored;
        PasswordCheck want;
    };
    const std::vector<Case> cases = {
        {0, "secret", "secret", PasswordCheck::Match},
        {0, "Secret", "secret", PasswordCheck::Mismatch},
        {0, "secre", "secret", PasswordCheck::Mismatch},
        {0, "12345678901234567890", "12345678901234567890xyz", PasswordCheck::Match}, // first 20 characters
        {0, "secret", "", PasswordCheck::Blank},
        {1, "secret", md5Keyed, PasswordCheck::Match},
        {1, "secret", md5KeyedPadded, PasswordCheck::Match},
        {1, "secreT", md5KeyedPadded, PasswordCheck::Mismatch},
        {1, "secret", md5Keyed + "x", PasswordCheck::Mismatch}, // the padding must be zero
        {1, "anything", std::string(32, '\0'), PasswordCheck::Blank}, // an empty digest admits nobody
        {2, "abc", "900150983cd24fb0d6963f7d28e17f72", PasswordCheck::Match},
        {2, "abd", "900150983cd24fb0d6963f7d28e17f72", PasswordCheck::Mismatch},
        {2, "abc", "", PasswordCheck::Blank},
        {3, "secret", pbkdf2, PasswordCheck::Match},
        {3, "secret ", pbkdf2, PasswordCheck::Mismatch},
        {3, "", pbkdf2, PasswordCheck::Mismatch},
        {3, "secret", "secret", PasswordCheck::BadRecord}, // a plain text is no record
        {3, "secret", "pbkdf2_sha256$0$00112233445566778899aabbccddeeff$" + std::string(64, '0'),
         PasswordCheck::BadRecord},
        {3, "secret", "pbkdf2_sha256$999999999$00112233445566778899aabbccddeeff$" + std::string(64, '0'),
         PasswordCheck::BadRecord},
        {3, "secret", "pbkdf2_sha256$1000$zz$" + std::string(64, '0'), PasswordCheck::BadRecord},
        {3, "secret", "pbkdf2_sha256$1000$00112233445566778899aabbccddeeff$abcd", PasswordCheck::BadRecord},
        {4, "secret", "secret", PasswordCheck::UnknownType},
        {-1, "secret", "secret", PasswordCheck::UnknownType},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.type, "alice", c.password, c.stored), c.want)
            << "type " << c.type << " password '" << c.password << "'";
}
