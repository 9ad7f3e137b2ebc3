#pragma once
// The one world lock: the client engine's engine lock, also taken by the window thread around
// service answers, menu commands and window timers, and by every timer callback around its work.
// Always the outermost lock.
#include "platform/critical_section.h"

CriticalSection& WorldLock();
