#include "storage/core/iocp_engine.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <sstream>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace
{
// A world server's side of a link: a plain blocking socket.
class Client
{
public:
    Client(uint16_t port, const char* localAddress = nullptr, int receiveBuffer = 0)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (localAddress)
        {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, localAddress, &local.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Client() { ::close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return connected_; }
    void Send(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // True when the server closed the connection within timeoutMs.
    bool ClosedByServer(int timeoutMs = 3000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end)
        {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
            {
                uint8_t b[4096];
                ssize_t n = ::recv(fd_, b, sizeof b, 0);
                if (n <= 0)
                    return true;
            }
        }
        return false;
    }
    // Reads exactly n bytes (or fewer when the link ends or the time runs out).
    std::vector<uint8_t> Read(size_t n, int timeoutMs = 3000)
    {
        std::vector<uint8_t> out;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < n && std::chrono::steady_clock::now() < end)
        {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            uint8_t b[4096];
            ssize_t got = ::recv(fd_, b, std::min(sizeof b, n - out.size()), 0);
            if (got <= 0)
                break;
            out.insert(out.end(), b, b + got);
        }
        return out;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

struct Received
{
    int slot;
    uint8_t head;
    std::vector<uint8_t> frame;
    std::thread::id thread;
};

std::vector<uint8_t> C1(uint8_t head, size_t size, uint8_t fill = 0xAB)
{
    std::vector<uint8_t> f(size, fill);
    f[0] = 0xC1;
    f[1] = static_cast<uint8_t>(size);
    f[2] = head;
    return f;
}

std::vector<uint8_t> C2(uint8_t head, size_t size, uint8_t fill = 0xCD)
{
    std::vector<uint8_t> f(size, fill);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(size >> 8);
    f[2] = static_cast<uint8_t>(size & 0xFF);
    f[3] = head;
    return f;
}

// An engine with the storage listener on a free port; every frame handed over is kept.
struct EngineFixture : ::testing::Test
{
    LogCapture log;
    KsIocpEngine engine;
    std::mutex m;
    std::condition_variable cv;
    std::vector<Received> received;
    std::function<void(int, uint8_t, const uint8_t*, int)> onFrame;

    void Start(int serviceType = ST_KESTRIN, int maxServer = 10, KsKeepAfterClose keep = nullptr)
    {
        ASSERT_TRUE(engine.AllocServerSlots(maxServer));
        engine.SetHandler(
            serviceType,
            [this](int slot, uint8_t head, const uint8_t* frame, int size) {
                if (onFrame)
                    onFrame(slot, head, frame, size);
                std::lock_guard lock(m);
                received.push_back({slot, head,
                                    frame ? std::vector<uint8_t>(frame, frame + size) : std::vector<uint8_t>{},
                                    std::this_thread::get_id()});
                cv.notify_all();
            },
            std::move(keep));
        ASSERT_EQ(engine.StartListener(0, serviceType), 1);
        ASSERT_TRUE(engine.WaitListening(serviceType));
        port = engine.ListenPort(serviceType);
    }
    bool WaitFrames(size_t n, int timeoutMs = 3000)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received.size() >= n; });
    }
    bool WaitConnected(int n, int timeoutMs = 3000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (engine.ConnectedCount() != n && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return engine.ConnectedCount() == n;
    }
    void TearDown() override
    {
        engine.StopServerEngine();
        engine.ShutdownQueues();
    }
    uint16_t port = 0;
};
}

