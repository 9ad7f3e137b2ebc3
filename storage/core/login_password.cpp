#include "storage/core/login_password.h"

#include "common/hex_text.h"
#include "storage/core/pbkdf2_sha256.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace
{
// The 256 initial states of type 1: our own values, drawn once from a fixed splitmix64 sequence.
constexpr uint64_t SplitMix(uint64_t& x)
{
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::array<std::array<uint32_t, 4>, 256> MakeStates()
{
    std::array<std::array<uint32_t, 4>, 256> states{};
    uint64_t x = 0x4B657374726E4D35ull;
    for (auto& row : states)
        for (size_t w = 0; w < 4; w += 2)
        {
            uint64_t v = SplitMix(x);
            row[w] = static_cast<uint32_t>(v);
            row[w + 1] = static_cast<uint32_t>(v >> 32);
        }
    return states;
}

constexpr std::array<std::array<uint32_t, 4>, 256> kYxMD5States = MakeStates();

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n)
{
    return CryptoPP::VerifyBufsEqual(a, b, n);
}

// Same length and bytes, in time that does not depend on where they differ.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const uint8_t* pa = reinterpret_cast<const uint8_t*>(a.data());
    const uint8_t* pb = reinterpret_cast<const uint8_t*>(b.data());
    return a.empty() || SameBytes(pa, pb, a.size());
}

// The stored bytes as text: up to the first zero.
std::string_view StoredText(const uint8_t* stored, size_t length)
{
    const char* p = reinterpret_cast<const char*>(stored);
    return std::string_view(p, strnlen(p, length));
}

struct Pbkdf2Record
{
    int iterations = 0;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> hash;
};

std::optional<Pbkdf2Record> ParsePbkdf2(std::string_view text)
{
    std::string_view prefix = kPbkdf2Prefix;
    if (text.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    text.remove_prefix(prefix.size());
    size_t d1 = text.find('$');
    if (d1 == std::string_view::npos)
        return std::nullopt;
    size_t d2 = text.find('$', d1 + 1);
    if (d2 == std::string_view::npos)
        return std::nullopt;
    Pbkdf2Record r;
    std::string_view count = text.substr(0, d1);
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), r.iterations);
    if (ec != std::errc() || end != count.data() + count.size() || r.iterations < kPbkdf2MinIterations ||
        r.iterations > kPbkdf2MaxIterations)
        return std::nullopt;
    if (!FromHex(text.substr(d1 + 1, d2 - d1 - 1), r.salt) || !FromHex(text.substr(d2 + 1), r.hash))
        return std::nullopt;
    if (r.salt.size() < 8 || r.hash.size() != kPbkdf2HashSize)
        return std::nullopt;
    return r;
}

void DerivePbkdf2(std::string_view password, const uint8_t* salt, size_t saltSize, int iterations, uint8_t* out)
{
    static_assert(kPbkdf2HashSize == kPbkdf2Sha256Size);
    Pbkdf2Sha256(password, salt, saltSize, static_cast<unsigned>(iterations), out);
}
}

YxMD5::YxMD5() : state_(kMD5StandardState) {}

void YxMD5::SetInitialState(const std::array<uint32_t, 4>& state)
{
    state_ = state;
}

void YxMD5::Block(const uint8_t* block)
{
    CryptoPP::word32 words[16];
    for (size_t i = 0; i < 16; ++i)
        words[i] = static_cast<CryptoPP::word32>(block[4 * i]) | static_cast<CryptoPP::word32>(block[4 * i + 1]) << 8 |
                   static_cast<CryptoPP::word32>(block[4 * i + 2]) << 16 |
                   static_cast<CryptoPP::word32>(block[4 * i + 3]) << 24;
    CryptoPP::word32 digest[4] = {state_[0], state_[1], state_[2], state_[3]};
    CryptoPP::Weak::MD5::Transform(digest, words);
    for (size_t i = 0; i < 4; ++i)
        state_[i] = digest[i];
}

void YxMD5::Update(const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    length_ += length;
    while (length > 0)
    {
        size_t take = std::min(length, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, p, take);
        buffered_ += take;
        p += take;
        length -= take;
        if (buffered_ == buffer_.size())
        {
            Block(buffer_.data());
            buffered_ = 0;
        }
    }
}

