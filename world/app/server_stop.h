#pragma once
// The stop of the world server, whatever asks for it (a signal, the console's close): nobody comes in any
// more, every character in the world is saved at once, and the window goes only when the storage services have
// confirmed every save (a link that drops meanwhile is connected again and takes what it did not confirm; then each
// service closes its side of its link once it ran all that came on it) or when kStopWaitMs have passed since the stop
// began; then the saves not confirmed are counted and the characters named.
#include "platform/main_loop.h"

#include <cstdint>
#include <string>

constexpr uint32_t WINDOW_TIMER_STOP = 1017; // the stop's steps, every kStopTickMs
constexpr uint32_t kStopTickMs = 50;
constexpr uint32_t kStopWaitMs = 60000;
// The exit code of a stop that a service did not confirm (the characters are named when it is the storage service).
constexpr int kExitNotConfirmed = 3;

// Saves every character and starts the wait; the window is destroyed when it ends.
void BeginServerStop(MainLoop& window, const std::string& why);
// Window timer WINDOW_TIMER_STOP.
void ServerStopTick(MainLoop& window);
