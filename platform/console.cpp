#include "platform/console.h"

#include "platform/ticks.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace platform
{
namespace
{
std::mutex g_mutex;
bool g_headless = false;
bool g_colour = false;
std::string g_status;
std::string g_lastPrintedStatus;
uint64_t g_lastStatusPrint = 0;
bool g_statusShown = false;
ConsoleSink g_sink;
MessageBoxLogHook g_boxHook;

constexpr uint64_t kPlainStatusInterval = 60000;

void EraseStatus()
{
    if (g_colour && g_statusShown)
        std::fputs("\r\033[2K", stdout);
}

void DrawStatus()
{
    if (g_colour && !g_status.empty())
    {
        std::fprintf(stdout, "\033[7m%s\033[0m", g_status.c_str());
        g_statusShown = true;
    }
    std::fflush(stdout);
}
}

void ConsoleConfigure(bool headless)
{
    std::lock_guard lock(g_mutex);
    g_headless = headless;
    g_colour = !headless && ::isatty(STDOUT_FILENO);
}

bool ConsoleHeadless()
{
    std::lock_guard lock(g_mutex);
    return g_headless;
}

void ConsoleWriteLine(COLORREF colour, std::string_view text)
{
    std::lock_guard lock(g_mutex);
    if (g_sink)
    {
        g_sink(colour, text);
        return;
    }
    EraseStatus();
    if (g_colour)
        std::fprintf(stdout, "\033[38;2;%u;%u;%um%.*s\033[0m\n", GetRValue(colour), GetGValue(colour),
                     GetBValue(colour), static_cast<int>(text.size()), text.data());
    else
        std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
    DrawStatus();
}

void ConsoleSetStatus(std::string_view text)
{
    std::lock_guard lock(g_mutex);
    if (g_status == text)
        return;
    g_status = text;
    if (g_sink)
        return;
    if (g_colour)
    {
        EraseStatus();
        DrawStatus();
        return;
    }
    uint64_t now = GetTickCount64();
    if (g_status != g_lastPrintedStatus && (g_lastStatusPrint == 0 || now - g_lastStatusPrint >= kPlainStatusInterval))
    {
        std::fprintf(stdout, "[status] %s\n", g_status.c_str());
        std::fflush(stdout);
        g_lastPrintedStatus = g_status;
        g_lastStatusPrint = now;
    }
}

std::string ConsoleStatus()
{
    std::lock_guard lock(g_mutex);
    return g_status;
}

void ConsolePrintStatus()
{
    std::string line = "[status] " + ConsoleStatus();
    ConsoleWriteLine(RGB(245, 245, 245), line);
}

void SetConsoleSink(ConsoleSink sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void SetMessageBoxLogHook(MessageBoxLogHook hook)
{
    std::lock_guard lock(g_mutex);
    g_boxHook = std::move(hook);
}

int MessageBox(std::string_view text, std::string_view caption, uint32_t type)
{
    std::string line = "[" + std::string(caption) + "] " + std::string(text);
    MessageBoxLogHook hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_boxHook;
    }
    if (hook)
        hook(line); // the log prints it as well
    else
        ConsoleWriteLine(RGB(255, 165, 0), line);
    return MessageBoxAnswer(type);
}

int MessageBoxAnswer(uint32_t type)
{
    uint32_t buttons = type & 0xF;
    int defaultButton = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    switch (buttons)
    {
    case MB_OKCANCEL:
        return defaultButton == 0 ? IDOK : IDCANCEL;
    case MB_YESNO:
        return defaultButton == 0 ? IDYES : IDNO;
    case MB_YESNOCANCEL:
        return defaultButton == 0 ? IDYES : defaultButton == 1 ? IDNO : IDCANCEL;
    default:
        return IDOK;
    }
}
}
