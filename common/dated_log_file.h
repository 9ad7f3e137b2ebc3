#pragma once
// A log file named by its date that moves to a new file when the day changes and continues in
// numbered part files past its size limit. Shared by the server log and the topic logs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class DatedLogFile
{
public:
    // Files are "<folder>/DD.MM.YYYY_<tail>.log"; a limit of 0 means no limit.
    DatedLogFile(std::string folder, std::string tail, uint64_t sizeLimit);
    ~DatedLogFile();
    DatedLogFile(const DatedLogFile&) = delete;
    DatedLogFile& operator=(const DatedLogFile&) = delete;

    // Opens the first file of the process. firstError/rolloverError are reported through the
    // error handler once each until a file opens again.
    bool Open();
    // Writes the line and a line end, flushes, then checks the rollover. False when no file is open.
    // Buffered (SetFlushPeriod), the lines wait in the file's buffer and the flush and the check of
    // the date come once a period, or with Flush.
    bool WriteLine(std::string_view line);
    void CheckRollover();
    // 0 (the default): every line is flushed and the date checked with it. Otherwise lines are
    // flushed and the date checked at most periodMs apart, and whenever Flush runs; the size limit
    // is still kept line by line. Set before Open, the files get a larger buffer as well.
    void SetFlushPeriod(int periodMs);
    // Writes out what waits in the buffer, then checks the rollover.
    void Flush();
    void SetSizeLimit(uint64_t limit);
    void SetErrorHandler(std::function<void(const char* message)> handler, std::string firstError,
                         std::string rolloverError);
    void SetCreateFolderOnRollover(bool create) { createFolderOnRollover_ = create; }
    std::string Path() const;
    std::string BasePath() const;
    bool IsOpen() const;

private:
    std::string DateText(int day, int month, int year) const;
    std::string FirstName(int day, int month, int year) const;
    bool OpenPathLocked();
    void FlushLocked(std::string& error, std::string& notice);
    // After a flush: lines that did not reach the file are counted, and the first loss and the first write
    // after losses give a notice (reported on the console and standard error, outside the lock).
    void CheckWrittenLocked(bool flushed, std::string& notice);
    void ReportLoss(const std::string& notice);
    void ReopenLocked();
    // Lines that did not reach the file (written: a failed write; opened: no open file): counted with the lost
    // ones, and the first loss gives the notice.
    void StartLosingLocked(uint64_t lines, const char* what, int cause, std::string& notice);
    void RolloverLocked(std::string& error);
    void Report(const std::string& error);

    std::string folder_;
    std::string tail_;
    uint64_t sizeLimit_;
    bool createFolderOnRollover_ = true;
    mutable std::recursive_mutex mutex_;
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0; // of the open file, counted as lines go out: no stat per line
    std::string path_;
    std::string basePath_;
    int startDay_ = 0, startMonth_ = 0, startYear_ = 0;
    int day_ = 0, month_ = 0, year_ = 0;
    std::function<void(const char*)> onError_;
    std::string firstError_ = "Log file create error.";
    std::string rolloverError_ = "Log File create error.";
    bool errorReported_ = false;
    uint64_t pending_ = 0; // lines written since the last flush
    uint64_t lost_ = 0;    // lines lost since writing last failed
    bool losing_ = false;
    int flushPeriodMs_ = 0;
    int openError_ = 0; // errno of the last open that failed
    std::chrono::steady_clock::time_point nextReopen_{};
    std::chrono::steady_clock::time_point nextFlush_{};
};
