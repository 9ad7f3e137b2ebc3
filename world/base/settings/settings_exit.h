#pragma once
// The settings readers end the process on a few fatal settings; tests replace the exit to watch it.
#include <functional>

using SettingsExitHandler = std::function<void(int code)>;

// An empty handler restores the real exit.
void SetSettingsExitHandler(SettingsExitHandler handler);
// Ends the process (or calls the test's handler, after which the caller returns at once).
void SettingsExit(int code);
