// A service link against a loopback peer: frames cut from the stream, notices on the window thread, the
// send queue, bad heads, and a reconnect after the peer closed.
#include "platform/main_loop.h"
#include "tests/world/log_capture.h"
#include "tests/world/loopback_service.h"
#include "world/base/ws_pellam_cli.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using loopback::Bytes;
using loopback::WaitFor;
using Peer = loopback::FakeService;
constexpr uint32_t kNoticeMessage = 1027;

Bytes Frame(uint8_t head, size_t size, uint8_t fill = 0)
{
    Bytes f(size, fill);
    if (size < 256)
    {
        f[0] = 0xC1;
        f[1] = static_cast<uint8_t>(size);
        f[2] = head;
    }
    else
    {
        f[0] = 0xC2;
        f[1] = static_cast<uint8_t>(size >> 8);
        f[2] = static_cast<uint8_t>(size & 0xFF);
        f[3] = head;
    }
    return f;
}

// Keeps the window thread busy from its making to its end, so no notice is handled in between.
class WindowThreadHold
{
public:
    explicit WindowThreadHold(MainLoop& loop)
    {
        auto held = std::make_shared<std::promise<void>>();
        std::future<void> isHeld = held->get_future();
        loop.Post([held, wait = release_.get_future().share()] {
            held->set_value();
            wait.wait();
        });
        isHeld.wait();
    }
    ~WindowThreadHold() { release_.set_value(); }
    WindowThreadHold(const WindowThreadHold&) = delete;
    WindowThreadHold& operator=(const WindowThreadHold&) = delete;

private:
    std::promise<void> release_;
};

// The window thread with a window procedure that does what the link handlers do with the notices.
class LinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log_.emplace();
        loop_.SetWindowProc([this](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
            if (msg == kNoticeMessage)
            {
                switch (NoticeEvent(l))
                {
                case FD_CONNECT: {
                    std::lock_guard<std::mutex> guard(lock_);
                    connectErrors_.push_back(NoticeError(l));
                    break;
                }
                case FD_READ:
                    link_.RecvData();
                    break;
                case FD_WRITE:
                    ++writeNotices_; // counted first: the peer may hold the last byte before the flush returns
                    link_.FlushSendQueue();
                    break;
                case FD_CLOSE:
                    link_.DispatchHeld();
                    link_.Close(link_.GetSocket());
                    ++closeNotices_;
                    break;
                default:
                    break;
                }
                return 0;
            }
            if (msg == WM_DESTROY)
                loop_.PostQuitMessage(0);
            return loop_.DefWindowProc(msg, w, l);
        });
        link_.SetProtocolCore([this](uint8_t head, const uint8_t* frame, int size) {
            std::lock_guard<std::mutex> guard(lock_);
            frames_.push_back({head, Bytes(frame, frame + size)});
        });
        thread_ = std::thread([this] { loop_.Run(); });
    }
    void TearDown() override
    {
        link_.CloseSocket();
        loop_.PostMessage(WM_CLOSE);
        thread_.join();
        log_.reset();
    }
    // Up once the connect notice came: the connect itself never waits.
    bool ConnectLink()
    {
        const size_t notices = ConnectNotices();
        return link_.CreateSocket(&loop_) && link_.Connect("127.0.0.1", peer_.Port(), kNoticeMessage) &&
               peer_.Accept() && WaitFor([&] { return ConnectNotices() > notices; }) && link_.IsUp() == 1;
    }
    size_t ConnectNotices()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return connectErrors_.size();
    }
    int LastConnectError()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return connectErrors_.empty() ? -1 : connectErrors_.back();
    }
    size_t FrameCount()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return frames_.size();
    }
    bool Logged(const std::string& part) { return log_->Contains(part); }

    Peer peer_;
    MainLoop loop_;
    wsPellamCli link_;
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::pair<uint8_t, Bytes>> frames_;
    std::optional<LogCapture> log_;
    std::atomic<int> writeNotices_{0};
    std::atomic<int> closeNotices_{0};
    std::vector<int> connectErrors_; // under lock_; touched on the window thread
};
} // namespace

