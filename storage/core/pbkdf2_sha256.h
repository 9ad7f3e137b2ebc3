#pragma once
// PBKDF2-HMAC-SHA256 of one 32-byte block (the hash of a type-3 password record). The key's inner and outer pads are
// hashed once and their states reused by every iteration, which then costs two compressions instead of four.
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr size_t kPbkdf2Sha256Size = 32;

void Pbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltSize, unsigned iterations,
                  uint8_t* out);
