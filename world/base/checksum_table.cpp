#include "world/base/checksum_table.h"

#include "common/log.h"
#include "platform/path.h"

#include <algorithm>

std::array<uint32_t, CHECKSUM_TABLE_SIZE> CheckSumTable{};

void LoadCheckSumTable(const std::string& path)
{
    std::string bytes;
    if (!platform::ReadFile(path, bytes))
    {
        gLog.LogAdd("%s file load fail", path.c_str());
        return;
    }
    const size_t room = CheckSumTable.size() * sizeof(uint32_t);
    if (bytes.size() > room)
        gLog.LogAdd("%s holds %zu bytes; the first %zu are used", path.c_str(), bytes.size(), room);
    const size_t values = std::min(bytes.size(), room) / sizeof(uint32_t);
    for (size_t n = 0; n < values; ++n)
    {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + n * 4;
        CheckSumTable[n] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    gLog.LogAdd("%s file loaded", path.c_str());
}
