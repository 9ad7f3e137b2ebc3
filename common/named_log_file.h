#pragma once
// A topic log: one kind of record (GM actions, trades, chat, SQL statements, ...) in dated files
// of its own folder.
#include "common/dated_log_file.h"
#include "platform/format.h"

#include <string>

class CNamedLogFile
{
public:
    static constexpr uint64_t kDefaultSizeLimit = 268435456; // 256 MiB

    // Files are "<folder>/DD.MM.YYYY_<topic>_<serverName>.log".
    CNamedLogFile(const std::string& topic, const std::string& folder, const std::string& serverName,
                  uint64_t sizeLimit = kDefaultSizeLimit);
    void Output(const char* format, ...) PRINTF_FORMAT(2, 3);
    std::string Path() const { return file_.Path(); }
    const std::string& Topic() const { return topic_; }

private:
    std::string topic_;
    DatedLogFile file_;
};
