#include "common/hex_text.h"

#include <array>
#include <cstring>

namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string ToHex(const uint8_t* bytes, size_t n)
{
    std::string out;
    AppendHex(out, bytes, n);
    return out;
}

void AppendHex(std::string& out, const uint8_t* bytes, size_t n)
{
    // Two digits a byte from one table: blobs of several kilobytes go through here for every save.
    static constexpr auto kPairs = [] {
        constexpr char kHex[] = "0123456789abcdef";
        std::array<char, 512> pairs{};
        for (size_t b = 0; b < 256; ++b)
        {
            pairs[2 * b] = kHex[b >> 4];
            pairs[2 * b + 1] = kHex[b & 15];
        }
        return pairs;
    }();
    const size_t start = out.size();
    out.resize(start + 2 * n);
    char* to = out.data() + start;
    for (size_t i = 0; i < n; ++i)
        std::memcpy(to + 2 * i, &kPairs[2 * size_t{bytes[i]}], 2);
}

bool FromHex(std::string_view text, std::vector<uint8_t>& out)
{
    if (text.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2)
    {
        const int hi = HexValue(text[i]);
        const int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}
