// The gateway's two ports: a port held by someone else is a failed start with the system's reason,
// and the client port's accept queue holds a burst of clients while the engine is busy.
#include "gateway/client_engine.h"
#include "gateway/status_intake.h"
#include "support/bound_socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace
{
// Starts a connect without waiting for it; -1 when the socket cannot be made.
int StartConnect(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0)
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

// True when the connect completed (the three-way handshake with the listener's queue) within the time.
bool Connected(int fd, std::chrono::steady_clock::time_point until)
{
    pollfd p{fd, POLLOUT, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) != 1)
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}
}

TEST(GatewayListening, APortHeldElsewhereFailsTheStartWithTheReason)
{
    uint16_t tcpPort = 0, udpPort = 0;
    const int tcpHolder = BoundSocket(SOCK_STREAM, tcpPort);
    const int udpHolder = BoundSocket(SOCK_DGRAM, udpPort);
    ASSERT_GE(tcpHolder, 0);
    ASSERT_GE(udpHolder, 0);

    TvIocpEngine engine;
    engine.InitConnectionTable();
    ASSERT_TRUE(engine.Start(tcpPort));
    EXPECT_FALSE(engine.WaitListening());
    EXPECT_NE(engine.ListenError().find("in use"), std::string::npos) << engine.ListenError();
    EXPECT_EQ(engine.ListeningPort(), 0);
    engine.Stop();

    std::string reason;
    EXPECT_FALSE(TvStartStatusIntake(udpPort, &reason));
    EXPECT_NE(reason.find("in use"), std::string::npos) << reason;
    gTvUdp.Close();

    ::close(tcpHolder);
    ::close(udpHolder);
}

TEST(GatewayListening, TheAcceptQueueHoldsABurstWhileTheEngineIsBusy)
{
    TvIocpEngine engine;
    engine.InitConnectionTable();
    ASSERT_TRUE(engine.Start(0));
    ASSERT_TRUE(engine.WaitListening()) << engine.ListenError();
    const uint16_t port = engine.ListeningPort();
    ASSERT_NE(port, 0);

    // While the engine lock is held no connection is taken off the queue: the kernel's queue alone holds them.
    constexpr int kBurst = 40;
    std::vector<int> clients;
    {
        CsLock busy(engine.Lock());
        for (int i = 0; i < kBurst; ++i)
            clients.push_back(StartConnect(port));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int connected = 0;
        for (int fd : clients)
            connected += fd >= 0 && Connected(fd, until) ? 1 : 0;
        EXPECT_EQ(connected, kBurst);
    }
    for (int fd : clients)
        if (fd >= 0)
            ::close(fd);
    engine.Stop();
    EXPECT_EQ(engine.ListeningPort(), 0);
}
