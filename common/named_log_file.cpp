#include "common/named_log_file.h"

#include "common/log.h"

#include <algorithm>

CNamedLogFile::CNamedLogFile(const std::string& topic, const std::string& folder, const std::string& serverName,
                             uint64_t sizeLimit, int flushPeriodMs)
    : topic_(topic), file_(folder, topic + "_" + serverName, sizeLimit)
{
    file_.SetCreateFolderOnRollover(false);
    file_.SetFlushPeriod(flushPeriodMs);
    file_.SetErrorHandler([](const char* message) { gLog.LogAddColor(LOG_RED, "%s", message); },
                          "Log file create error.", "Log File create error.");
    file_.Open();
}

void CNamedLogFile::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    file_.WriteLine("[" + LogTimeOfDay() + "] " + message);
}

void CNamedLogFile::OutputText(std::string_view text)
{
    // As the format's %s reads it: up to a zero byte, control bytes escaped.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    // The SQL log writes a line for every statement: each thread builds its lines in one buffer of its own.
    thread_local std::string line;
    line.assign("[").append(LogTimeOfDay()).append("] ");
    AppendLogEscaped(line, text);
    file_.WriteLine(line);
}
