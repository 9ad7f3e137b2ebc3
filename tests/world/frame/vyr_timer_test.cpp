#include "world/app/vyr_timer.h"

#include "platform/local_time.h"
#include "world/events/siege/arca_battle.h"
#include "world/base/world_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
void WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
}

TEST(VyrTimer, RegistrationTableHasEveryIdAtItsPeriodOnItsQueue)
{
    struct Expected
    {
        TimerQueueId queue;
        uint32_t period;
        uint32_t flags;
    };
    const std::map<int, Expected> expected = {
        {1001, {TimerQueueId::A, 60000, 0x10020}}, {1003, {TimerQueueId::A, 60000, 0x10020}},
        {1011, {TimerQueueId::A, 10000, 0x10020}}, {1002, {TimerQueueId::A, 1000, 0x10020}},
        {1006, {TimerQueueId::A, 500, 0x10020}},   {1005, {TimerQueueId::A, 300, 0x10020}},
        {1004, {TimerQueueId::A, 100, 0x10020}},   {1010, {TimerQueueId::A, 100, 0x10020}},
        {500, {TimerQueueId::A, 500, 0x10020}},    {1008, {TimerQueueId::A, 0, 0x10008}},
        {1000, {TimerQueueId::A, 1000, 0x10020}},  {1014, {TimerQueueId::A, 180000, 0x10020}},
        {1015, {TimerQueueId::A, 60000, 0x10020}}, {1016, {TimerQueueId::A, 400, 0x10020}},
        {101, {TimerQueueId::B, 1000, 0x10001}},   {1012, {TimerQueueId::B, 1000, 0x10001}},
    };
    const int order[] = {1001, 1003, 1011, 1002, 1006, 1005, 1004, 1010, 500, 1008, 1000, 1014, 1015, 1016, 101, 1012};
    ASSERT_EQ(std::size(kVyrTimerTable), expected.size());
    for (size_t i = 0; i < std::size(kVyrTimerTable); ++i)
    {
        const VyrTimerEntry& entry = kVyrTimerTable[i];
        EXPECT_EQ(entry.id, order[i]);
        const Expected& e = expected.at(entry.id);
        EXPECT_EQ(entry.queue, e.queue) << entry.id;
        EXPECT_EQ(entry.periodMs, e.period) << entry.id;
        EXPECT_EQ(entry.flags, e.flags) << entry.id;
    }
}

TEST(VyrTimer, StartRegistersEveryTimerOnItsQueueOnceWithTheOneSecondDelay)
{
    CVyrTimer timer;
    timer.StopFlag = 1; // nothing of the world runs in this test
    timer.Start();
    timer.Start();
    std::set<int> a, b;
    for (const auto& r : timer.QueueA().Registrations())
        a.insert(r.id);
    for (const auto& r : timer.QueueB().Registrations())
        b.insert(r.id);
    EXPECT_EQ(timer.QueueA().Registrations().size(), 14u);
    EXPECT_EQ(timer.QueueB().Registrations().size(), 2u);
    EXPECT_EQ(b, (std::set<int>{101, 1012}));
    for (const VyrTimerEntry& entry : kVyrTimerTable)
    {
        const CQueueTimer& queue = entry.queue == TimerQueueId::A ? timer.QueueA() : timer.QueueB();
        EXPECT_TRUE(queue.Queue().HasTimer(entry.id)) << entry.id;
    }
    EXPECT_EQ(CQueueTimer::kDueTimeMs, 1000u);
    timer.StopQueues();
}

TEST(QueueTimer, CallsBackWithTheIdAfterTheDueTimeAndOnceForOneShots)
{
    std::mutex m;
    std::vector<int> calls;
    std::atomic<int> inside{0}, overlap{0};
    CQueueTimer queue("test", [&](int id) {
        if (++inside > 1)
            ++overlap;
        {
            std::lock_guard lock(m);
            calls.push_back(id);
        }
        --inside;
    }, 20);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(queue.AddTimer(7, 10, 0x10020));
    ASSERT_TRUE(queue.AddTimer(8, 10, 0x10008)); // only once, whatever the period
    WaitFor([&] {
        std::lock_guard lock(m);
        return std::count(calls.begin(), calls.end(), 7) >= 3;
    });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    queue.Stop();
    std::lock_guard lock(m);
    EXPECT_GE(std::count(calls.begin(), calls.end(), 7), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 8), 1);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 20);
    EXPECT_EQ(overlap, 0);
    EXPECT_FALSE(queue.AddTimer(9, 10, 0)); // a stopped queue takes no timer
    EXPECT_EQ(queue.Registrations().size(), 2u);
}

