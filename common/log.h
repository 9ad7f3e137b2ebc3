#pragma once
// The server log: every line stamped with the time of day, kept in a ring of the last 90 lines
// for the log view, printed on the console in its colour and appended to the day's file.
#include "common/dated_log_file.h"
#include "platform/format.h"
#include "platform/win_types.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct RingLine
{
    char text[200] = {};
    uint32_t length = 0; // 0: never written
    COLORREF colour = 0;
};

constexpr COLORREF LOG_DEFAULT_COLOUR = RGB(245, 245, 245);
constexpr COLORREF LOG_RED = RGB(255, 0, 0);
constexpr COLORREF LOG_ORANGE = RGB(255, 165, 0);
constexpr COLORREF LOG_AZURE = RGB(240, 255, 255);

class TLog
{
public:
    static constexpr int kRingSize = 90;

    TLog();
    virtual ~TLog();

    // name: the part of the file name after the date (the server name, or the program's name).
    void Init(uint8_t fileLogging, uint32_t sizeMiB, const std::string& name);
    void LogAdd(const char* format, ...) PRINTF_FORMAT(2, 3);
    void LogAddColor(COLORREF colour, const char* format, ...) PRINTF_FORMAT(3, 4);
    // The line in firebrick, also shown as a box captioned "[WARNING]".
    void LogAddWarning(const char* format, ...) PRINTF_FORMAT(2, 3);
    // Ring and console only, no file.
    void LogAddScreen(COLORREF colour, const char* format, ...) PRINTF_FORMAT(3, 4);
    // A detail line (a table as it is built): ring and file; the console shows it only with SetConsoleDetail.
    void LogAddDetail(const char* format, ...) PRINTF_FORMAT(2, 3);
    void LogAddDetailColor(COLORREF colour, const char* format, ...) PRINTF_FORMAT(3, 4);
    void SetConsoleDetail(bool shown) { consoleDetail_ = shown; }
    // A box captioned "error" with OK.
    void MsgBox(const char* format, ...) PRINTF_FORMAT(2, 3);
    int MsgBoxEx(uint32_t type, const char* caption, const char* format, ...) PRINTF_FORMAT(4, 5);
    // File only: "[hh:mm:ss][label][count] Buffer: (XX XX )".
    void HexDump(const char* label, const uint8_t* bytes, size_t count);
    void CheckRollover();
    // The lines that fit the view, oldest first and the newest last; stops at a line never written.
    std::vector<RingLine> PaintRing(int fitLines = kRingSize) const;

    std::string FilePath() const;
    bool FileLogging() const { return fileLogging_; }

private:
    void AddLine(COLORREF colour, const std::string& message, bool toFile, bool toConsole = true);
    void AddRing(COLORREF colour, const std::string& text);

    mutable std::mutex ringLock_;
    std::array<RingLine, kRingSize> ring_{};
    int newest_ = 0;
    bool fileLogging_ = false;
    std::atomic<bool> consoleDetail_{false};
    std::unique_ptr<DatedLogFile> file_;
    mutable std::recursive_mutex fileLock_;
};

// The time of day as "hh:mm:ss".
std::string LogTimeOfDay();

// A text as it may stand in a log line: every control byte (C0, DEL, and the UTF-8 form of the C1
// controls) becomes \xNN, so that it can neither start a line of its own nor send a sequence to the
// operator's terminal.
std::string LogEscapeControls(std::string_view text);
// The same appended to out.
void AppendLogEscaped(std::string& out, std::string_view text);
// The formatting of every log writer: like vsnprintf, but the texts of %s and %c arguments (where an
// outside text comes in) are escaped; the format's own line breaks stay, a line end at the end goes.
std::string LogFormat(const char* format, va_list args);

extern TLog gLog;
