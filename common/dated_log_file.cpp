#include "common/dated_log_file.h"

#include "platform/format.h"
#include "platform/local_time.h"
#include "platform/path.h"

#include <cerrno>
#include <cstring>
#include <stdio_ext.h>

namespace
{
// The buffer of a buffered file: the lines of a period seldom fill it.
constexpr size_t kBufferedBytes = 64 * 1024;
}

DatedLogFile::DatedLogFile(std::string folder, std::string tail, uint64_t sizeLimit)
    : folder_(std::move(folder)), tail_(std::move(tail)), sizeLimit_(sizeLimit)
{
}

DatedLogFile::~DatedLogFile()
{
    if (file_)
        std::fclose(file_);
}

std::string DatedLogFile::DateText(int day, int month, int year) const
{
    return platform::StringPrintf("%02d.%02d.%04d", day, month, year);
}

std::string DatedLogFile::FirstName(int day, int month, int year) const
{
    return folder_ + "/" + DateText(day, month, year) + "_" + tail_ + ".log";
}

bool DatedLogFile::Open()
{
    std::string error;
    bool ok;
    {
        std::lock_guard lock(mutex_);
        std::tm now = platform::LocalNow();
        startDay_ = day_ = now.tm_mday;
        startMonth_ = month_ = now.tm_mon + 1;
        startYear_ = year_ = now.tm_year + 1900;
        platform::CreateDirectory(folder_);
        std::string name = FirstName(day_, month_, year_);
        std::string stem = name.substr(0, name.size() - 4);
        for (int n = 2; platform::FileExists(name); ++n)
            name = platform::StringPrintf("%s_start-%d.log", stem.c_str(), n);
        path_ = name;
        basePath_ = name.substr(0, name.size() - 4);
        ok = OpenPathLocked();
        if (!ok)
            error = firstError_;
    }
    if (!ok)
        Report(error);
    return ok;
}

bool DatedLogFile::OpenPathLocked()
{
    if (file_)
        std::fclose(file_);
    file_ = platform::OpenFile(path_, "a");
    openError_ = file_ ? 0 : errno;
    size_ = file_ ? platform::FileSize(path_) : 0;
    if (file_ && flushPeriodMs_ > 0)
        std::setvbuf(file_, nullptr, _IOFBF, kBufferedBytes);
    if (file_)
        errorReported_ = false;
    return file_ != nullptr;
}

bool DatedLogFile::WriteLine(std::string_view line)
{
    std::string error, notice;
    bool written = false;
    {
        std::lock_guard lock(mutex_);
        ReopenLocked();
        if (!file_)
            StartLosingLocked(1, "opened", openError_, notice);
        else
        {
            std::fwrite(line.data(), 1, line.size(), file_);
            std::fputc('\n', file_);
            ++pending_;
            if (flushPeriodMs_ == 0)
                CheckWrittenLocked(std::fflush(file_) == 0, notice);
            size_ += line.size() + 1;
            written = true;
        }
        if (flushPeriodMs_ == 0)
            RolloverLocked(error);
        else if (std::chrono::steady_clock::now() >= nextFlush_ || (sizeLimit_ != 0 && size_ >= sizeLimit_))
            FlushLocked(error, notice);
    }
    if (!notice.empty())
        ReportLoss(notice);
    if (!error.empty())
        Report(error);
    return written;
}

void DatedLogFile::CheckWrittenLocked(bool flushed, std::string& notice)
{
    const bool ok = flushed && !std::ferror(file_);
    const int cause = errno;
    if (!ok)
    {
        // What the buffer still holds will not reach the file either: dropped, so the count stays true.
        __fpurge(file_);
        std::clearerr(file_);
        StartLosingLocked(pending_, "written", cause, notice);
    }
    else if (losing_ && pending_ > 0)
    {
        // Only lines that reached the file say so: a flush of an empty buffer writes nothing.
        notice = platform::StringPrintf("Log writing resumed in %s: %llu lines were lost", path_.c_str(),
                                        static_cast<unsigned long long>(lost_));
        losing_ = false;
        lost_ = 0;
    }
    pending_ = 0;
}

