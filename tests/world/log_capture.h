#pragma once
// Captures what the server log prints while a test runs. The sink may be called from other threads (the
// links' window thread, the client engine's threads), so the lines are kept under a lock.
#include "common/log.h"
#include "platform/console.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture() { platform::SetConsoleSink([this](COLORREF, std::string_view text) { Add(text); }); }
    ~LogCapture() { platform::SetConsoleSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const { return Count(part) > 0; }
    size_t Count(const std::string& part) const
    {
        std::lock_guard lock(m_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // A copy: the sink may add lines while the caller reads it.
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(m_);
        return lines_;
    }
    void Clear()
    {
        std::lock_guard lock(m_);
        lines_.clear();
    }

private:
    void Add(std::string_view text)
    {
        std::lock_guard lock(m_);
        lines_.emplace_back(text);
    }

    mutable std::mutex m_;
    std::vector<std::string> lines_;
};

// Whether a line of the server log's ring (what goes to its file) holds the text.
inline bool RingHolds(const std::string& part)
{
    const std::vector<RingLine> ring = gLog.PaintRing();
    return std::any_of(ring.begin(), ring.end(),
                       [&](const RingLine& line) { return std::string(line.text).find(part) != std::string::npos; });
}