TEST(VyrTimer, CallbackAfterStopTakesNoLockAndIdsWithoutWorkReleaseIt)
{
    CVyrTimer timer;
    std::atomic<bool> done{false};
    // Another thread holds the world lock: a stopped callback must not wait for it.
    std::thread holder([&] {
        CsLock world(WorldLock());
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.StopFlag = 1;
    timer.QueueACallback(1002);
    timer.QueueBCallback(1012);
    done = true;
    holder.join();

    timer.StopFlag = 0;
    timer.QueueACallback(4242); // no work: the world lock is free again at once
    std::atomic<bool> free{false};
    std::thread probe([&] {
        if (WorldLock().TryLock())
        {
            free = true;
            WorldLock().Unlock();
        }
    });
    probe.join();
    EXPECT_TRUE(free);
}

TEST(ShutdownCountdown, NoticesEveryTenSecondsAndClosesTwoTicksAfterTheLast)
{
    std::vector<std::pair<int, std::string>> notices;
    std::vector<int> closes;
    int tick = 0;
    ShutdownCountdownActions actions{[&](const char* text) { notices.emplace_back(tick, text); },
                                     [&] { closes.push_back(tick); }};
    ShutdownCountdownKind = 3;
    ShutdownCountdownSeconds = 30;
    for (tick = 1; tick <= 40; ++tick)
        ShutdownCountdownTick(actions);
    // Ticks 1, 11, 21 have 30, 20 and 10 seconds left; tick 30 has 1; tick 32 closes.
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].first, 1);
    EXPECT_EQ(notices[1].first, 11);
    EXPECT_EQ(notices[2].first, 21);
    EXPECT_EQ(notices[3].first, 30);
    EXPECT_EQ(closes, std::vector<int>{32});
    EXPECT_EQ(ShutdownCountdownKind, 0);
    EXPECT_EQ(ShutdownCountdownSeconds, 0);
}

TEST(ObeliskWarRequests, EachGoesOutOncePerProcessOnItsRolesWhileTheStorageLinkIsUp)
{
    struct Case
    {
        const char* name;
        int serverType;
        std::vector<std::vector<uint8_t>> frames;
    };
    const Case cases[] = {
        {"ordinary world: winners and state", 0, {{0xC1, 0x06, 0xF8, 0x39, 0, 0}, {0xC1, 0x04, 0xF8, 0x3F}}},
        {"castle-siege world: the same", 1, {{0xC1, 0x06, 0xF8, 0x39, 0, 0}, {0xC1, 0x04, 0xF8, 0x3F}}},
        {"obelisk world: winners and the state multicast with group 5 and state 3",
         2,
         {{0xC1, 0x06, 0xF8, 0x39, 0, 0},
          {0xC1, 0x08, 0xF8, 0x3E, 0x05, 0x00, 0x03, 0x00},
          {0xC1, 0x08, 0xF8, 0xF0, 0x05, 0x00, 0x00, 0x00}}},
        {"battlefield world: nothing", 3, {}},
    };
    const int32_t oldState = g_ArcaBattle.State;
    g_ArcaBattle.State = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gObeliskWarRequestMarks = {};
        std::vector<std::vector<uint8_t>> sent;
        const StorageFrameSender send = [&](const uint8_t* frame, int length) {
            sent.emplace_back(frame, frame + length);
        };
        ObeliskWarRequestsTick(false, c.serverType, 5, send); // link down: nothing, nothing marked
        EXPECT_TRUE(sent.empty());
        ObeliskWarRequestsTick(true, c.serverType, 5, send);
        ObeliskWarRequestsTick(true, c.serverType, 5, send); // once per process
        EXPECT_EQ(sent, c.frames);
        // Every request the role may send is marked done, also the ones the battlefield skips.
        EXPECT_TRUE(gObeliskWarRequestMarks.winners);
    }
    g_ArcaBattle.State = oldState;
    gObeliskWarRequestMarks = {};
}

TEST(RankingRenewals, ThreeKindsWithTodaysDateOnlyTheFirstTime)
{
    platform::SetTimeForTest(platform::MakeLocalTime(2026, 3, 9, 12));
    gRankingRenewalsSent = false;
    std::vector<std::vector<uint8_t>> sent;
    const StorageFrameSender send = [&](const uint8_t* frame, int length) { sent.emplace_back(frame, frame + length); };
    RankingRenewalsSendOnce(send);
    RankingRenewalsSendOnce(send);
    platform::SetTimeForTest(std::nullopt);
    ASSERT_EQ(sent.size(), 3u);
    for (uint8_t kind = 2; kind <= 4; ++kind)
    {
        const std::vector<uint8_t> expected = {0xC1, 0x10, 0xFD, 0x03, kind, 0, 0, 0, 0xEA, 0x07, 0, 0, 3, 9, 0, 0};
        EXPECT_EQ(sent[kind - 2], expected);
    }
    gRankingRenewalsSent = false;
}
