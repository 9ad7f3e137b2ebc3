#include "gateway/client_engine.h"
#include "gateway/tavish_settings.h"
#include "platform/console.h"
#include "platform/ticks.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Dispatched
{
    uint8_t head;
    std::vector<uint8_t> frame;
};

// A connection swept by the idle bounds: its frames and the server address it was given, in ms after its accept (the
// frames up to the sweep).
struct SweepCase
{
    const char* what;
    const char* address;
    std::vector<uint64_t> framesAt;
    int64_t addressAt; // -1: none
    uint64_t sweptAt;
    bool closed;
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = gTvSettings;
        gTvSettings.MaxConnectionsPerIP = 5;
        gTvSettings.MaxPacketsPerSecond = 50;
        std::strcpy(gTvSettings.LauncherProxyWhiteListIP, "10.0.0.9");
        platform::SetTickCountForTest(100000);
        engine_.InitConnectionTable();
        engine_.SetHandlers(
            [this](uint8_t head, const uint8_t* frame, int size, int) {
                dispatched_.push_back({head, std::vector<uint8_t>(frame, frame + size)});
            },
            nullptr);
    }
    void TearDown() override
    {
        platform::SetTickCountForTest(std::nullopt);
        gTvSettings = saved_;
    }

    int Connect(const char* address) { return engine_.AddConnection(nullptr, address); }

    // Appends bytes as one receive would and cuts them.
    bool Receive(int slot, const std::vector<uint8_t>& bytes)
    {
        TvIoPart& recv = engine_.Connection(slot).io->recv;
        std::memcpy(recv.main.get() + recv.done, bytes.data(), bytes.size());
        recv.done += static_cast<int>(bytes.size());
        return engine_.ParseFrames(slot);
    }

    static std::vector<uint8_t> Frames(int count)
    {
        std::vector<uint8_t> out;
        for (int i = 0; i < count; ++i)
            out.insert(out.end(), {0xC1, 0x04, 0x7E, static_cast<uint8_t>(i)});
        return out;
    }

    // The case's connection on a fresh table, accepted at tick 100000: the sweep closes it (its close begins) or
    // keeps it as the case says.
    void ExpectSweep(const SweepCase& c)
    {
        SCOPED_TRACE(c.what);
        platform::SetTickCountForTest(100000);
        engine_.InitConnectionTable();
        const int slot = engine_.AddConnection(std::make_unique<boost::asio::ip::tcp::socket>(io_), c.address);
        ASSERT_GE(slot, 0);
        bool addressGiven = c.addressAt < 0;
        for (const uint64_t at : c.framesAt)
        {
            if (at > c.sweptAt)
                break;
            if (!addressGiven && static_cast<uint64_t>(c.addressAt) <= at)
            {
                platform::SetTickCountForTest(100000 + static_cast<uint64_t>(c.addressAt));
                engine_.ServerAddressGiven(slot);
                addressGiven = true;
            }
            platform::SetTickCountForTest(100000 + at);
            ASSERT_TRUE(Receive(slot, Frames(1)));
        }
        platform::SetTickCountForTest(100000 + c.sweptAt);
        engine_.CloseIdleConnections();
        EXPECT_EQ(engine_.Connection(slot).closing, c.closed);
    }

    TvSettings saved_;
    boost::asio::io_context io_; // before the engine: its sockets and timers go first
    TvIocpEngine engine_;
    std::vector<Dispatched> dispatched_;
};

// A blocking loopback client of the port; -1 when it cannot connect.
int ConnectTo(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the peer sent until it ended the stream; ended is false when it reset it or went quiet for the time.
std::vector<uint8_t> ReadToEnd(int fd, bool& ended, int quietMs)
{
    std::vector<uint8_t> got;
    ended = false;
    for (;;)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, quietMs) != 1)
            return got;
        uint8_t buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
        {
            ended = n == 0;
            return got;
        }
        got.insert(got.end(), buffer, buffer + n);
    }
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