TEST(KsQueueRouting, StorageHeadsGoToTheirFamilysQueue)
{
    struct Case
    {
        int type;
        uint8_t head;
        int queue;
    };
    const Case cases[] = {
        {ST_KESTRIN, 0x00, 0}, {ST_KESTRIN, 0x54, 0}, {ST_KESTRIN, 0x56, 0}, {ST_KESTRIN, 0x03, 1},
        {ST_KESTRIN, 0x12, 1}, {ST_KESTRIN, 0x52, 2}, {ST_KESTRIN, 0x53, 2}, {ST_KESTRIN, 0x55, 2},
        {ST_KESTRIN, 0x01, 3}, {ST_KESTRIN, 0x07, 3}, {ST_KESTRIN, 0x0A, 3}, {ST_KESTRIN, 0xFB, 3},
        {ST_KESTRIN, 0xF6, 4}, {ST_KESTRIN, 0xF7, 4}, {ST_PELLAM, 0x52, KS_QUEUE_PELLAM},
        {ST_EXKESTRIN, 0x01, KS_QUEUE_EXKESTRIN}, {0, 0x01, -1}, {4, 0x01, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsQueueForFrame(c.type, c.head), c.queue) << c.type << " " << int{c.head};
}

// A load or a list must not run before a save of what it reads that came before it: the heads that write a record
// and those that read it are handled by one queue thread, in their order of arrival.
TEST(KsQueueForFrame, TheWritesOfARecordAndItsReadsShareOneQueue)
{
    struct Family
    {
        const char* record;
        std::vector<uint8_t> heads;
    };
    const Family families[] = {
        {"a character: list, creation, deletion, load with its options, saves (alone, joint, for a move, of the "
         "inventory), the confirmation of an account's saves, expansions, block codes, the battlefield's copy",
         {0x01, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0C, 0x0D, 0x11, 0x60, 0xDA, 0xFA, 0xF3}},
        {"a warehouse: load, save, money, the change of warehouse", {0x08, 0x09, 0x12, 0xEA}},
        {"pet items", {0x56, 0x57}},
        {"quest kill counters", {0x13, 0x14}},
        {"episode quests", {0xF6, 0xF7}},
        {"pentagram jewels", {0xE0, 0xE1, 0xE2, 0xE3}},
        {"the event inventory", {0xE6, 0xE7}},
        {"the companion inventory", {0xF1, 0xF2}},
    };
    for (const Family& f : families)
        for (uint8_t head : f.heads)
            EXPECT_EQ(KsQueueForFrame(ST_KESTRIN, head), KsQueueForFrame(ST_KESTRIN, f.heads[0]))
                << f.record << ": head " << int{head};
}

TEST(KsListenerBind, AFailedBindIsTriedAgainWhileOnlyConnectionsHeldThePortOrItWasFreedJustNow)
{
    using H = PortHolder;
    const boost::system::error_code inUse = boost::asio::error::address_in_use;
    const boost::system::error_code denied = boost::asio::error::access_denied;
    struct Case
    {
        const char* what;
        boost::system::error_code error;
        H holder;
        int nobodyBefore;
        bool again;
    };
    const Case cases[] = {
        {"an outgoing connection holds it", inUse, H::Connections, 0, true},
        {"freed between the first bind and the look", inUse, H::Nobody, 0, true},
        {"a closing connection leaves the tables before it frees the port", inUse, H::Nobody, kBindNobodyLooks - 2,
         true},
        {"nobody on every look: a socket bound without listening", inUse, H::Nobody, kBindNobodyLooks - 1, false},
        {"another listener", inUse, H::Listener, 0, false},
        {"not a port in use", denied, H::Nobody, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsBindTriesAgain(c.error, c.holder, c.nobodyBefore), c.again) << c.what;
}

// A socket bound to the port that neither listens nor connects: the tables do not list it, so the bind is tried
// a few more times a moment apart and then given up, without the wait for connections.
TEST(KsListenerBind, APortHeldByASocketTheTablesDoNotListIsGivenUpWithoutTheWait)
{
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t length = sizeof a;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&a), &length);
    const uint16_t port = ntohs(a.sin_port);
    EXPECT_EQ(PortHolderOf(port), PortHolder::Nobody);

    LogCapture log;
    KsIocpEngine engine;
    std::atomic<bool> fatal{false};
    engine.SetFatalHandler([&] { fatal = true; });
    ASSERT_TRUE(engine.AllocServerSlots(1));
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(engine.StartListener(port, ST_KESTRIN), 1);
    EXPECT_FALSE(engine.WaitListening(ST_KESTRIN));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(kBindRetryMs));
    EXPECT_TRUE(fatal.load());
    EXPECT_TRUE(log.Has("bind error : eKestrin can't be launched twice"));
    EXPECT_FALSE(log.Has("is held by an outgoing connection"));
    engine.StopServerEngine();
    engine.ShutdownQueues();
    ::close(holder);
}