TEST_F(LinkFixture, CutsTheStreamIntoFramesAndReconnectsAfterThePeerCloses)
{
    ASSERT_TRUE(ConnectLink());
    EXPECT_EQ(link_.IsUp(), 1);

    const Bytes a = Frame(0x10, 5, 1);
    const Bytes b = Frame(0x11, 300, 2);
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.begin() + 100);
    ASSERT_TRUE(peer_.Send(both));
    ASSERT_TRUE(WaitFor([&] { return FrameCount() == 1 && link_.HeldBytes() == 100; }));
    ASSERT_TRUE(peer_.Send(Bytes(b.begin() + 100, b.end())));
    ASSERT_TRUE(WaitFor([&] { return FrameCount() == 2; }));
    {
        std::lock_guard<std::mutex> guard(lock_);
        EXPECT_EQ(frames_[0].first, 0x10);
        EXPECT_EQ(frames_[0].second, a);
        EXPECT_EQ(frames_[1].first, 0x11);
        EXPECT_EQ(frames_[1].second, b);
    }

    peer_.Drop();
    ASSERT_TRUE(WaitFor([&] { return closeNotices_ == 1; }));
    EXPECT_EQ(link_.IsUp(), 0);
    EXPECT_EQ(link_.GetSocket(), -1);
    EXPECT_FALSE(link_.SendPacket(a.data(), static_cast<int>(a.size())));

    // What the retry timer does: a new socket, a new connect.
    ASSERT_TRUE(ConnectLink());
    EXPECT_EQ(link_.IsUp(), 1);
    ASSERT_TRUE(link_.SendPacket(a.data(), static_cast<int>(a.size())));
    EXPECT_EQ(peer_.Read(a.size()), a);
    ASSERT_TRUE(peer_.Send(Frame(0x12, 3)));
    ASSERT_TRUE(WaitFor([&] { return FrameCount() == 3; }));
}

TEST_F(LinkFixture, AShutSendingSideEndsThePeersStreamDropsLaterFramesAndWaitsForThePeersClose)
{
    ASSERT_TRUE(ConnectLink());
    const Bytes last = Frame(0x15, 6, 5);
    ASSERT_TRUE(link_.SendPacket(last.data(), static_cast<int>(last.size())));
    ASSERT_TRUE(link_.ShutdownSend());
    // A frame after it (a timer's request) is dropped; the link stays up for the peer's answers and close.
    EXPECT_FALSE(link_.SendPacket(last.data(), static_cast<int>(last.size())));
    EXPECT_EQ(link_.IsUp(), 1);
    EXPECT_EQ(peer_.Read(last.size()), last);
    EXPECT_TRUE(peer_.WaitClosed()); // the end of the stream
    ASSERT_TRUE(peer_.Send(Frame(0x16, 3)));
    ASSERT_TRUE(WaitFor([&] { return FrameCount() == 1; }));
    EXPECT_EQ(closeNotices_.load(), 0);
    peer_.Drop();
    ASSERT_TRUE(WaitFor([&] { return closeNotices_ == 1; }));
    EXPECT_EQ(link_.IsUp(), 0);
}

