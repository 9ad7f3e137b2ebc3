#include "common/idle_connections.h"

#include "common/log.h"

#include <algorithm>

uint64_t IdleBoundOfSeconds(int seconds)
{
    return static_cast<uint64_t>(std::max(seconds, 0)) * 1000;
}

bool IdlePastBound(uint64_t boundMs, uint64_t elapsedMs)
{
    return boundMs != 0 && elapsedMs > boundMs;
}

bool IdleTooLong(const IdleBounds& bounds, bool framed, uint64_t silentMs)
{
    return IdlePastBound(framed ? bounds.frameGapMs : bounds.firstFrameMs, silentMs);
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
    gLog.LogAdd("[Idle] %s closed in the last minute: %d", what_, untold_);
    untold_ = 0;
}

IdleBounds IdleBoundsOfSeconds(int firstFrameSeconds, int frameGapSeconds)
{
    return {IdleBoundOfSeconds(firstFrameSeconds), IdleBoundOfSeconds(frameGapSeconds)};
}
