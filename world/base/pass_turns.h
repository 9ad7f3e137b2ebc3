#pragma once
// A long pass of a timer under the world lock gives the lock to the receives that wait for it now and then, so
// the players' steps and chat wait for a turn of it, not for the whole pass. Only a pass whose steps each stand
// alone takes turns (one object's step at a time, nothing carried from one to the next).
#include <atomic>
#include <chrono>
#include <cstdint>

class PassTurns
{
public:
    static constexpr std::chrono::microseconds kTurn{4000}; // the longest stretch of the pass without a turn

    // By a timer callback that holds the world lock once (its own hold), after it looked at stop; no turn is
    // taken once stop is 1.
    explicit PassTurns(const std::atomic<int32_t>& stop);
    ~PassTurns();
    PassTurns(const PassTurns&) = delete;
    PassTurns& operator=(const PassTurns&) = delete;

    // Between two steps of the pass: once kTurn went by since the pass began or last took its turn, lets the
    // lock go, lets the waiting receives have it and takes it again. True when it did: what the pass read
    // before may have changed.
    bool Offer();

    // How long the pass stood without the lock so far.
    std::chrono::steady_clock::duration Away() const { return away_; }

    // Under the world lock: whether a pass that may take turns is under way. The process's exit waits for
    // none, as a turn would let it in halfway through the pass.
    static bool AnyUnderWay() { return underWay_.load(std::memory_order_relaxed) > 0; }

private:
    const std::atomic<int32_t>& stop_;
    std::chrono::steady_clock::time_point turnStart_;
    std::chrono::steady_clock::duration away_{};
    int steps_ = 0;
    static inline std::atomic<int> underWay_{0};
};
