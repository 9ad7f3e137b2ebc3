#pragma once
// The game timers: two timer queues calling back with a timer id, and the timer object that
// registers every game timer and runs the periodic work of each id under the world lock.
#include "platform/timer_queue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Timer-queue flags as the registration table gives them; on this platform only "once" has an effect.
constexpr uint32_t TIMER_FLAG_IN_IO_THREAD = 0x01;
constexpr uint32_t TIMER_FLAG_ONLY_ONCE = 0x08;
constexpr uint32_t TIMER_FLAG_IN_TIMER_THREAD = 0x20;
constexpr uint32_t TIMER_FLAG_POOL_LIMIT_1 = 0x10000;

class CQueueTimer
{
public:
    using Callback = std::function<void(int id)>;
    static constexpr uint32_t kDueTimeMs = 1000;

    struct Registration
    {
        int id;
        uint32_t periodMs;
        uint32_t flags;
    };

    CQueueTimer(std::string name, Callback callback, uint32_t dueTimeMs = kDueTimeMs);
    virtual ~CQueueTimer();
    CQueueTimer(const CQueueTimer&) = delete;
    CQueueTimer& operator=(const CQueueTimer&) = delete;

    // First call after the due time, then every period (once for period 0 or the only-once flag).
    bool AddTimer(int id, uint32_t periodMs, uint32_t flags);
    void Stop();

    const std::vector<Registration>& Registrations() const { return registrations_; }
    const TimerQueue& Queue() const { return queue_; }
    // Held by the queue around every callback.
    CriticalSection& Lock() { return queue_.Lock(); }

private:
    Callback callback_;
    uint32_t dueTimeMs_;
    std::deque<int> ids_;
    std::vector<Registration> registrations_;
    TimerQueue queue_;
};

enum class TimerQueueId
{
    A,
    B,
};

struct VyrTimerEntry
{
    TimerQueueId queue;
    int id;
    uint32_t periodMs;
    uint32_t flags;
};

// Every game timer in registration order.
extern const VyrTimerEntry kVyrTimerTable[16];

// The shutdown countdown the menu starts ("Disconnect with Message"): kind 1-3 while it runs.
extern int32_t ShutdownCountdownKind;
extern int32_t ShutdownCountdownSeconds;

// One second of the countdown: notices at every multiple of 10 seconds above 1 (language text 2 with
// the seconds) and at 1 second (text 1); when the count has gone below 0 every connection is closed
// and the countdown ends.
struct ShutdownCountdownActions
{
    std::function<void(const char* text)> noticeAll;
    std::function<void()> closeAll;
};
void ShutdownCountdownTick(const ShutdownCountdownActions& actions);

// Sends one frame to the storage service.
using StorageFrameSender = std::function<void(const uint8_t* frame, int length)>;

// The obelisk-war requests of the per-second work, each once per process while the storage link is up:
// the winners request C1 06 F8 39 (not on type 3), the state request C1 04 F8 3F (not on types 2 and 3),
// on type 2 the state multicast C1 08 F8 3E with the server group and the war's state.
struct ObeliskWarRequestMarks
{
    bool winners = false;
    bool state = false;
    bool warMulticast = false;
    bool acheronMulticast = false;
};
extern ObeliskWarRequestMarks gObeliskWarRequestMarks;
void ObeliskWarRequestsTick(bool storageUp, int serverType, int16_t serverGroup, const StorageFrameSender& send);

// On the battlefield world the first event tick sends the three ranking renewals C1 10 FD 03 (kinds 2, 3, 4)
// with today's date; once per process.
extern bool gRankingRenewalsSent;
void RankingRenewalsSendOnce(const StorageFrameSender& send);

class CVyrTimer
{
public:
    CVyrTimer();
    virtual ~CVyrTimer();
    CVyrTimer(const CVyrTimer&) = delete;
    CVyrTimer& operator=(const CVyrTimer&) = delete;

    // Registers every game timer of kVyrTimerTable; once.
    void Start();
    // Ends both queue threads; no callback runs afterwards.
    void StopQueues();

    void QueueACallback(int id);
    void QueueBCallback(int id);

    // Set by the main window when it is destroyed: every later callback returns at once.
    std::atomic<int32_t> StopFlag{0};

    const CQueueTimer& QueueA() const { return queueA_; }
    const CQueueTimer& QueueB() const { return queueB_; }

private:
    void RunQueueA(int id);
    void RunQueueB(int id);
    void DayCheck();

    CQueueTimer queueA_;
    CQueueTimer queueB_;
    bool started_ = false;
    int logDay_ = 0, logMonth_ = 0, logYear_ = 0;
};

// The process-wide timer object; it lives until the process ends.
extern CVyrTimer& gVyrTimer;
