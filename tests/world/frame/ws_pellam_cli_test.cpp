// A service link against a loopback peer: frames cut from the stream, notices on the window thread, the
// send queue, bad heads, and a reconnect after the peer closed.
#include "platform/console.h"
#include "platform/main_loop.h"
#include "tests/world/loopback_service.h"
#include "world/frame/ws_pellam_cli.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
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

// The window thread with a window procedure that does what the link handlers do with the notices.
class LinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.emplace_back(text);
        });
        loop_.SetWindowProc([this](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
            if (msg == kNoticeMessage)
            {
                switch (l & 0xFFFF)
                {
                case FD_READ:
                    link_.RecvData();
                    break;
                case FD_WRITE:
                    link_.FlushSendQueue();
                    ++writeNotices_;
                    break;
                case FD_CLOSE:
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
        platform::SetConsoleSink({});
    }
    bool ConnectLink()
    {
        return link_.CreateSocket(&loop_) && link_.Connect("127.0.0.1", peer_.Port(), kNoticeMessage) &&
               peer_.Accept();
    }
    size_t FrameCount()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return frames_.size();
    }
    bool Logged(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(lock_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    Peer peer_;
    MainLoop loop_;
    wsPellamCli link_;
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::pair<uint8_t, Bytes>> frames_;
    std::vector<std::string> lines_;
    std::atomic<int> writeNotices_{0};
    std::atomic<int> closeNotices_{0};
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

TEST_F(LinkFixture, ABadHeadDropsTheBytesAndKeepsTheLink)
{
    ASSERT_TRUE(ConnectLink());
    ASSERT_TRUE(peer_.Send({0xC3, 0x05, 0x10, 0x01, 0x02}));
    ASSERT_TRUE(WaitFor([&] { return Logged("error-L2 : header error"); }));
    EXPECT_EQ(link_.HeldBytes(), 0);
    EXPECT_EQ(link_.IsUp(), 1);
    ASSERT_TRUE(peer_.Send(Frame(0x14, 3)));
    EXPECT_TRUE(WaitFor([&] { return FrameCount() == 1; }));
}

TEST_F(LinkFixture, WhatTheSocketCannotTakeWaitsInTheQueueInOrder)
{
    ASSERT_TRUE(ConnectLink());
    int sendBuffer = 16384; // the link's kernel buffer fills after a few frames
    ::setsockopt(link_.GetSocket(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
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
