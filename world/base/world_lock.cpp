#include "world/base/world_lock.h"

CriticalSection& WorldLock()
{
    // A function-local static: usable from any global constructor, built on first use.
    static CriticalSection& lock = []() -> CriticalSection& {
        static CriticalSection made;
        made.EnableHoldTiming(); // its holds are reported once a minute (ReportWorldLockHolds)
        return made;
    }();
    return lock;
}
