#include "storage/core/odbc_driver_log.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace
{
// The driver's own log switches in a driver's section of the table.
constexpr std::string_view kLogKeys[] = {"commlog", "debug"};

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The table with every log switch at 0.
std::string WithLogsOff(std::istream& table)
{
    std::ostringstream out;
    for (std::string line; std::getline(table, line);)
    {
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? std::string() : Lower(Trimmed(line.substr(0, equals)));
        bool logKey = false;
        for (std::string_view k : kLogKeys)
            logKey = logKey || key == k;
        out << (logKey ? Trimmed(line.substr(0, equals)) + "=0" : line) << '\n';
    }
    return out.str();
}
} // namespace

bool KsQuietOdbcDriverLogs(const std::string& folder, const std::string& system)
{
    namespace fs = std::filesystem;
    const char* chosen = std::getenv("ODBCSYSINI");
    if (chosen != nullptr && *chosen != '\0')
        return false;
    std::ifstream table(fs::path(system) / "odbcinst.ini");
    if (!table)
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = fs::absolute(folder, ec);
    if (ec)
        return false;
    {
        std::ofstream copy(target / "odbcinst.ini", std::ios::trunc);
        copy << WithLogsOff(table);
        if (!copy)
            return false;
    }
    // The system's data sources stay as they are.
    if (fs::exists(fs::path(system) / "odbc.ini", ec))
        fs::copy_file(fs::path(system) / "odbc.ini", target / "odbc.ini", fs::copy_options::overwrite_existing, ec);
    return ::setenv("ODBCSYSINI", target.c_str(), 1) == 0;
}
