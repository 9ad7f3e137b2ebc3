#pragma once
// The console that stands in for the log view and the status bar: coloured lines (24-bit ANSI on a
// terminal, plain otherwise) and one status line, kept at the bottom of a terminal.
#include "platform/win_types.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform
{
// headless: no colour and no status line redraws, whatever stdout is.
void ConsoleConfigure(bool headless);
bool ConsoleHeadless();
void ConsoleWriteLine(COLORREF colour, std::string_view text);
// Replaces the status line; a terminal shows it at once, plain output at most once a minute.
void ConsoleSetStatus(std::string_view text);
std::string ConsoleStatus();
// Prints the status line now as a plain line.
void ConsolePrintStatus();

// Tests capture what would be printed (an empty function restores stdout).
using ConsoleSink = std::function<void(COLORREF, std::string_view)>;
void SetConsoleSink(ConsoleSink sink);

// Message boxes never block: the text is printed as "[caption] text", handed to the log hook, and
// the box's default answer comes back at once, on any thread.
using MessageBoxLogHook = std::function<void(std::string_view line)>;
void SetMessageBoxLogHook(MessageBoxLogHook hook);
int MessageBox(std::string_view text, std::string_view caption, uint32_t type);
// The answer a box of that type gives at once: its default button.
int MessageBoxAnswer(uint32_t type);
}
