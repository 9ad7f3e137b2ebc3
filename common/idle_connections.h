#pragma once
// Client connections that stay silent, or hold a slot without doing what it is for: the bounds, and the tally of the
// ones closed, told in one line a minute rather than a line each (a crowd of them would flood the log). The gateway
// and the world server both apply them, each under its own engine lock.
#include <cstdint>

struct IdleBounds
{
    uint64_t firstFrameMs = 0; // from the greeting to the first whole frame; 0: no bound
    uint64_t frameGapMs = 0;   // from one whole frame to the next; 0: no bound
};

// The bound of a setting given in seconds, in ms (0 or less: 0, no bound).
uint64_t IdleBoundOfSeconds(int seconds);
// True when elapsedMs is past the bound (0: no bound).
bool IdlePastBound(uint64_t boundMs, uint64_t elapsedMs);

// The bounds of settings given in seconds (0 or less: no bound).
IdleBounds IdleBoundsOfSeconds(int firstFrameSeconds, int frameGapSeconds);

// True when a connection has been silent longer than its bound allows: for silentMs since its greeting while it has
// sent no whole frame (framed false), or since its last whole frame.
bool IdleTooLong(const IdleBounds& bounds, bool framed, uint64_t silentMs);

// The closes of one kind of connection that held its slot too long, told in the line
// "[Idle] <what> closed in the last minute: N".
class IdleCloseTally
{
public:
    static constexpr uint64_t kMinuteMs = 60000;

    explicit constexpr IdleCloseTally(const char* what = "silent connections") : what_(what) {}

    // A connection of the kind closed.
    void Count(uint64_t now);
    // A minute after the first close not told yet: the line with the count of the closes since.
    void Tell(uint64_t now);

private:
    const char* what_;
    int untold_ = 0;
    uint64_t since_ = 0;
};
