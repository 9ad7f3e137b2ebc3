#include "common/log.h"

#include "platform/console.h"
#include "platform/local_time.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

TLog gLog;

std::string LogTimeOfDay()
{
    // Read for every line and changed once a second: each thread keeps the text of its last second.
    thread_local std::time_t lastSecond = -1;
    thread_local std::string text;
    const std::time_t now = platform::Now();
    if (now != lastSecond)
    {
        const std::tm local = platform::LocalTime(now);
        text = platform::StringPrintf("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        lastSecond = now;
    }
    return text;
}

std::string LogEscapeControls(std::string_view text)
{
    std::string out;
    AppendLogEscaped(out, text);
    return out;
}

void AppendLogEscaped(std::string& out, std::string_view text)
{
    auto plain = [](uint8_t byte) { return byte >= 0x20 && byte != 0x7F && byte != 0xC2; };
    // Most lines hold nothing to escape: the bytes up to the first that may need it go over whole.
    size_t first = 0;
    while (first < text.size() && plain(static_cast<uint8_t>(text[first])))
        ++first;
    out.reserve(out.size() + text.size());
    out.append(text.data(), first);
    for (size_t i = first; i < text.size(); ++i)
    {
        const auto byte = static_cast<uint8_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
        const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
        if (byte >= 0x20 && byte != 0x7F && !c1)
        {
            out.push_back(text[i]);
            continue;
        }
        out += platform::StringPrintf("\\x%02X", byte);
        if (c1)
            out += platform::StringPrintf("\\x%02X", static_cast<uint8_t>(text[++i]));
    }
}

namespace
{
// One conversion of a format, with the values of its '*' width and precision before the argument.
template <typename T>
std::string FormatOne(const std::string& spec, const int* stars, int starCount, T value)
{
    const char* f = spec.c_str();
    switch (starCount)
    {
    case 0:
        return platform::StringPrintf(f, value);
    case 1:
        return platform::StringPrintf(f, stars[0], value);
    default:
        return platform::StringPrintf(f, stars[0], stars[1], value);
    }
}

// An integer conversion: the argument's type by the length modifier (hh and h arrive as int).
template <typename Int, typename Long, typename LongLong, typename Max, typename Size>
std::string FormatInteger(const std::string& spec, const std::string& length, const int* stars, int starCount,
                          va_list* list)
{
    if (length == "l")
        return FormatOne(spec, stars, starCount, va_arg(*list, Long));
    if (length == "ll")
        return FormatOne(spec, stars, starCount, va_arg(*list, LongLong));
    if (length == "j")
        return FormatOne(spec, stars, starCount, va_arg(*list, Max));
    if (length == "z" || length == "t")
        return FormatOne(spec, stars, starCount, va_arg(*list, Size));
    return FormatOne(spec, stars, starCount, va_arg(*list, Int));
}
}

std::string LogFormat(const char* format, va_list args)
{
    va_list list;
    va_copy(list, args);
    std::string out;
    const char* p = format;
    while (*p)
    {
        if (*p != '%')
        {
            out.push_back(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%')
        {
            out.push_back('%');
            ++p;
            continue;
        }
        int stars[2] = {};
        int starCount = 0;
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        auto field = [&] {
            if (*p == '*')
            {
                stars[starCount++] = va_arg(list, int);
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                ++p;
        };
        field();
        if (*p == '.')
        {
            ++p;
            field();
        }
        std::string length;
        while (*p && std::strchr("hljztL", *p))
            length.push_back(*p++);
        const char conversion = *p;
        if (conversion == '\0')
            break;
        ++p;
        const std::string spec(start, p);
        std::string piece;
        switch (conversion)
        {
        case 'd':
        case 'i':
            piece = FormatInteger<int, long, long long, intmax_t, ptrdiff_t>(spec, length, stars, starCount, &list);
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            piece = FormatInteger<unsigned, unsigned long, unsigned long long, uintmax_t, size_t>(spec, length, stars,
                                                                                                  starCount, &list);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == "L")
                piece = FormatOne(spec, stars, starCount, va_arg(list, long double));
            else
                piece = FormatOne(spec, stars, starCount, va_arg(list, double));
            break;
        case 'p':
            piece = FormatOne(spec, stars, starCount, va_arg(list, void*));
            break;
        // The texts: where a text from outside reaches a line, so its control bytes are escaped.
        case 'c':
            piece = LogEscapeControls(FormatOne(spec, stars, starCount, va_arg(list, int)));
            break;
        case 's':
            if (const char* text = va_arg(list, const char*))
                piece = LogEscapeControls(FormatOne(spec, stars, starCount, text));
            else
                piece = "(null)";
            break;
        default: // %n and anything unknown: shown, never run
            piece = spec;
            break;
        }
        out += piece;
    }
    va_end(list);
    // The writer ends every line itself.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TLog::TLog() = default;
TLog::~TLog() = default;

void TLog::Init(uint8_t fileLogging, uint32_t sizeMiB, const std::string& name)
{
    {
        std::lock_guard lock(ringLock_);
        ring_ = {};
        newest_ = 0;
    }
    // Boxes shown anywhere in the program are kept in the log too.
    platform::SetMessageBoxLogHook(
        [this](std::string_view line) { AddLine(LOG_RED, LogEscapeControls(line), true); });
    std::lock_guard lock(fileLock_);
    fileLogging_ = fileLogging == 1;
    file_.reset();
    if (!fileLogging_)
        return;
    // 64-bit, so limits of 4096 MiB and more do not wrap.
    file_ = std::make_unique<DatedLogFile>("Log", name, static_cast<uint64_t>(sizeMiB) * 1048576u);
    file_->SetErrorHandler(
        [](const char* message) {
            // Straight to the console: the log file is what failed.
            platform::ConsoleWriteLine(LOG_RED, std::string("[error] ") + message);
        },
        "Log file create error.", "Log File create error.");
    file_->Open();
}

void TLog::AddRing(COLORREF colour, const std::string& text)
{
    std::lock_guard lock(ringLock_);
    newest_ = (newest_ + 1) % kRingSize;
    RingLine& line = ring_[newest_];
    size_t n = std::min<size_t>(text.size(), sizeof line.text - 1);
    std::memcpy(line.text, text.data(), n);
    line.text[n] = '\0';
    line.length = static_cast<uint32_t>(n);
    line.colour = colour;
}

void TLog::AddLine(COLORREF colour, const std::string& message, bool toFile, bool toConsole)
{
    std::string line = "[" + LogTimeOfDay() + "] " + message;
    AddRing(colour, line);
    if (toConsole)
        platform::ConsoleWriteLine(colour, line);
    if (!toFile)
        return;
    std::lock_guard lock(fileLock_);
    if (fileLogging_ && file_)
        file_->WriteLine(line);
}

void TLog::LogAdd(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    AddLine(LOG_DEFAULT_COLOUR, message, true);
}

void TLog::LogAddColor(COLORREF colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    AddLine(colour, message, true);
}

void TLog::LogAddWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    AddLine(RGB(178, 34, 34), "[WARNING] " + message, true);
}

void TLog::LogAddScreen(COLORREF colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    AddLine(colour, message, false);
}

void TLog::LogAddDetail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    AddLine(LOG_DEFAULT_COLOUR, message, true, consoleDetail_.load());
}

void TLog::LogAddDetailColor(COLORREF colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    AddLine(colour, message, true, consoleDetail_.load());
}

void TLog::MsgBox(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    if (message.size() > 512)
        message.resize(512);
    AddLine(LOG_RED, "[error] " + message, true);
}

int TLog::MsgBoxEx(uint32_t type, const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = LogFormat(format, args);
    va_end(args);
    if (message.size() > 512)
        message.resize(512);
    AddLine(LOG_RED, std::string("[") + (caption ? caption : "") + "] " + message, true);
    return platform::MessageBoxAnswer(type);
}

void TLog::HexDump(const char* label, const uint8_t* bytes, size_t count)
{
    std::lock_guard lock(fileLock_);
    if (!fileLogging_ || !file_)
        return;
    file_->CheckRollover();
    std::string line = "[" + LogTimeOfDay() + "][" + (label ? label : "") + "][" + std::to_string(count) + "] Buffer: (";
    line.reserve(line.size() + count * 3 + 1);
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i)
    {
        line.push_back(hex[bytes[i] >> 4]);
        line.push_back(hex[bytes[i] & 0xF]);
        line.push_back(' ');
    }
    line.push_back(')');
    file_->WriteLine(line);
}

void TLog::CheckRollover()
{
    std::lock_guard lock(fileLock_);
    if (fileLogging_ && file_)
        file_->CheckRollover();
}

std::vector<RingLine> TLog::PaintRing(int fitLines) const
{
    std::lock_guard lock(ringLock_);
    std::vector<RingLine> lines;
    int index = newest_;
    for (int i = 0; i < std::min(fitLines, kRingSize); ++i)
    {
        const RingLine& line = ring_[index];
        if (line.length == 0)
            break;
        lines.push_back(line);
        index = (index + kRingSize - 1) % kRingSize;
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

std::string TLog::FilePath() const
{
    std::lock_guard lock(fileLock_);
    return file_ ? file_->Path() : std::string();
}
