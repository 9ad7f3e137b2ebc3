#pragma once
// Frames kept as text between the tests of two programs: one frame a line, "label: bytes", the bytes in hex with a
// run of eight or more equal ones written "xx*n" (a save is mostly empty item records). The world server's tests
// write what its senders build; the storage server's tests read it and store it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace frame_text
{
using Bytes = std::vector<uint8_t>;
using Labelled = std::vector<std::pair<std::string, Bytes>>;

inline std::string Encode(const Bytes& bytes)
{
    std::string out;
    char hex[3];
    for (size_t i = 0; i < bytes.size();)
    {
        size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i])
            ++run;
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        if (!out.empty())
            out += ' ';
        if (run >= 8)
        {
            out += std::string(hex) + "*" + std::to_string(run);
            i += run;
            continue;
        }
        out += hex;
        ++i;
    }
    return out;
}

inline Bytes Decode(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
    {
        const size_t star = token.find('*');
        const auto value = static_cast<uint8_t>(std::stoul(token.substr(0, star), nullptr, 16));
        const size_t count = star == std::string::npos ? 1 : std::stoul(token.substr(star + 1));
        out.insert(out.end(), count, value);
    }
    return out;
}

inline std::string Line(const std::string& label, const Bytes& bytes)
{
    return label + ": " + Encode(bytes);
}

inline Labelled Read(const std::string& path)
{
    Labelled frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(": ");
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        frames.emplace_back(line.substr(0, colon), Decode(line.substr(colon + 2)));
    }
    return frames;
}
} // namespace frame_text
