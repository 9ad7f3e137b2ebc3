#include "platform/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace platform
{
namespace
{
char g_pattern[128] = "%d-%d-%d_%dh%dm%ds.dmp";

void WriteText(int fd, const char* text)
{
    ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

void OnFatalSignal(int sig)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[260];
    std::snprintf(name, sizeof name, g_pattern, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        // No room or no right for the file: what it would hold goes to standard error instead.
        WriteText(STDERR_FILENO, "crash file ");
        WriteText(STDERR_FILENO, name);
        WriteText(STDERR_FILENO, " cannot be written: ");
        WriteText(STDERR_FILENO, strerror(errno));
        WriteText(STDERR_FILENO, "\n");
    }
    const int out = fd >= 0 ? fd : STDERR_FILENO;
    char line[128];
    std::snprintf(line, sizeof line, "signal %d (%s)\nbacktrace:\n", sig, strsignal(sig));
    WriteText(out, line);
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, out);
    if (fd >= 0)
        ::close(fd);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
}

void InstallCrashHandler(const char* fileNamePattern)
{
    std::snprintf(g_pattern, sizeof g_pattern, "%s", fileNamePattern);
    // Loads the unwinder now, not inside the handler.
    void* warm[1];
    ::backtrace(warm, 1);
    struct sigaction sa{};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(sig, &sa, nullptr);
}
}
