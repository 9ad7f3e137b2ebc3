#pragma once
// The shared link key: the same text in Kestrin.ini and in every Valdor.ini. A world server shows it in
// the registration of each of its three links to the storage server, in a fixed field after the
// registration's older fields (zero-padded). The key is a secret: it is never logged.
#include <cryptopp/misc.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

constexpr size_t LINK_KEY_SIZE = 32;

// The key of the sample settings in data/ (Kestrin.ini and Valdor.ini): published with the sources, so it keeps
// nobody out. A program that runs with it says so; run.sh writes a key of the run's own instead.
constexpr std::string_view PUBLISHED_SAMPLE_LINK_KEY = "33b1a89fd7a706fc03e5bce51006e1f7";

// A key the field can carry: 1 to LINK_KEY_SIZE characters.
inline bool LinkKeyUsable(std::string_view key)
{
    return !key.empty() && key.size() <= LINK_KEY_SIZE;
}

// The key into the frame's field, zero-padded; a key that is not usable leaves the field zero.
inline void PutLinkKey(char (&field)[LINK_KEY_SIZE], std::string_view key)
{
    std::memset(field, 0, sizeof field);
    if (LinkKeyUsable(key))
        std::memcpy(field, key.data(), key.size());
}

// The field holds the key: compared over the whole field in constant time, so that the time of a refusal tells
// nothing of the key. A key that is not usable matches nothing.
inline bool LinkKeyMatches(const char (&field)[LINK_KEY_SIZE], std::string_view key)
{
    if (!LinkKeyUsable(key))
        return false;
    std::array<char, LINK_KEY_SIZE> expected{};
    std::memcpy(expected.data(), key.data(), key.size());
    return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(field),
                                     reinterpret_cast<const CryptoPP::byte*>(expected.data()), LINK_KEY_SIZE);
}
