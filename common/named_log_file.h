#pragma once
// A topic log: one kind of record (GM actions, trades, chat, SQL statements, ...) in dated files
// of its own folder.
#include "common/dated_log_file.h"
#include "platform/format.h"

#include <string>
#include <string_view>

class CNamedLogFile
{
public:
    static constexpr uint64_t kDefaultSizeLimit = 268435456; // 256 MiB

    // Files are "<folder>/DD.MM.YYYY_<topic>_<serverName>.log".
    // flushPeriodMs: 0 writes each line through; otherwise lines are buffered and flushed at most that
    // far apart and by Flush (DatedLogFile::SetFlushPeriod).
    CNamedLogFile(const std::string& topic, const std::string& folder, const std::string& serverName,
                  uint64_t sizeLimit = kDefaultSizeLimit, int flushPeriodMs = 0);
    void Output(const char* format, ...) PRINTF_FORMAT(2, 3);
    // The same as Output("%s", text), without reading a format.
    void OutputText(std::string_view text);
    void Flush() { file_.Flush(); }
    std::string Path() const { return file_.Path(); }
    const std::string& Topic() const { return topic_; }

private:
    std::string topic_;
    DatedLogFile file_;
};
