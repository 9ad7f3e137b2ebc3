#pragma once
// Fixed text fields of the link messages: names fill their field and may go without a terminator.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Copies at most N bytes of a text into a field and pads it with zeros; a full field has no terminator.
template <size_t N>
void PutField(char (&to)[N], const char* from)
{
    const size_t n = from != nullptr ? strnlen(from, N) : 0;
    std::memcpy(to, from, n);
    std::memset(to + n, 0, N - n);
}

// The same with room kept for the terminator.
template <size_t N>
void PutText(char (&to)[N], const char* from)
{
    const size_t n = from != nullptr ? strnlen(from, N - 1) : 0;
    std::memcpy(to, from, n);
    std::memset(to + n, 0, N - n);
}

// A field read as a text: up to its first zero or its end.
inline std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A text field of a received frame at a checked offset.
inline std::string FieldTextAt(const uint8_t* frame, int offset, size_t size)
{
    return FieldText(reinterpret_cast<const char*>(frame + offset), size);
}

// Two names are the same when their first n bytes are (up to a terminator).
inline bool SameName(const char* a, const char* b, size_t n)
{
    return std::strncmp(a, b, n) == 0;
}