void DatedLogFile::ReopenLocked()
{
    // A file that could not be opened (a full disk, a missing folder) is tried again, at most once a second.
    if (file_ || path_.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextReopen_)
        return;
    nextReopen_ = now + std::chrono::seconds(1);
    OpenPathLocked();
}

void DatedLogFile::StartLosingLocked(uint64_t lines, const char* what, int cause, std::string& notice)
{
    lost_ += lines;
    if (!losing_)
        notice = platform::StringPrintf("Log lines are being lost: %s cannot be %s (%s)", path_.c_str(), what,
                                        std::strerror(cause));
    losing_ = true;
}

void DatedLogFile::ReportLoss(const std::string& notice)
{
    std::function<void(const char*)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = onError_;
    }
    if (handler)
        handler(notice.c_str());
    std::fprintf(stderr, "%s\n", notice.c_str());
    std::fflush(stderr);
}

void DatedLogFile::CheckRollover()
{
    std::string error;
    {
        std::lock_guard lock(mutex_);
        RolloverLocked(error);
    }
    if (!error.empty())
        Report(error);
}

void DatedLogFile::SetFlushPeriod(int periodMs)
{
    std::string error, notice;
    {
        std::lock_guard lock(mutex_);
        flushPeriodMs_ = periodMs > 0 ? periodMs : 0;
        FlushLocked(error, notice);
    }
    if (!notice.empty())
        ReportLoss(notice);
    if (!error.empty())
        Report(error);
}

void DatedLogFile::Flush()
{
    std::string error, notice;
    {
        std::lock_guard lock(mutex_);
        FlushLocked(error, notice);
    }
    if (!notice.empty())
        ReportLoss(notice);
    if (!error.empty())
        Report(error);
}

void DatedLogFile::FlushLocked(std::string& error, std::string& notice)
{
    ReopenLocked();
    if (file_)
        CheckWrittenLocked(std::fflush(file_) == 0, notice);
    nextFlush_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(flushPeriodMs_);
    RolloverLocked(error);
}

void DatedLogFile::RolloverLocked(std::string& error)
{
    if (path_.empty())
        return;
    std::tm now = platform::LocalNow();
    int day = now.tm_mday, month = now.tm_mon + 1, year = now.tm_year + 1900;
    if (day == day_ && month == month_ && year == year_)
    {
        if (sizeLimit_ == 0 || size_ < sizeLimit_)
            return;
        if (file_)
        {
            std::fclose(file_);
            file_ = nullptr;
        }
        std::string name;
        for (int n = 1;; ++n)
        {
            name = platform::StringPrintf("%s_part-%d.log", basePath_.c_str(), n);
            if (!platform::FileExists(name))
                break;
        }
        path_ = name;
    }
    else
    {
        day_ = day;
        month_ = month;
        year_ = year;
        if (file_)
        {
            std::fclose(file_);
            file_ = nullptr;
        }
        if (createFolderOnRollover_)
            platform::CreateDirectory(folder_);
        path_ = folder_ + "/" + DateText(startDay_, startMonth_, startYear_) + "_-_" + DateText(day, month, year) +
                "_" + tail_ + ".log";
        std::string first = FirstName(day, month, year);
        basePath_ = first.substr(0, first.size() - 4);
    }
    if (!file_ && !OpenPathLocked())
        error = rolloverError_;
}

void DatedLogFile::Report(const std::string& error)
{
    std::function<void(const char*)> handler;
    {
        std::lock_guard lock(mutex_);
        if (errorReported_)
            return;
        errorReported_ = true;
        handler = onError_;
    }
    if (handler)
        handler(error.c_str());
}

void DatedLogFile::SetSizeLimit(uint64_t limit)
{
    std::lock_guard lock(mutex_);
    sizeLimit_ = limit;
}

void DatedLogFile::SetErrorHandler(std::function<void(const char*)> handler, std::string firstError,
                                   std::string rolloverError)
{
    std::lock_guard lock(mutex_);
    onError_ = std::move(handler);
    firstError_ = std::move(firstError);
    rolloverError_ = std::move(rolloverError);
}

std::string DatedLogFile::Path() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

std::string DatedLogFile::BasePath() const
{
    std::lock_guard lock(mutex_);
    return basePath_;
}

bool DatedLogFile::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}