TEST_F(EngineFixture, CutsC1AndC2FramesAcrossReceives)
{
    Start();
    Client client(port);
    ASSERT_TRUE(client.Connected());
    std::vector<uint8_t> a = C1(0x52, 10, 1);
    std::vector<uint8_t> b = C2(0x52, 300, 2);
    std::vector<uint8_t> c = C1(0x52, 3, 3);
    std::vector<uint8_t> stream;
    for (const auto* f : {&a, &b, &c})
        stream.insert(stream.end(), f->begin(), f->end());
    // Split inside the second frame's head, then a 2-byte tail that has to wait.
    client.Send(std::vector<uint8_t>(stream.begin(), stream.begin() + 12));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    client.Send(std::vector<uint8_t>(stream.begin() + 12, stream.end() - 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    client.Send(std::vector<uint8_t>(stream.end() - 2, stream.end()));
    ASSERT_TRUE(WaitFrames(3));
    std::lock_guard lock(m);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].frame, a);
    EXPECT_EQ(received[1].frame, b);
    EXPECT_EQ(received[2].frame, c);
    EXPECT_EQ(received[1].head, 0x52);
    EXPECT_EQ(received[0].slot, 0);
}

TEST_F(EngineFixture, ABadFrameHeadClosesTheConnection)
{
    Start();
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const Case cases[] = {
        {{0x00, 0x05, 0x01, 0x00, 0x00}, "error-L1 : size 0"},
        {{0xC1, 0x00, 0x01}, "error-L1 : size 0"},
        {{0xC1, 0x02, 0x01, 0x00}, "error-L1 : size 2"}, // a frame too short for its head code
        // Enciphered types are none of the service links'.
        {{0xC3, 0x05, 0x50, 0x00, 0x00}, "error-L1 : frame type 0xC3 from slot 0 (127.0.0.1) refused"},
        {{0xC4, 0x00, 0x06, 0x50, 0x00, 0x00}, "error-L1 : frame type 0xC4 from slot 0 (127.0.0.1) refused"},
    };
    for (const Case& c : cases)
    {
        Client client(port);
        ASSERT_TRUE(client.Connected());
        client.Send(c.bytes);
        EXPECT_TRUE(client.ClosedByServer()) << c.line;
        EXPECT_TRUE(log.WaitFor(c.line)) << c.line;
        EXPECT_TRUE(WaitConnected(0));
    }
    EXPECT_TRUE(received.empty());
}

TEST_F(EngineFixture, OnlyListedAddressesMayConnect)
{
    engine.AllowedList().Set({"127.0.0.2"});
    Start();
    {
        Client stranger(port); // from 127.0.0.1
        ASSERT_TRUE(stranger.Connected());
        EXPECT_TRUE(stranger.ClosedByServer());
        EXPECT_TRUE(log.WaitFor("[Server Engine] Refused : IP : 127.0.0.1"));
        EXPECT_EQ(engine.ConnectedCount(), 0);
    }
    {
        Client listed(port, "127.0.0.2");
        ASSERT_TRUE(listed.Connected());
        EXPECT_TRUE(WaitConnected(1));
        EXPECT_TRUE(log.Has("[Server Engine] Connect : Index : 0 - IP : 127.0.0.2 - ServerType : 2"));
        listed.Send(C1(0x00, 4));
        EXPECT_TRUE(WaitFrames(1));
    }
    EXPECT_TRUE(WaitConnected(0));

    // An empty list admits the loopback addresses only.
    engine.AllowedList().Set({});
    EXPECT_TRUE(engine.AllowedList().IsAllowed("127.0.0.1"));
    EXPECT_TRUE(engine.AllowedList().IsAllowed("127.1.2.3"));
    EXPECT_FALSE(engine.AllowedList().IsAllowed("10.0.0.1"));
    EXPECT_FALSE(engine.AllowedList().IsAllowed("not an address"));
    Client local(port);
    EXPECT_TRUE(WaitConnected(1));
}

TEST_F(EngineFixture, AConnectionBeyondTheSlotTableIsClosedAtOnce)
{
    Start(ST_KESTRIN, 1); // 4 slots
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(std::make_unique<Client>(port));
    ASSERT_TRUE(WaitConnected(4));
    Client extra(port);
    EXPECT_TRUE(extra.ClosedByServer());
    EXPECT_TRUE(log.WaitFor("error-L2 : ServerIndex = -1"));
    // A freed slot is taken again, lowest first.
    clients[1].reset();
    ASSERT_TRUE(WaitConnected(3));
    Client again(port);
    ASSERT_TRUE(WaitConnected(4));
    EXPECT_TRUE(log.WaitFor("[Server Engine] Connect : Index : 1 "));
}

