#include "common/hex_text.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Blobs of several kilobytes go through here for every save: sixteen bytes a step where the processor
    // has the vector instructions every x86-64 has, two digits a byte from one table for the rest.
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
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i pastNine = _mm_set1_epi8('a' - '0' - 10);
    const auto digits = [&](__m128i nibbles) {
        return _mm_add_epi8(_mm_add_epi8(nibbles, zero), _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), pastNine));
    };
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), low);
        const __m128i lowNibbles = _mm_and_si128(v, low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), digits(_mm_unpacklo_epi8(high, lowNibbles)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i + 16), digits(_mm_unpackhi_epi8(high, lowNibbles)));
    }
#endif
    for (; i < n; ++i)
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
