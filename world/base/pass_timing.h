#pragma once
// How long the once-a-second passes hold the world lock: each pass is timed, and once a minute the longest
// and the mean pass of that minute are logged ("[Perf] second pass max %u ms avg %u ms"), so a server that
// cannot keep its seconds shows it in the log. The passes run under the world lock, one at a time; a pass that
// gives the lock away now and then counts only its holds.
#include <chrono>
#include <cstdint>

class PassTiming
{
public:
    static constexpr uint32_t kReportMs = 60000;

    // format takes the longest and the mean pass in milliseconds.
    explicit PassTiming(const char* format) : format_(format) {}

    // Adds one pass; logs and starts over once a minute (of tick counts) has passed since the last report.
    void Add(uint64_t micros, uint32_t now);
    uint32_t Passes() const { return passes_; }

private:
    const char* format_;
    bool started_ = false;
    uint32_t since_ = 0;
    uint32_t passes_ = 0;
    uint64_t longest_ = 0;
    uint64_t total_ = 0;
};

// Times the enclosing scope as one pass.
class PassTimer
{
public:
    explicit PassTimer(PassTiming& timing) : timing_(timing), start_(std::chrono::steady_clock::now()) {}
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    // Time of the scope the pass stood without the lock (its turns): not counted.
    void NotHeld(std::chrono::steady_clock::duration away) { away_ = away; }

private:
    PassTiming& timing_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::duration away_{};
};

// The per-second pass (timer 1002) and the state tick with the viewport (timer 1012).
PassTiming& SecondPassTiming();
PassTiming& StatePassTiming();

// Under the world lock, once a second: once a minute logs the longest and the mean hold of the world lock of
// that minute and how many there were ("[Perf] world lock held max %u ms avg %u us over %llu holds").
void ReportWorldLockHolds();
