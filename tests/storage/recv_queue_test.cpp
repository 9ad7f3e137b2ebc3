#include "platform/ticks.h"
#include "storage/core/recv_queue.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

TEST(KsRecvQueue, FrameSizesFromOneTo65536AreTaken)
{
    LogCapture log;
    KsRecvQueue q("KS Queue (1)");
    std::vector<uint8_t> frame(65537, 0xC2);
    struct Case
    {
        int size;
        bool taken;
    };
    const Case cases[] = {{1, true}, {65536, true}, {65537, false}, {0, false}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(q.Push(frame.data(), c.size, 0x01, 3), c.taken) << c.size;
    EXPECT_EQ(q.Count(), 2);
    EXPECT_TRUE(log.Has("[KS Queue (1)] Frame refused (size out of range)"));

    KsRecvNode node;
    ASSERT_TRUE(q.Pop(node));
    EXPECT_EQ(node.frame.size(), 1u);
    EXPECT_EQ(node.slot, 3);
    ASSERT_TRUE(q.Pop(node));
    EXPECT_EQ(node.frame.size(), 65536u);
    EXPECT_FALSE(q.Pop(node));
}

TEST(KsRecvQueue, AFullQueueRefusesWithALineAndKeepsWhatItHolds)
{
    platform::SetTickCountForTest(1000);
    LogCapture log;
    KsRecvQueue q("PN Queue");
    uint8_t frame[4] = {0xC1, 4, 0x01, 0};
    for (int i = 0; i < KsRecvQueue::kMaxEntries; ++i)
    {
        frame[3] = static_cast<uint8_t>(i);
        ASSERT_TRUE(q.Push(frame, 4, 0x01, 0));
    }
    EXPECT_FALSE(q.Push(frame, 4, 0x01, 0));
    EXPECT_FALSE(q.Push(frame, 4, 0x01, 0));
    EXPECT_EQ(q.Count(), KsRecvQueue::kMaxEntries);
    EXPECT_EQ(q.RefusedCount(), 2u);
    // One line for the burst; the next second's line counts what it did not report.
    EXPECT_EQ(log.Count("[PN Queue] Frame refused (queue full)"), 1);
    platform::SetTickCountForTest(2000);
    EXPECT_FALSE(q.Push(frame, 4, 0x01, 0));
    EXPECT_EQ(log.Count("[PN Queue] Frame refused (queue full)"), 2);
    EXPECT_TRUE(log.Has("(2 refused)"));
    platform::SetTickCountForTest(std::nullopt);

    // Taken out in arrival order; room again for one more.
    KsRecvNode node;
    ASSERT_TRUE(q.Pop(node));
    EXPECT_EQ(node.frame[3], 0);
    EXPECT_TRUE(q.Push(frame, 4, 0x01, 0));
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
}

TEST(KsRecvQueue, AWaitingThreadWakesForEachFrameAndEndsOnStop)
{
    KsRecvQueue q("KS Queue (4)");
    std::vector<int> got;
    std::thread reader([&] {
        KsRecvNode node;
        int held = 0;
        while (q.WaitPop(node, held))
            got.push_back(node.frame[3] + 1000 * static_cast<int>(node.connection));
    });
    uint8_t frame[4] = {0xC1, 4, 0x01, 0};
    for (uint8_t i = 0; i < 3; ++i)
    {
        frame[3] = i;
        ASSERT_TRUE(q.Push(frame, 4, 0x01, 2, 7));
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (q.Count() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    q.Stop();
    reader.join();
    EXPECT_EQ(got, (std::vector<int>{7000, 7001, 7002}));
    // Stopped, a wait ends at once even with a frame queued; restarted, it takes it.
    ASSERT_TRUE(q.Push(frame, 4, 0x01, 2, 8));
    KsRecvNode node;
    int held = 0;
    EXPECT_FALSE(q.WaitPop(node, held));
    q.Restart();
    ASSERT_TRUE(q.WaitPop(node, held));
    EXPECT_EQ(held, 1);
    EXPECT_EQ(node.connection, 8u);
}

namespace
{
struct Made : KsPrepared
{
    explicit Made(int n) : number(n) {}
    int number;
};

int MadeNumber(const KsRecvNode& node)
{
    const auto* made = dynamic_cast<const Made*>(node.prepared.get());
    return made ? made->number : -1;
}
}

TEST(KsRecvQueue, TheLookAheadCopiesEachWantedEntryOnceAndItsWorkReachesThatEntryOnly)
{
    KsRecvQueue q("KS Queue (1)");
    const std::function<bool(uint8_t)> wanted = [](uint8_t head) { return head == 0x07; };
    uint8_t frame[4] = {0xC1, 4, 0, 0};
    const auto push = [&](uint8_t head, uint8_t n) {
        frame[2] = head;
        frame[3] = n;
        ASSERT_TRUE(q.Push(frame, 4, head, 1));
    };
    for (const auto& [head, n] : {std::pair<uint8_t, uint8_t>{0x07, 0}, {0x01, 1}, {0x07, 2}, {0x07, 3}, {0x07, 4}})
        push(head, n);

    // While the queue's thread waits for work it takes the front entry at once: the look-ahead starts behind it,
    // skips what it does not want and looks no further than its window (the front four).
    std::map<int, uint64_t> seqOf;
    KsRecvNode copy;
    for (int expected : {2, 3})
    {
        ASSERT_TRUE(q.WaitAhead(4, wanted, copy));
        EXPECT_EQ(copy.frame, (std::vector<uint8_t>{0xC1, 4, 0x07, static_cast<uint8_t>(expected)}));
        EXPECT_EQ(copy.headCode, 0x07);
        seqOf[expected] = copy.seq;
    }
    KsRecvNode node;
    int held = 0;
    ASSERT_TRUE(q.WaitPop(node, held));
    EXPECT_EQ(node.frame[3], 0);
    // The queue's thread runs entry 0: the window moved on by one, to entry 4.
    ASSERT_TRUE(q.WaitAhead(4, wanted, copy));
    EXPECT_EQ(copy.frame[3], 4);
    seqOf[4] = copy.seq;

    q.Attach(seqOf[4], std::make_unique<Made>(4));
    q.Attach(seqOf[2], std::make_unique<Made>(2));
    std::vector<int> made;
    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE(q.Pop(node));
        made.push_back(MadeNumber(node));
    }
    EXPECT_EQ(made, (std::vector<int>{-1, 2, -1}));
    // Work for an entry taken meanwhile is dropped; it reaches no later one.
    q.Attach(seqOf[3], std::make_unique<Made>(3));
    push(0x07, 5);
    ASSERT_TRUE(q.Pop(node));
    EXPECT_EQ(MadeNumber(node), 4);
    ASSERT_TRUE(q.Pop(node));
    EXPECT_EQ(node.frame[3], 5);
    EXPECT_EQ(MadeNumber(node), -1);
}

TEST(KsRecvQueue, ASleepingLookAheadWakesForTheNextEntryToRunAndEndsOnStop)
{
    KsRecvQueue q("KS Queue (1)");
    const std::function<bool(uint8_t)> wanted = [](uint8_t head) { return head == 0x07; };
    uint8_t frame[4] = {0xC1, 4, 0x01, 0};
    ASSERT_TRUE(q.Push(frame, 4, 0x01, 1));
    KsRecvNode node;
    int held = 0;
    ASSERT_TRUE(q.WaitPop(node, held)); // the queue's thread is busy with it

    std::mutex m;
    std::vector<int> got;
    std::thread ahead([&] {
        KsRecvNode copy;
        while (q.WaitAhead(16, wanted, copy))
        {
            std::lock_guard lock(m);
            got.push_back(copy.frame[3]);
        }
    });
    frame[2] = 0x07;
    frame[3] = 9;
    ASSERT_TRUE(q.Push(frame, 4, 0x07, 1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;)
    {
        {
            std::lock_guard lock(m);
            if (!got.empty() || std::chrono::steady_clock::now() >= end)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    q.Stop();
    ahead.join();
    EXPECT_EQ(got, (std::vector<int>{9}));
}
