#include "common/idle_connections.h"

#include "common/log.h"

#include <algorithm>

bool IdleTooLong(const IdleBounds& bounds, bool framed, uint64_t silentMs)
{
    const uint64_t bound = framed ? bounds.frameGapMs : bounds.firstFrameMs;
    return bound != 0 && silentMs > bound;
}

void IdleCloseTally::Count(uint64_t now)
{
    if (untold_++ == 0)
        since_ = now;
}

void IdleCloseTally::Tell(uint64_t now)
{
    if (untold_ == 0 || now - since_ < kMinuteMs)
        return;
    gLog.LogAdd("[Idle] silent connections closed in the last minute: %d", untold_);
    untold_ = 0;
}

IdleBounds IdleBoundsOfSeconds(int firstFrameSeconds, int frameGapSeconds)
{
    return {static_cast<uint64_t>(std::max(firstFrameSeconds, 0)) * 1000,
            static_cast<uint64_t>(std::max(frameGapSeconds, 0)) * 1000};
}
