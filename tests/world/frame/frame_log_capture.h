#pragma once
// Captures what the server log prints while a test runs.
#include "platform/console.h"

#include <algorithm>
#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture()
    {
        platform::SetConsoleSink([this](COLORREF, std::string_view text) { lines_.emplace_back(text); });
    }
    ~LogCapture() { platform::SetConsoleSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const
    {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    size_t Count(const std::string& part) const
    {
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