TEST_F(EngineTest, AnAddressHoldsExactlyTheConfiguredNumberOfConnections)
{
    for (int limit : {1, 5})
    {
        gTvSettings.MaxConnectionsPerIP = limit;
        engine_.InitConnectionTable();
        for (int i = 0; i < limit; ++i)
            EXPECT_GE(Connect("192.168.1.7"), 0) << "limit " << limit << " connection " << i + 1;
        EXPECT_EQ(Connect("192.168.1.7"), -1) << "limit " << limit;
        // Other addresses are counted apart.
        EXPECT_GE(Connect("192.168.1.8"), 0);
    }
}

TEST_F(EngineTest, AReleasedConnectionNoLongerCounts)
{
    std::vector<int> slots;
    for (int i = 0; i < 5; ++i)
        slots.push_back(Connect("192.168.1.7"));
    ASSERT_EQ(Connect("192.168.1.7"), -1);
    EXPECT_EQ(engine_.ReleaseConnection(slots[2]), 1);
    EXPECT_EQ(engine_.ReleaseConnection(slots[2]), -1);
    EXPECT_GE(Connect("192.168.1.7"), 0);
    EXPECT_EQ(engine_.ConnectionCount(), 5);
}

TEST_F(EngineTest, TheProxyAddressIsExemptWithoutRegardToCase)
{
    std::strcpy(gTvSettings.LauncherProxyWhiteListIP, "Proxy.Local");
    for (int i = 0; i < 20; ++i)
        ASSERT_GE(Connect("proxy.local"), 0);
}

TEST_F(EngineTest, TheTableHoldsFifteenHundredConnections)
{
    std::strcpy(gTvSettings.LauncherProxyWhiteListIP, "10.0.0.1");
    for (int i = 0; i < TV_MAX_CONNECTIONS; ++i)
        ASSERT_GE(Connect("10.0.0.1"), 0);
    EXPECT_EQ(Connect("10.0.0.1"), -1);
}

TEST_F(EngineTest, ExactlyTheConfiguredNumberOfFramesPassInOneSecond)
{
    int slot = Connect("192.168.1.7");
    EXPECT_TRUE(Receive(slot, Frames(50)));
    EXPECT_EQ(dispatched_.size(), 50u);
    platform::SetTickCountForTest(100999);
    EXPECT_FALSE(Receive(slot, Frames(1)));
    EXPECT_EQ(dispatched_.size(), 50u);
}

TEST_F(EngineTest, TheFrameCountStartsAgainAfterASecond)
{
    int slot = Connect("192.168.1.7");
    for (uint64_t t : {100000, 101000, 102000, 103500})
    {
        platform::SetTickCountForTest(t);
        ASSERT_TRUE(Receive(slot, Frames(50))) << "at " << t;
    }
    EXPECT_EQ(dispatched_.size(), 200u);
}

TEST_F(EngineTest, ResetPacketCountsClearsOnlySecondOldCounts)
{
    int slot = Connect("192.168.1.7");
    ASSERT_TRUE(Receive(slot, Frames(30)));
    platform::SetTickCountForTest(100999);
    engine_.ResetPacketCounts();
    EXPECT_EQ(engine_.Connection(slot).frameCount, 30);
    platform::SetTickCountForTest(101000);
    engine_.ResetPacketCounts();
    EXPECT_EQ(engine_.Connection(slot).frameCount, 0);
    EXPECT_EQ(engine_.Connection(slot).resetTime, 101000u);
}

TEST_F(EngineTest, TheProxyAddressIsNeverClosedForFrames)
{
    int slot = Connect("10.0.0.9");
    EXPECT_TRUE(Receive(slot, Frames(500)));
    EXPECT_EQ(dispatched_.size(), 500u);
}

