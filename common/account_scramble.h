#pragma once
// The 3-byte XOR step the game client applies to the account (and password) fields of its log-in
// and map-server authentication messages: byte i of a field XOR key[i % 3]. The world server and
// the login service undo it with the same bytes; the step is its own inverse.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::array<uint8_t, 3> kAccountScrambleKey = {0x4B, 0xD2, 0x19};

inline void AccountScramble(uint8_t* field, size_t size, const std::array<uint8_t, 3>& key = kAccountScrambleKey)
{
    for (size_t i = 0; i < size; ++i)
        field[i] = static_cast<uint8_t>(field[i] ^ key[i % 3]);
}

inline void AccountScramble(char* field, size_t size, const std::array<uint8_t, 3>& key = kAccountScrambleKey)
{
    AccountScramble(reinterpret_cast<uint8_t*>(field), size, key);
}
