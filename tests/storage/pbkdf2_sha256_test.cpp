#include "storage/core/login_password.h"
#include "storage/core/pbkdf2_sha256.h"

#include "common/hex_text.h"

#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace
{
const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

std::string Derive(const std::string& password, const std::string& salt, unsigned iterations)
{
    uint8_t out[kPbkdf2Sha256Size];
    Pbkdf2Sha256(password, Bytes(salt), salt.size(), iterations, out);
    return ToHex(out, sizeof out);
}

// The library's own loop, which keys the HMAC again at every iteration.
std::string Reference(const std::string& password, const std::string& salt, unsigned iterations)
{
    uint8_t out[kPbkdf2Sha256Size];
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    kdf.DeriveKey(out, sizeof out, 0, Bytes(password), password.size(), Bytes(salt), salt.size(), iterations, 0);
    return ToHex(out, sizeof out);
}

std::string Counting(size_t n, int step)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(1 + i * step);
    return s;
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

template <typename F>
double LeastCpuSeconds(F f)
{
    double least = 1e9;
    for (int run = 0; run < 5; ++run)
    {
        const double start = ThreadCpuSeconds();
        f();
        least = std::min(least, ThreadCpuSeconds() - start);
    }
    return least;
}
}

TEST(Pbkdf2Sha256, KnownVectors)
{
    struct Case
    {
        std::string password;
        std::string salt;
        unsigned iterations;
        std::string hash; // the first 32 bytes of the published derived keys
    };
    const std::vector<Case> cases = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"},
        {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
        {"Password", "NaCl", 80000, "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Derive(c.password, c.salt, c.iterations), c.hash) << c.password << " " << c.iterations;
}

TEST(Pbkdf2Sha256, SameBytesAsTheLibraryLoopAroundTheBlockSizes)
{
    // Keys shorter than, as long as and longer than a block (those are hashed first); salts that leave the first
    // message one block or spill it into a second.
    for (size_t keyLength : {0u, 1u, 20u, 63u, 64u, 65u, 200u})
        for (size_t saltLength : {8u, 16u, 51u, 52u, 56u, 64u, 100u})
            for (unsigned iterations : {1u, 2u, 3u, 1000u})
            {
                const std::string key = Counting(keyLength, 7);
                const std::string salt = Counting(saltLength, 13);
                EXPECT_EQ(Derive(key, salt, iterations), Reference(key, salt, iterations))
                    << "key " << keyLength << " salt " << saltLength << " iterations " << iterations;
            }
}

TEST(Pbkdf2Sha256, TheStoredSampleRecordsStillMatch)
{
    // The sample accounts' records (storage/sql, made by tools/hash_password.py) at the default work factor.
    const std::vector<std::string> records = {
        "pbkdf2_sha256$100000$f52446929b37eb9fcbef9d163eb274ff$"
        "2deaf8b8a6dba5db88fcf94c9bdc0919bac43007f8a521e5d410bf159029e26c",
        "pbkdf2_sha256$100000$85099a7d2142423ef8b7c505b27fddf0$"
        "aa9b6c420a993e848b889c91c748c24e88d83855834aac5ed72a11af5de4d9c3",
        "pbkdf2_sha256$100000$80820fd86ce09724c12e5b0974eb4906$"
        "1c08f90f7eebc13b5dde2ae5ae6b98e57e7564639c0ea6c331307d080a4892d3",
    };
    for (const std::string& record : records)
    {
        EXPECT_EQ(CheckPassword(3, "test1", "test1234", Bytes(record), record.size()), PasswordCheck::Match);
        EXPECT_EQ(CheckPassword(3, "test1", "test1235", Bytes(record), record.size()), PasswordCheck::Mismatch);
    }
}

TEST(Pbkdf2Sha256, ARecordCostsWellUnderTheLibraryLoop)
{
    // Keying the HMAC once halves the compressions of an iteration; a log-in storm pays it for every account. Both
    // are timed on this thread's CPU clock, so a busy machine stretches them alike.
    constexpr int kIterations = 20000;
    const std::array<uint8_t, kPbkdf2SaltSize> salt{};
    const double ours = LeastCpuSeconds([&] { MakePbkdf2Record("storm123", kIterations, salt); });
    const double library =
        LeastCpuSeconds([&] { Reference("storm123", std::string(salt.begin(), salt.end()), kIterations); });
    EXPECT_LT(ours, 0.6 * library) << "ours " << ours * 1e3 << " ms, the library's " << library * 1e3 << " ms";
}