TEST_F(EngineTest, FramesAreCutInOrderAndAPartialFrameWaits)
{
    int slot = Connect("192.168.1.7");
    // C1, C2 and the enciphered kinds, framed alike; then the first half of a C2 frame.
    std::vector<uint8_t> bytes = {0xC1, 0x04, 0x05, 0x01, 0xC2, 0x00, 0x05, 0xF4, 0x06, 0xC3, 0x03, 0x11,
                                  0xC4, 0x00, 0x04, 0x22, 0xC2, 0x00, 0x06, 0xF4};
    ASSERT_TRUE(Receive(slot, bytes));
    ASSERT_EQ(dispatched_.size(), 4u);
    EXPECT_EQ(dispatched_[0].head, 0x05);
    EXPECT_EQ(dispatched_[1].head, 0xF4);
    EXPECT_EQ(dispatched_[1].frame.size(), 5u);
    EXPECT_EQ(dispatched_[2].head, 0x11);
    EXPECT_EQ(dispatched_[3].head, 0x22);
    TvIoPart& recv = engine_.Connection(slot).io->recv;
    ASSERT_EQ(recv.done, 4);
    EXPECT_EQ(recv.main[0], 0xC2);
    ASSERT_TRUE(Receive(slot, {0x03, 0x00}));
    ASSERT_EQ(dispatched_.size(), 5u);
    EXPECT_EQ(dispatched_[4].frame, (std::vector<uint8_t>{0xC2, 0x00, 0x06, 0xF4, 0x03, 0x00}));
    EXPECT_EQ(recv.done, 0);
}

TEST_F(EngineTest, BrokenHeadsFailTheConnection)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"unknown type", {0xC5, 0x04, 0xF4, 0x06}},
        {"C2 of size 0", {0xC2, 0x00, 0x00, 0xF4, 0x06}},
        {"C1 of size 0", {0xC1, 0x00, 0xF4}},
        {"C1 shorter than its head", {0xC1, 0x02, 0xF4, 0x06}},
        {"C2 shorter than its head", {0xC2, 0x00, 0x03, 0xF4}},
        {"good frame, then garbage", {0xC1, 0x03, 0x10, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        engine_.InitConnectionTable();
        dispatched_.clear();
        int slot = Connect("192.168.1.7");
        EXPECT_FALSE(Receive(slot, c.bytes)) << c.name;
        EXPECT_LE(dispatched_.size(), 1u) << c.name;
    }
}

// The sweep closes a connection that sent no whole frame within the first bound after its greeting, or none for
// the second after its last one, whatever its address.
TEST_F(EngineTest, SilentConnectionsAreClosedByTheIdleBounds)
{
    gTvSettings.IdleFirstFrameSeconds = 10;
    gTvSettings.IdleFrameGapSeconds = 60;
    gTvSettings.IdleServerAddressSeconds = 0; // its own test below
    const SweepCase cases[] = {
        {"silent, at the first bound", "192.168.1.7", {}, -1, 10000, false},
        {"silent, past the first bound", "192.168.1.7", {}, -1, 10001, true},
        {"silent from the proxy address", "10.0.0.9", {}, -1, 10001, true},
        {"a frame, then silent past the first bound", "192.168.1.7", {9000}, -1, 50000, false},
        {"a frame, then silent past the second bound", "192.168.1.7", {9000}, -1, 69001, true},
    };
    for (const SweepCase& c : cases)
        ExpectSweep(c);

    // 0 switches a bound off.
    gTvSettings.IdleFirstFrameSeconds = 0;
    ExpectSweep({"silent, without a first bound", "192.168.1.7", {}, -1, 3600000, false});
}

// However much else it asks, a connection is closed once it has gone its bound without a server address since its
// greeting or the last address it was given, whatever its address; its closes are told in a line of their own.
TEST_F(EngineTest, AConnectionGivenNoServerAddressIsClosedAtItsBound)
{
    gTvSettings.IdleFirstFrameSeconds = 10;
    gTvSettings.IdleFrameGapSeconds = 60;
    gTvSettings.IdleServerAddressSeconds = 60;
    std::vector<std::string> lines; // the [Idle] lines
    platform::SetConsoleSink([&lines](COLORREF, std::string_view text) {
        if (text.find("[Idle]") != std::string_view::npos)
            lines.emplace_back(text);
    });
    // A frame (a server list request, say) every 20 s: never silent.
    const std::vector<uint64_t> talking = {20000, 40000, 60000, 80000};
    const SweepCase cases[] = {
        {"no address, at the bound", "192.168.1.7", talking, -1, 60000, false},
        {"no address, past the bound", "192.168.1.7", talking, -1, 60001, true},
        {"no address, from the proxy address", "10.0.0.9", talking, -1, 60001, true},
        {"an address: the bound starts again", "192.168.1.7", talking, 30000, 90000, false},
        {"an address, then none past the bound", "192.168.1.7", talking, 30000, 90001, true},
    };
    for (const SweepCase& c : cases)
        ExpectSweep(c);
    EXPECT_TRUE(lines.empty()) << "not a minute after the first close";
    engine_.InitConnectionTable();
    platform::SetTickCountForTest(100000 + 60001 + 60000);
    engine_.CloseIdleConnections();
    platform::SetConsoleSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Idle] connections without a server address closed in the last minute: 3"),
              std::string::npos)
        << lines[0];

    // 0 switches the bound off.
    gTvSettings.IdleServerAddressSeconds = 0;
    ExpectSweep({"no address, without the bound", "192.168.1.7", talking, -1, 90000, false});
}

