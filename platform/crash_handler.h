#pragma once
// On a fatal signal, writes a crash file named from the local time by the program's pattern
// ("%d-%d-%d_%dh%dm%ds-VD.dmp": year, month, day, hour, minute, second), holding the signal and a
// backtrace, then lets the signal end the process.
namespace platform
{
void InstallCrashHandler(const char* fileNamePattern);
}
