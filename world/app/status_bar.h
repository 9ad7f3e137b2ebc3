#pragma once
// The status bar of the main window: nine parts written every second, shown as the status line.
#include <array>
#include <cstddef>
#include <string>

class MainLoop;

constexpr size_t STATUS_BAR_PARTS = 9;

// The texts of parts 0 to 8 from the current counters.
std::array<std::string, STATUS_BAR_PARTS> StatusBarTexts();
void UpdateStatusBar(MainLoop& loop);