TEST_F(EngineFixture, EachQueueRunsOneFrameAtATimeInArrivalOrder)
{
    std::map<int, std::atomic<int>> inFlight;
    std::atomic<bool> overlapped{false};
    for (int q = 0; q < 5; ++q)
        inFlight[q] = 0;
    onFrame = [&](int, uint8_t head, const uint8_t*, int) {
        int q = KsQueueForFrame(ST_KESTRIN, head);
        if (inFlight[q].fetch_add(1) != 0)
            overlapped = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        inFlight[q].fetch_sub(1);
    };
    Start();
    Client a(port);
    Client b(port);
    // Heads 0x52 and 0x55 share queue 3, head 0x54 goes to queue 1; the fourth byte numbers the frames.
    std::vector<uint8_t> heads = {0x52, 0x55, 0x54, 0x52, 0x55, 0x54, 0x52, 0x52};
    for (size_t i = 0; i < heads.size(); ++i)
    {
        std::vector<uint8_t> f = C1(heads[i], 5);
        f[3] = static_cast<uint8_t>(i);
        (i % 2 ? b : a).Send(f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(WaitFrames(heads.size()));
    EXPECT_FALSE(overlapped.load());
    std::lock_guard lock(m);
    // Arrival order is defined per connection only: two sockets' frames may be read in either order.
    std::map<std::pair<int, int>, std::vector<int>> order;
    std::map<int, std::thread::id> threadOf;
    std::map<int, int> connectionOfSlot;
    for (const Received& r : received)
    {
        int q = KsQueueForFrame(ST_KESTRIN, r.head);
        const int connection = r.frame[3] % 2; // even frames came on a, odd ones on b
        connectionOfSlot[r.slot] = connection;
        order[{q, connection}].push_back(r.frame[3]);
        if (threadOf.count(q))
        {
            EXPECT_EQ(threadOf[q], r.thread) << "one thread per queue";
        }
        threadOf[q] = r.thread;
    }
    EXPECT_EQ(connectionOfSlot.size(), 2u);
    EXPECT_EQ((order[{2, 0}]), (std::vector<int>{0, 4, 6}));
    EXPECT_EQ((order[{2, 1}]), (std::vector<int>{1, 3, 7}));
    EXPECT_EQ((order[{0, 0}]), (std::vector<int>{2}));
    EXPECT_EQ((order[{0, 1}]), (std::vector<int>{5}));
    EXPECT_NE(threadOf[0], threadOf[2]);
}

TEST_F(EngineFixture, AnswersGoBackOnTheAskingConnection)
{
    onFrame = [this](int slot, uint8_t, const uint8_t* frame, int size) {
        std::vector<uint8_t> answer(frame, frame + size);
        answer.back() = 0x77;
        EXPECT_EQ(engine.DataSend(slot, answer.data(), size, "EchoTest"), 1);
    };
    Start();
    Client one(port);
    Client two(port);
    ASSERT_TRUE(WaitConnected(2));
    one.Send(C2(0x01, 600, 1));
    two.Send(C1(0x01, 20, 2));
    std::vector<uint8_t> first = one.Read(600);
    std::vector<uint8_t> second = two.Read(20);
    ASSERT_EQ(first.size(), 600u);
    ASSERT_EQ(second.size(), 20u);
    EXPECT_EQ(first[4], 1);
    EXPECT_EQ(first.back(), 0x77);
    EXPECT_EQ(second[3], 2);

    // Sends to a slot outside the table or a free slot fail.
    EXPECT_EQ(engine.DataSend(-1, first.data(), 3, "EchoTest"), 0);
    EXPECT_TRUE(log.Has("error-L2 : Index(-1) c2 2 58 (EchoTest) "));
    EXPECT_EQ(engine.DataSend(5, first.data(), 3, "EchoTest"), 0);
}

TEST_F(EngineFixture, ABurstOfAnswersToASlowReaderArrivesWholeAndInOrder)
{
    Start();
    Client slow(port, nullptr, 4096); // reads only after the burst
    ASSERT_TRUE(WaitConnected(1));
    // Sixty character-sized answers, several times what one flight holds, each marked with its number.
    constexpr int kAnswers = 60;
    constexpr size_t kSize = 8384;
    for (int i = 0; i < kAnswers; ++i)
    {
        std::vector<uint8_t> answer = C2(0x01, kSize, static_cast<uint8_t>(i));
        ASSERT_EQ(engine.DataSend(0, answer.data(), static_cast<int>(answer.size()), "BurstTest"), 1) << i;
    }
    const std::vector<uint8_t> got = slow.Read(kAnswers * kSize, 10000);
    ASSERT_EQ(got.size(), kAnswers * kSize);
    for (int i = 0; i < kAnswers; ++i)
    {
        EXPECT_EQ(got[i * kSize], 0xC2) << i;
        EXPECT_EQ(got[i * kSize + kSize - 1], static_cast<uint8_t>(i)) << i;
    }
    EXPECT_FALSE(log.Has("MAX BUFFER OVER"));
}

TEST_F(EngineFixture, AnswersPilingUpBehindAStalledSendCloseTheConnection)
{
    Start();
    Client slow(port, nullptr, 4096); // never reads
    ASSERT_TRUE(WaitConnected(1));
    std::vector<uint8_t> big = C2(0x01, 60000);
    for (int i = 0; i < 2000 && !log.Has("MAX BUFFER OVER"); ++i)
        engine.DataSend(0, big.data(), static_cast<int>(big.size()), "BurstTest");
    EXPECT_TRUE(log.Has("(0)error-L2 MAX BUFFER OVER"));
    EXPECT_TRUE(WaitConnected(0));
    EXPECT_EQ(engine.DataSend(0, big.data(), static_cast<int>(big.size()), "BurstTest"), 0);
}

TEST_F(EngineFixture, ClosingALoginConnectionDropsItsWorldServer)
{
    std::vector<std::pair<int, uint64_t>> released;
    bool connectedAtRelease = true;
    engine.SetLoginSlotReleasedHandler([&](int slot, uint64_t connection) {
        released.emplace_back(slot, connection);
        connectedAtRelease = engine.Slot(slot).number.load() != -1 || engine.Slot(slot).connected.load() != 0;
    });
    Start(ST_PELLAM);
    uint64_t connection = 0;
    {
        Client world(port);
        ASSERT_TRUE(WaitConnected(1));
        connection = engine.Slot(0).connection.load();
        engine.Slot(0).serverCode = 7; // as the registration would
    }
    ASSERT_TRUE(WaitConnected(0));
    ASSERT_TRUE(WaitFrames(1));
    std::lock_guard lock(m);
    // The login service hears of it as head 0xFF with the server code in place of the slot.
    EXPECT_EQ(received[0].head, 0xFF);
    EXPECT_EQ(received[0].slot, 7);
    EXPECT_TRUE(received[0].frame.empty());
    // The release names the connection, once it no longer counts as connected.
    EXPECT_EQ(released, (std::vector<std::pair<int, uint64_t>>{{0, connection}}));
    EXPECT_FALSE(connectedAtRelease);
    EXPECT_EQ(engine.Slot(0).number.load(), -1);
    EXPECT_EQ(engine.Slot(0).serverCode.load(), -1);
}

TEST_F(EngineFixture, CloseClientEndsTheConnectionAndFreesTheSlotLater)
{
    Start();
    Client world(port);
    ASSERT_TRUE(WaitConnected(1));
    engine.CloseClient(0);
    EXPECT_TRUE(world.ClosedByServer());
    EXPECT_TRUE(WaitConnected(0));
    engine.CloseClient(0);
    EXPECT_TRUE(log.Has("error-L1 : CloseClient connect error"));
    engine.CloseClient(99);
    EXPECT_TRUE(log.Has("error-L1 : CloseClient index error"));
}

TEST_F(EngineFixture, ASecondServerOnTheSamePortGivesUp)
{
    Start();
    KsIocpEngine second;
    std::atomic<bool> fatal{false};
    second.SetFatalHandler([&] { fatal = true; });
    ASSERT_TRUE(second.AllocServerSlots(1));
    ASSERT_EQ(second.StartListener(port, ST_KESTRIN), 1);
    EXPECT_FALSE(second.WaitListening(ST_KESTRIN));
    EXPECT_TRUE(fatal.load());
    // The port and its holder come first, then the warning.
    const std::vector<std::string> lines = log.Lines();
    const auto held = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find("[IOCP] Port " + std::to_string(port) + " of ST_KESTRIN is held by another program that listens "
                      "on it (") != std::string::npos;
    });
    const auto warning = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("bind error : eKestrin can't be launched twice") != std::string::npos;
    });
    EXPECT_NE(held, lines.end());
    EXPECT_NE(warning, lines.end());
    EXPECT_LT(held, warning);
    EXPECT_TRUE(log.Has("): Kestrin stops"));
    second.StopServerEngine();
    second.ShutdownQueues();
}