// A burst of answers whose handling takes long (character records entering a crowded world) is handed on in
// slices: what else waits on the window thread, which holds the world lock for each notice, runs between them.
TEST_F(LinkFixture, ABurstOfSlowFramesIsHandedOnInSlicesWithTheWindowsOtherWorkBetween)
{
    constexpr int kFrames = 24;
    constexpr auto kEach = std::chrono::milliseconds(3);
    link_.SetProtocolCore([this, kEach](uint8_t head, const uint8_t* frame, int size) {
        std::this_thread::sleep_for(kEach);
        std::lock_guard<std::mutex> guard(lock_);
        frames_.push_back({head, Bytes(frame, frame + size)});
    });
    struct Case
    {
        const char* name;
        bool closeAfter; // the peer closes right after its burst: every frame still comes before the close
    };
    for (const Case& c : {Case{"burst", false}, Case{"burst then close", true}})
    {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> guard(lock_);
            frames_.clear();
        }
        const int closes = closeNotices_;
        ASSERT_TRUE(ConnectLink());
        Bytes burst;
        for (int i = 0; i < kFrames; ++i)
        {
            const Bytes f = Frame(static_cast<uint8_t>(0x20 + i), 200, static_cast<uint8_t>(i));
            burst.insert(burst.end(), f.begin(), f.end());
        }
        ASSERT_TRUE(peer_.Send(burst));
        if (c.closeAfter)
            peer_.Drop();
        ASSERT_TRUE(WaitFor([&] { return FrameCount() >= 1; }));
        std::promise<size_t> between;
        loop_.Post([&] { between.set_value(FrameCount()); });
        const size_t seen = between.get_future().get();
        EXPECT_LT(seen, static_cast<size_t>(kFrames)) << "the window thread's other work waited for the whole burst";
        ASSERT_TRUE(WaitFor([&] { return FrameCount() == kFrames; }));
        if (!c.closeAfter)
            peer_.Drop();
        ASSERT_TRUE(WaitFor([&] { return closeNotices_ == closes + 1; }));
        std::lock_guard<std::mutex> guard(lock_);
        ASSERT_EQ(frames_.size(), static_cast<size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i)
        {
            const auto n = static_cast<uint8_t>(i);
            EXPECT_EQ(frames_[static_cast<size_t>(i)].first, 0x20 + i);
            EXPECT_EQ(frames_[static_cast<size_t>(i)].second, Frame(static_cast<uint8_t>(0x20 + i), 200, n));
        }
    }
}

TEST_F(LinkFixture, AZeroSizeDropsTheBufferAndClosesTheLinkForTheRetry)
{
    ASSERT_TRUE(ConnectLink());
    ASSERT_TRUE(peer_.Send({0xC1, 0x00, 0x10, 0x01}));
    ASSERT_TRUE(WaitFor([&] { return link_.IsUp() == 0; }));
    EXPECT_EQ(link_.HeldBytes(), 0);
    EXPECT_TRUE(Logged("error-L2 : size 0"));
    EXPECT_TRUE(peer_.WaitClosed());
    ASSERT_TRUE(ConnectLink());
    ASSERT_TRUE(peer_.Send(Frame(0x13, 4)));
    EXPECT_TRUE(WaitFor([&] { return FrameCount() == 1; }));
}