// Answers given to a connection in the same moment as its sweep close (one being written, one queued behind it) go
// out whole, then the stream ends; a frame the peer sends meanwhile is not served. The slot is freed when the peer
// has closed too, or when the close's wait runs out.
TEST_F(EngineTest, TheSweepsCloseWaitsForTheAnswersGivenInItsMoment)
{
    gTvSettings.IdleFirstFrameSeconds = 10;
    gTvSettings.IdleFrameGapSeconds = 0;
    gTvSettings.IdleServerAddressSeconds = 0;
    ASSERT_TRUE(engine_.Start(0));
    ASSERT_TRUE(engine_.WaitListening()) << engine_.ListenError();
    const std::vector<uint8_t> first(3000, 0xA1), second(5000, 0xB2);
    std::vector<uint8_t> whole = first;
    whole.insert(whole.end(), second.begin(), second.end());
    for (const bool peerCloses : {true, false})
    {
        SCOPED_TRACE(peerCloses ? "the peer closes at the end of the stream" : "the peer stays");
        platform::SetTickCountForTest(100000);
        const int fd = ConnectTo(engine_.ListeningPort());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WaitFor([this] { return engine_.ConnectionCount() == 1; }, std::chrono::seconds(5)));
        {
            CsLock lock(engine_.Lock());
            int slot = 0;
            while (!engine_.Connection(slot).inUse)
                ++slot;
            ASSERT_EQ(engine_.DataSend(slot, first.data(), static_cast<int>(first.size())), 1);
            ASSERT_EQ(engine_.DataSend(slot, second.data(), static_cast<int>(second.size())), 1);
            platform::SetTickCountForTest(100000 + 10001);
            engine_.CloseIdleConnections();
            ASSERT_TRUE(engine_.Connection(slot).closing);
        }
        const uint8_t frame[] = {0xC1, 0x04, 0x7E, 0x00};
        ASSERT_EQ(::send(fd, frame, sizeof frame, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof frame));
        bool ended = false;
        const std::vector<uint8_t> got = ReadToEnd(fd, ended, 5000);
        EXPECT_EQ(got.size(), whole.size());
        EXPECT_TRUE(got == whole);
        EXPECT_TRUE(ended) << "the stream ends after the answers";
        if (peerCloses)
            ::close(fd);
        const auto within = std::chrono::milliseconds(peerCloses ? TV_CLOSE_DRAIN_MS / 2 : TV_CLOSE_DRAIN_MS + 2000);
        EXPECT_TRUE(WaitFor([this] { return engine_.ConnectionCount() == 0; }, within));
        if (!peerCloses)
            ::close(fd);
    }
    CsLock lock(engine_.Lock());
    EXPECT_TRUE(dispatched_.empty());
}

TEST_F(EngineTest, SendsToBadSlotsAreRefused)
{
    const uint8_t frame[] = {0xC1, 0x04, 0x00, 0x01};
    EXPECT_EQ(engine_.DataSend(-1, frame, 4), 1);
    EXPECT_EQ(engine_.DataSend(TV_MAX_CONNECTIONS, frame, 4), 0);
    EXPECT_EQ(engine_.DataSend(7, frame, 4), 0); // not in use
}
}