TEST_F(EngineFixture, FramesOfAClosedConnectionNeverReachTheNextConnectionOfItsSlot)
{
    // The first frame holds its queue; behind it wait requests of the same connection and one
    // save (head 0x07), which is kept.
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool gateOpen = false;
    std::atomic<bool> holding{false};
    onFrame = [&](int slot, uint8_t head, const uint8_t* frame, int size) {
        if (frame[3] == 0xA0)
        {
            holding = true;
            std::unique_lock lock(gateLock);
            gateChanged.wait(lock, [&] { return gateOpen; });
        }
        std::vector<uint8_t> answer(frame, frame + size);
        answer[4] = 0x77;
        engine.DataSend(slot, answer.data(), size, "EchoTest");
        if (head == 0x07)
            engine.CloseClient(slot); // an order of the closed connection closes nothing else
    };
    Start(ST_KESTRIN, 1, [](uint8_t head, const uint8_t*, int) { return head == 0x07; });
    {
        Client first(port);
        ASSERT_TRUE(WaitConnected(1));
        std::vector<uint8_t> held = C1(0x01, 20, 0xA0);
        first.Send(held);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!holding && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(holding.load());
        for (int i = 0; i < 50; ++i)
            first.Send(C1(0x01, 20, 0xA1));
        first.Send(C1(0x07, 20, 0xA2));
        auto queued = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine.Queue(KS_QUEUE_STORAGE_1 + 3).Count() < 51 && std::chrono::steady_clock::now() < queued)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(engine.Queue(KS_QUEUE_STORAGE_1 + 3).Count(), 51);
    }
    ASSERT_TRUE(WaitConnected(0));
    Client second(port); // takes slot 0 again
    ASSERT_TRUE(WaitConnected(1));
    std::vector<uint8_t> own = C1(0x01, 20, 0xB0);
    second.Send(own);
    {
        std::lock_guard lock(gateLock);
        gateOpen = true;
    }
    gateChanged.notify_all();

    // The second connection hears the answer to its own frame and nothing meant for the first.
    std::vector<uint8_t> heard = second.Read(20);
    ASSERT_EQ(heard.size(), 20u);
    EXPECT_EQ(heard[3], 0xB0);
    EXPECT_EQ(heard[4], 0x77);
    EXPECT_TRUE(second.Read(1, 300).empty());
    EXPECT_EQ(engine.ConnectedCount(), 1);

    ASSERT_TRUE(WaitFrames(3));
    std::lock_guard lock(m);
    std::vector<int> ran;
    for (const Received& r : received)
        ran.push_back(r.frame[3]);
    EXPECT_EQ(ran, (std::vector<int>{0xA0, 0xA2, 0xB0})) << "the first connection's requests were dropped";
    EXPECT_EQ(log.Count("[DelayHandler] The connection of Index : 0 has closed: its frames are dropped"), 1);
}