TEST_F(LinkFixture, AStreamOutOfStepClosesTheLinkAndTheRetryBringsItBackInStep)
{
    // A bad head, and a relay whose size field says more than its frame holds: the frame after it is cut from
    // the middle of the next one.
    const Bytes next = Frame(0x15, 20, 0x55);
    Bytes overlong = Frame(0x80, 40, 0x44);
    overlong[1] = 50;
    Bytes outOfStep = overlong;
    outOfStep.insert(outOfStep.end(), next.begin(), next.end());
    struct Case
    {
        const char* name;
        Bytes bytes;
        size_t framesBefore; // handed on before the stream went out of step
    };
    const Case cases[] = {
        {"a bad head", {0xC3, 0x05, 0x10, 0x01, 0x02}, 0},
        {"a size field longer than its frame", outOfStep, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = FrameCount();
        ASSERT_TRUE(ConnectLink());
        ASSERT_TRUE(peer_.Send(c.bytes));
        ASSERT_TRUE(WaitFor([&] { return link_.IsUp() == 0; })) << "the link goes on out of step";
        EXPECT_TRUE(Logged("error-L2 : header error"));
        EXPECT_TRUE(Logged("error-L2 : link out of step with its service"));
        EXPECT_EQ(link_.HeldBytes(), 0);
        EXPECT_EQ(FrameCount(), before + c.framesBefore);
        EXPECT_TRUE(peer_.WaitClosed());
        // What the retry timer does: the new link is in step again.
        ASSERT_TRUE(ConnectLink());
        ASSERT_TRUE(peer_.Send(next));
        ASSERT_TRUE(WaitFor([&] { return FrameCount() == before + c.framesBefore + 1; }));
        {
            std::lock_guard<std::mutex> guard(lock_);
            EXPECT_EQ(frames_.back().second, next);
        }
        link_.CloseSocket();
        ASSERT_TRUE(peer_.WaitClosed());
    }
}

TEST_F(LinkFixture, WhatTheSocketCannotTakeWaitsInTheQueueInOrder)
{
    ASSERT_TRUE(ConnectLink());
    int sendBuffer = 16384; // the link's kernel buffer fills after a few frames
    ::setsockopt(link_.GetSocket(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    // The window thread waits while the queue is counted: a write notice there would flush it between two counts.
    std::optional<WindowThreadHold> hold(std::in_place, loop_);
    Bytes expected;
    int sent = 0;
    while (link_.QueuedBytes() == 0 && sent < 2000)
    {
        const Bytes f = Frame(static_cast<uint8_t>(sent), 60000, static_cast<uint8_t>(sent));
        ASSERT_TRUE(link_.SendPacket(f.data(), static_cast<int>(f.size())));
        expected.insert(expected.end(), f.begin(), f.end());
        ++sent;
    }
    ASSERT_GT(link_.QueuedBytes(), 0);
    // Behind the queue even though the socket might take it now.
    const Bytes small = Frame(0x77, 10, 0x77);
    const int queued = link_.QueuedBytes();
    ASSERT_TRUE(link_.SendPacket(small.data(), static_cast<int>(small.size())));
    EXPECT_EQ(link_.QueuedBytes(), queued + 10);
    expected.insert(expected.end(), small.begin(), small.end());
    hold.reset();

    EXPECT_EQ(peer_.Read(expected.size()), expected);
    EXPECT_TRUE(WaitFor([&] { return link_.QueuedBytes() == 0; }));
    EXPECT_GT(writeNotices_.load(), 0);
}

TEST_F(LinkFixture, SendsFromSeveralThreadsNeverInterleave)
{
    ASSERT_TRUE(ConnectLink());
    constexpr int kThreads = 4;
    constexpr int kFrames = 300;
    constexpr size_t kSize = 200;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([this, t] {
            const Bytes f = Frame(static_cast<uint8_t>(0x20 + t), kSize, static_cast<uint8_t>(0x20 + t));
            for (int i = 0; i < kFrames; ++i)
                link_.SendPacket(f.data(), static_cast<int>(f.size()));
        });
    const auto all = peer_.Read(kThreads * kFrames * kSize);
    for (std::thread& s : senders)
        s.join();
    ASSERT_TRUE(all);
    int counts[kThreads] = {};
    for (size_t offset = 0; offset < all->size(); offset += kSize)
    {
        const uint8_t tag = (*all)[offset + 2];
        ASSERT_GE(tag, 0x20);
        ASSERT_LT(tag, 0x20 + kThreads);
        ASSERT_TRUE(std::all_of(all->begin() + static_cast<long>(offset + 3),
                                all->begin() + static_cast<long>(offset + kSize), [tag](uint8_t v) { return v == tag; }))
            << offset;
        ++counts[tag - 0x20];
    }
    for (int count : counts)
        EXPECT_EQ(count, kFrames);
}

TEST_F(LinkFixture, AConnectToAServiceThatDoesNotAnswerLeavesTheWindowThreadFreeAndEndsInTime)
{
    loopback::BlackHole hole;
    link_.SetConnectTimeoutMs(500);
    std::atomic<bool> started{false};
    std::atomic<long long> connectMs{-1};
    loop_.Post([&] {
        const auto begin = std::chrono::steady_clock::now();
        started = link_.CreateSocket(&loop_) && link_.Connect("127.0.0.1", hole.Port(), kNoticeMessage);
        connectMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
                        .count();
    });
    ASSERT_TRUE(WaitFor([&] { return connectMs >= 0; }));
    EXPECT_TRUE(started);
    EXPECT_LT(connectMs, 100) << "the connect waited on the window thread";
    EXPECT_EQ(link_.IsConnecting(), 1);
    EXPECT_EQ(link_.IsUp(), 0);
    const Bytes a = Frame(0x10, 5);
    EXPECT_FALSE(link_.SendPacket(a.data(), static_cast<int>(a.size()))) << "a link that is connecting is not up";

    // The window thread keeps serving its messages while the connect hangs.
    std::atomic<int> served{0};
    for (int i = 0; i < 5; ++i)
        loop_.Post([&] { ++served; });
    EXPECT_TRUE(WaitFor([&] { return served == 5; }, 200));
    EXPECT_EQ(ConnectNotices(), 0u);

    // The time limit ends the attempt with a connect notice, and the link may be connected again.
    ASSERT_TRUE(WaitFor([&] { return ConnectNotices() == 1; }, 5000));
    EXPECT_EQ(LastConnectError(), ETIMEDOUT);
    EXPECT_EQ(link_.IsConnecting(), 0);
    EXPECT_EQ(link_.IsUp(), 0);
    EXPECT_EQ(link_.GetSocket(), -1);
    ASSERT_TRUE(ConnectLink());
}

TEST_F(LinkFixture, AConnectThatIsRefusedEndsInAConnectNoticeWithItsError)
{
    uint16_t closedPort = 0;
    {
        Peer gone;
        closedPort = gone.Port();
    } // nothing listens there any more
    ASSERT_TRUE(link_.CreateSocket(&loop_) && link_.Connect("127.0.0.1", closedPort, kNoticeMessage));
    ASSERT_TRUE(WaitFor([&] { return ConnectNotices() == 1; }));
    EXPECT_EQ(LastConnectError(), ECONNREFUSED);
    EXPECT_EQ(link_.IsUp(), 0);
    EXPECT_EQ(link_.IsConnecting(), 0);
}

// Cuts the given bytes with the frame cutter and lists what it took.
struct CutResult
{
    LinkFrameCut cut;
    std::vector<std::pair<uint8_t, int>> frames; // head code, size
};
CutResult Cut(const uint8_t* data, int held)
{
    CutResult r;
    r.cut = CutLinkFrames(data, held, [&](uint8_t head, const uint8_t*, int size) {
        r.frames.emplace_back(head, size);
        return true;
    });
    return r;
}

TEST(LinkFrameCutter, CutsWholeFramesAndStopsAtBadHeads)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        LinkFrameCut::Status status;
        int used;
        std::vector<std::pair<uint8_t, int>> frames;
    };
    const Case cases[] = {
        {"one C1 and the head of the next", {0xC1, 4, 0x10, 1, 0xC1, 6}, LinkFrameCut::Rest, 4, {{0x10, 4}}},
        {"a C2 frame", {0xC2, 0, 5, 0x22, 9}, LinkFrameCut::Rest, 5, {{0x22, 5}}},
        {"a C2 head without its head code", {0xC2, 0, 9}, LinkFrameCut::Rest, 0, {}},
        {"a C2 frame shorter than its head", {0xC2, 0, 3, 0x22}, LinkFrameCut::BadHead, 0, {}},
        {"a C1 frame shorter than its head", {0xC1, 4, 0x10, 1, 0xC1, 2, 0x30}, LinkFrameCut::BadHead, 4, {{0x10, 4}}},
        {"a bad type byte after a frame", {0xC1, 3, 0x10, 0xC7, 3, 0}, LinkFrameCut::BadHead, 3, {{0x10, 3}}},
        {"a zero size", {0xC1, 0, 0x10}, LinkFrameCut::ZeroSize, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CutResult r = Cut(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(r.cut.status, c.status);
        EXPECT_EQ(r.cut.used, c.used);
        EXPECT_EQ(r.frames, c.frames);
    }
}

TEST(LinkFrameCutter, NeverReadsPastTheBytesItHolds)
{
    // The held bytes end where a page that may not be read begins: a C2 head of three bytes at the very end.
    const long page = ::sysconf(_SC_PAGESIZE);
    void* area = ::mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    auto* guard = static_cast<uint8_t*>(area) + page;
    ASSERT_EQ(::mprotect(guard, static_cast<size_t>(page), PROT_NONE), 0);
    const Bytes held = {0xC1, 5, 0x10, 1, 2, 0xC2, 0x01, 0x00};
    uint8_t* at = guard - held.size();
    std::copy(held.begin(), held.end(), at);
    const CutResult r = Cut(at, static_cast<int>(held.size()));
    EXPECT_EQ(r.cut.status, LinkFrameCut::Rest);
    EXPECT_EQ(r.cut.used, 5);
    EXPECT_EQ(r.frames, (std::vector<std::pair<uint8_t, int>>{{0x10, 5}}));
    ::munmap(area, static_cast<size_t>(2 * page));
}
