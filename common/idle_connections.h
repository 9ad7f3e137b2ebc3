#pragma once
// Client connections that stay silent: the bounds on their silence, and the tally of the ones closed for it, told
// in one line a minute rather than a line each (a crowd of silent connections would flood the log). The gateway and
// the world server both apply them, each under its own engine lock.
#include <cstdint>

struct IdleBounds
{
    uint64_t firstFrameMs = 0; // from the greeting to the first whole frame; 0: no bound
    uint64_t frameGapMs = 0;   // from one whole frame to the next; 0: no bound
};

// The bounds of settings given in seconds (0 or less: no bound).
IdleBounds IdleBoundsOfSeconds(int firstFrameSeconds, int frameGapSeconds);

// True when a connection has been silent longer than its bound allows: for silentMs since its greeting while it has
// sent no whole frame (framed false), or since its last whole frame.
bool IdleTooLong(const IdleBounds& bounds, bool framed, uint64_t silentMs);

class IdleCloseTally
{
public:
    static constexpr uint64_t kMinuteMs = 60000;

    // A connection closed for its silence.
    void Count(uint64_t now);
    // A minute after the first close not told yet: the line with the count of the closes since.
    void Tell(uint64_t now);

private:
    int untold_ = 0;
    uint64_t since_ = 0;
};
