#include "storage/core/pbkdf2_sha256.h"

#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
using Word = CryptoPP::word32;
constexpr size_t kBlockSize = CryptoPP::SHA256::BLOCKSIZE;
constexpr size_t kStateWords = 8;

using State = std::array<Word, kStateWords>;
// A block in the words the compression takes: big-endian.
using Block = std::array<Word, kBlockSize / 4>;

Word LoadWord(const uint8_t* p)
{
    return static_cast<Word>(p[0]) << 24 | static_cast<Word>(p[1]) << 16 | static_cast<Word>(p[2]) << 8 | p[3];
}

void StoreWord(Word w, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(w >> 24);
    p[1] = static_cast<uint8_t>(w >> 16);
    p[2] = static_cast<uint8_t>(w >> 8);
    p[3] = static_cast<uint8_t>(w);
}

// The hash state after the key, xored with the pad byte, as the first block.
State PadState(const std::array<uint8_t, kBlockSize>& key, uint8_t pad)
{
    alignas(16) Block words{};
    for (size_t i = 0; i < words.size(); ++i)
    {
        uint8_t bytes[4];
        for (size_t b = 0; b < 4; ++b)
            bytes[b] = static_cast<uint8_t>(key[4 * i + b] ^ pad);
        words[i] = LoadWord(bytes);
    }
    alignas(16) State state{};
    CryptoPP::SHA256::InitState(state.data());
    CryptoPP::SHA256::Transform(state.data(), words.data());
    CryptoPP::SecureWipeArray(words.data(), words.size());
    return state;
}

// The second block of an HMAC step: a digest after the 64-byte pad, then the padding and the length in bits.
void PadDigestBlock(Block& block)
{
    block.fill(0);
    block[kStateWords] = 0x80000000u;
    block[block.size() - 1] = static_cast<Word>((kBlockSize + kPbkdf2Sha256Size) * 8);
}
}

void Pbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltSize, unsigned iterations, uint8_t* out)
{
    const auto* key = reinterpret_cast<const CryptoPP::byte*>(password.data());
    // U1 = HMAC(password, salt || block number 1).
    uint8_t first[kPbkdf2Sha256Size];
    {
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(key, password.size());
        const uint8_t blockNumber[4] = {0, 0, 0, 1};
        hmac.Update(salt, saltSize);
        hmac.Update(blockNumber, sizeof blockNumber);
        hmac.Final(first);
    }
    // A key longer than a block is replaced by its hash, as HMAC does.
    std::array<uint8_t, kBlockSize> padded{};
    if (password.size() > kBlockSize)
        CryptoPP::SHA256().CalculateDigest(padded.data(), key, password.size());
    else if (!password.empty())
        std::memcpy(padded.data(), key, password.size());
    State inner = PadState(padded, 0x36);
    State outer = PadState(padded, 0x5C);
    CryptoPP::SecureWipeArray(padded.data(), padded.size());

    // u holds U(i) as the inner block's message, h the inner digest as the outer block's.
    alignas(16) Block u;
    alignas(16) Block h;
    PadDigestBlock(u);
    PadDigestBlock(h);
    State sum{};
    for (size_t i = 0; i < kStateWords; ++i)
        sum[i] = u[i] = LoadWord(first + 4 * i);
    alignas(16) State state;
    for (unsigned n = 1; n < iterations; ++n)
    {
        state = inner;
        CryptoPP::SHA256::Transform(state.data(), u.data());
        std::copy(state.begin(), state.end(), h.begin());
        state = outer;
        CryptoPP::SHA256::Transform(state.data(), h.data());
        for (size_t i = 0; i < kStateWords; ++i)
        {
            u[i] = state[i];
            sum[i] ^= state[i];
        }
    }
    for (size_t i = 0; i < kStateWords; ++i)
        StoreWord(sum[i], out + 4 * i);
    CryptoPP::SecureWipeArray(u.data(), u.size());
    CryptoPP::SecureWipeArray(h.data(), h.size());
    CryptoPP::SecureWipeArray(state.data(), state.size());
    CryptoPP::SecureWipeArray(sum.data(), sum.size());
    CryptoPP::SecureWipeArray(inner.data(), inner.size());
    CryptoPP::SecureWipeArray(outer.data(), outer.size());
    CryptoPP::SecureWipeArray(first, sizeof first);
}