TEST_F(EngineFixture, TheListenersTakeTheSystemsLongestBacklog)
{
    Start();
    std::string out;
    ASSERT_EQ(RunShell("ss -ltnH 'sport = :" + std::to_string(port) + "'", &out), 0) << out;
    std::istringstream row(out);
    std::string state, recvQ, sendQ;
    row >> state >> recvQ >> sendQ;
    std::ifstream sysctl("/proc/sys/net/core/somaxconn");
    int systemMax = SOMAXCONN;
    sysctl >> systemMax;
    EXPECT_EQ(std::stoi(sendQ), std::min(SOMAXCONN, systemMax)) << out;
    EXPECT_GT(std::stoi(sendQ), 5);
}

TEST_F(EngineFixture, AtShutdownAFrameInItsHandlerStillAnswersOnAnOpenConnection)
{
    std::atomic<bool> entered{false};
    std::atomic<int> sent{-1};
    onFrame = [&](int slot, uint8_t, const uint8_t* frame, int size) {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<uint8_t> answer(frame, frame + size);
        sent = engine.DataSend(slot, answer.data(), size, "ShutdownTest");
    };
    Start();
    Client world(port);
    ASSERT_TRUE(WaitConnected(1));
    world.Send(C1(0x01, 20, 0x42));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!entered && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(entered.load());
    engine.Shutdown();
    // The queue thread ended after its frame, before the engine let go of the connection.
    EXPECT_EQ(sent.load(), 1);
    std::vector<uint8_t> answer = world.Read(20);
    ASSERT_EQ(answer.size(), 20u);
    EXPECT_EQ(answer[3], 0x42);
    EXPECT_TRUE(world.ClosedByServer());
}