std::array<uint8_t, 16> YxMD5::Final()
{
    uint64_t bits = length_ * 8;
    uint8_t pad = 0x80;
    Update(&pad, 1);
    uint8_t zero = 0;
    while (buffered_ != 56)
        Update(&zero, 1);
    uint8_t tail[8];
    for (size_t i = 0; i < 8; ++i)
        tail[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(tail, 8);
    std::array<uint8_t, 16> out{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<uint8_t>(state_[i] >> (8 * b));
    return out;
}

uint8_t YxMD5StateIndex(std::string_view account)
{
    uint32_t h = 0;
    for (char c : account)
        h = h * 31 + static_cast<uint8_t>(c);
    return static_cast<uint8_t>(h ^ (h >> 8));
}

const std::array<uint32_t, 4>& YxMD5State(uint8_t index)
{
    return kYxMD5States[index];
}

std::array<uint8_t, 16> YxMD5Digest(std::string_view account, std::string_view password)
{
    YxMD5 md5;
    md5.SetInitialState(YxMD5State(YxMD5StateIndex(account)));
    md5.Update(password.data(), password.size());
    return md5.Final();
}

std::string KsMD5Hex(std::string_view password)
{
    YxMD5 md5;
    md5.Update(password.data(), password.size());
    std::array<uint8_t, 16> d = md5.Final();
    return ToHex(d.data(), d.size());
}

std::string MakePbkdf2Record(std::string_view password, int iterations,
                             std::optional<std::array<uint8_t, kPbkdf2SaltSize>> salt)
{
    std::array<uint8_t, kPbkdf2SaltSize> s{};
    if (salt)
        s = *salt;
    else
    {
        CryptoPP::AutoSeededRandomPool rng;
        rng.GenerateBlock(s.data(), s.size());
    }
    uint8_t hash[kPbkdf2HashSize];
    DerivePbkdf2(password, s.data(), s.size(), iterations, hash);
    return std::string(kPbkdf2Prefix) + std::to_string(iterations) + "$" + ToHex(s.data(), s.size()) + "$" +
           ToHex(hash, sizeof hash);
}

std::optional<int> Pbkdf2RecordIterations(std::string_view stored)
{
    std::optional<Pbkdf2Record> r = ParsePbkdf2(stored);
    if (!r)
        return std::nullopt;
    return r->iterations;
}

PasswordCheck CheckPassword(int type, std::string_view account, std::string_view password, const uint8_t* stored,
                            size_t storedLength)
{
    if (type < 0 || type > static_cast<int>(PasswordType::Pbkdf2))
        return PasswordCheck::UnknownType;
    if (!stored)
        storedLength = 0;
    switch (static_cast<PasswordType>(type))
    {
    case PasswordType::Plain:
    {
        std::string_view text = StoredText(stored, storedLength);
        if (text.empty())
            return PasswordCheck::Blank;
        return SameText(text.substr(0, 20), password) ? PasswordCheck::Match : PasswordCheck::Mismatch;
    }
    case PasswordType::KeyedMD5:
    {
        // The stored value is the digest padded with zeros to 32 bytes; every byte is compared.
        std::array<uint8_t, 32> value{};
        std::memcpy(value.data(), stored, std::min(storedLength, value.size()));
        bool blank = true;
        for (size_t i = 0; i < 16; ++i)
            blank = blank && value[i] == 0;
        if (storedLength == 0 || blank)
            return PasswordCheck::Blank;
        std::array<uint8_t, 32> expected{};
        std::array<uint8_t, 16> digest = YxMD5Digest(account, password);
        std::memcpy(expected.data(), digest.data(), digest.size());
        return SameBytes(value.data(), expected.data(), value.size()) && storedLength <= value.size()
                   ? PasswordCheck::Match
                   : PasswordCheck::Mismatch;
    }
    case PasswordType::HexMD5:
    {
        std::string_view text = StoredText(stored, std::min<size_t>(storedLength, 32));
        if (text.empty())
            return PasswordCheck::Blank;
        return SameText(text, KsMD5Hex(password)) ? PasswordCheck::Match : PasswordCheck::Mismatch;
    }
    case PasswordType::Pbkdf2:
    {
        std::string_view text = StoredText(stored, storedLength);
        if (text.empty())
            return PasswordCheck::Blank;
        std::optional<Pbkdf2Record> r = ParsePbkdf2(text);
        if (!r)
            return PasswordCheck::BadRecord;
        uint8_t hash[kPbkdf2HashSize];
        DerivePbkdf2(password, r->salt.data(), r->salt.size(), r->iterations, hash);
        return SameBytes(hash, r->hash.data(), kPbkdf2HashSize) ? PasswordCheck::Match : PasswordCheck::Mismatch;
    }
    }
    return PasswordCheck::UnknownType;
}
