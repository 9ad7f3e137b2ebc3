#pragma once
// Bytes as hexadecimal text and back (settings keys, stored password hashes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Lower-case digits, two per byte.
std::string ToHex(const uint8_t* bytes, size_t n);
// The same digits added to the end of out.
void AppendHex(std::string& out, const uint8_t* bytes, size_t n);
// Either case; false for an odd length or a character that is no hex digit.
bool FromHex(std::string_view text, std::vector<uint8_t>& out);