TEST_F(EngineFixture, TheFramesWaitingBehindTheOneAQueueRunsArePreparedBesideItForTheirOwnHandler)
{
    struct Seen : KsPrepared
    {
        uint8_t number = 0;
        std::thread::id thread;
    };
    std::atomic<int> prepared{0};
    engine.SetPrepareAhead(ST_KESTRIN, {[](uint8_t head) { return head == 0x52; },
                                        [&](uint8_t, const uint8_t* frame, int size) -> std::unique_ptr<KsPrepared> {
                                            auto seen = std::make_unique<Seen>();
                                            seen->number = size > 3 ? frame[3] : 0xFF;
                                            seen->thread = std::this_thread::get_id();
                                            ++prepared;
                                            return seen;
                                        }});
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::map<int, int> madeFor; // frame number: the number its prepared work was made from, -1 for none
    onFrame = [&](int, uint8_t, const uint8_t* frame, int) {
        std::unique_ptr<Seen> seen = KsIocpEngine::TakePreparedAs<Seen>();
        EXPECT_EQ(KsIocpEngine::TakePrepared(), nullptr) << "taken once";
        if (frame[3] == 0)
            gate.wait();
        if (seen)
        {
            EXPECT_NE(seen->thread, std::this_thread::get_id());
        }
        std::lock_guard lock(m);
        madeFor[frame[3]] = seen ? seen->number : -1;
    };
    Start();
    Client a(port);
    // Heads 0x52 and 0x55 share queue 3: frames 1 to 3 wait while frame 0 runs; only 0x52 is prepared. Frame 0
    // came to a queue thread waiting for work and ran at once.
    const std::pair<uint8_t, uint8_t> frames[] = {{0x52, 0}, {0x52, 1}, {0x55, 2}, {0x52, 3}};
    for (const auto& [head, number] : frames)
    {
        std::vector<uint8_t> f = C1(head, 5);
        f[3] = number;
        a.Send(f);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (prepared.load() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(prepared.load(), 2);
    release.set_value();
    ASSERT_TRUE(WaitFrames(4));
    std::lock_guard lock(m);
    EXPECT_EQ(madeFor, (std::map<int, int>{{0, -1}, {1, 1}, {2, -1}, {3, 3}}));
}

TEST_F(EngineFixture, WhatWaitsForEveryQueueRunsOnceTheOtherQueuesRanWhatCameBeforeIt)
{
    // A frame of queue 1 that takes a while, then one of queue 4 whose handler waits for every queue: its answer
    // comes only after the first has run, and for the asking connection only.
    std::atomic<bool> slowDone{false};
    std::atomic<bool> answeredAfter{false};
    onFrame = [&](int slot, uint8_t head, const uint8_t*, int) {
        if (head == 0x54)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            slowDone = true;
            return;
        }
        if (head != 0x0D)
            return;
        engine.AfterEveryStorageQueue(slot, [&, slot] {
            answeredAfter = slowDone.load();
            const std::vector<uint8_t> answer = C1(0x0D, 8, 0x0D);
            engine.DataSend(slot, answer.data(), static_cast<int>(answer.size()), "EveryQueueTest");
        });
    };
    Start();
    Client client(port);
    ASSERT_TRUE(WaitConnected(1));
    client.Send(C1(0x54, 6));
    client.Send(C1(0x0D, 20));
    const std::vector<uint8_t> answer = client.Read(8);
    ASSERT_EQ(answer, C1(0x0D, 8, 0x0D));
    EXPECT_TRUE(answeredAfter.load()) << "the answer overtook the frame of the other queue";

    // A connection that has gone by then gets nothing, and its slot's next connection neither.
    std::atomic<bool> ran{false};
    onFrame = [&](int slot, uint8_t head, const uint8_t*, int) {
        if (head == 0x54)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        else if (head == 0x0D)
            engine.AfterEveryStorageQueue(slot, [&] { ran = true; });
    };
    {
        Client gone(port);
        ASSERT_TRUE(WaitConnected(2));
        gone.Send(C1(0x54, 6));
        gone.Send(C1(0x0D, 20));
        ASSERT_TRUE(WaitFrames(3)); // its 0x0D ran; its 0x54 still runs
    }
    ASSERT_TRUE(WaitFrames(4));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(ran.load());
}

// A burst beyond what a queue holds: nothing is dropped. The frame the full queue cannot take and the bytes behind it
// wait on their connection, which is not read until the queue has room; the confirmation sent behind the burst is
// taken only after the whole burst, and answered once every frame of it ran, in its order.
TEST_F(EngineFixture, ABurstBeyondAFullQueueWaitsUnreadAndItsConfirmationIsAnsweredOnceEveryFrameRan)
{
    constexpr uint32_t kBurst = 60000;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<uint32_t> ran;
    std::atomic<size_t> ranWhenAnswered{0};
    onFrame = [&](int slot, uint8_t head, const uint8_t* frame, int) {
        if (head == 0x54)
        {
            if (ran.empty())
                released.wait();
            uint32_t n = 0;
            std::memcpy(&n, frame + 3, sizeof n);
            ran.push_back(n);
            return;
        }
        if (head == 0x0D)
            engine.AfterEveryStorageQueue(slot, [&, slot] {
                ranWhenAnswered = ran.size();
                const std::vector<uint8_t> answer = C1(0x0D, 20, 0x0D);
                engine.DataSend(slot, answer.data(), static_cast<int>(answer.size()), "BurstTest");
            });
    };
    Start();
    Client client(port);
    ASSERT_TRUE(WaitConnected(1));
    std::vector<uint8_t> burst;
    for (uint32_t n = 0; n < kBurst; ++n)
    {
        std::vector<uint8_t> f = C1(0x54, 8);
        std::memcpy(f.data() + 3, &n, sizeof n);
        burst.insert(burst.end(), f.begin(), f.end());
    }
    const std::vector<uint8_t> confirmation = C1(0x0D, 20);
    burst.insert(burst.end(), confirmation.begin(), confirmation.end());
    std::thread sender([&] { client.Send(burst); });
    struct Release
    {
        std::promise<void>& p;
        bool done = false;
        void Now()
        {
            if (!done)
                p.set_value();
            done = true;
        }
        ~Release() { Now(); }
    } releaseOnExit{release};

    EXPECT_TRUE(log.WaitFor("[KS Queue (1)] full: the frames of slot 0 (127.0.0.1) wait on its connection, unread"));
    EXPECT_EQ(engine.Queue(KS_QUEUE_STORAGE_1).Count(), KsRecvQueue::kMaxEntries);
    EXPECT_TRUE(client.Read(20, 300).empty()) << "answered before the burst ran";
    releaseOnExit.Now();
    EXPECT_EQ(client.Read(20, 60000), C1(0x0D, 20, 0x0D));
    sender.join();
    EXPECT_EQ(ranWhenAnswered.load(), kBurst) << "the confirmation overtook frames of the burst";
    ASSERT_EQ(ran.size(), kBurst);
    for (uint32_t n = 0; n < kBurst; ++n)
        ASSERT_EQ(ran[n], n) << "out of order";
    EXPECT_FALSE(log.Has("Frame refused"));
    EXPECT_EQ(engine.Queue(KS_QUEUE_STORAGE_1).RefusedCount(), 0u);
}
