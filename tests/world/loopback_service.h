#pragma once
// A service on a loopback port chosen at run time, as the peer of a link under test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace loopback
{
using Bytes = std::vector<uint8_t>;

// The waits below are for a state that must come: their limit only ends a test that would hang, long enough for a
// loaded machine (the suite runs many tests at once).
constexpr int kWaitLimitMs = 30000;

inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitLimitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// A TCP socket listening on a free loopback port with the backlog; the port is written to port.
inline int ListenOnLoopback(int backlog, uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, backlog);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

// One service: a listening socket and the connection it accepted last.
class FakeService
{
public:
    FakeService() { listen_ = ListenOnLoopback(4, port_); }
    ~FakeService()
    {
        Drop();
        ::close(listen_);
    }
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    uint16_t Port() const { return port_; }
    bool Accept()
    {
        Drop();
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, kWaitLimitMs) <= 0)
            return false;
        peer_ = ::accept(listen_, nullptr, nullptr);
        return peer_ >= 0;
    }
    // True when a connection waits to be accepted within the time.
    bool Pending(int ms)
    {
        pollfd p{listen_, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    bool Send(const Bytes& b)
    {
        return ::send(peer_, b.data(), b.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(b.size());
    }
    std::optional<Bytes> Read(size_t n, int timeoutMs = kWaitLimitMs)
    {
        Bytes out;
        while (out.size() < n)
        {
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                return std::nullopt;
            uint8_t buffer[65536];
            const ssize_t r = ::recv(peer_, buffer, std::min(sizeof buffer, n - out.size()), 0);
            if (r <= 0)
                return std::nullopt;
            out.insert(out.end(), buffer, buffer + r);
        }
        return out;
    }
    // One whole C1 or C2 frame.
    std::optional<Bytes> ReadFrame(int timeoutMs = kWaitLimitMs)
    {
        auto head = Read(3, timeoutMs);
        if (!head)
            return std::nullopt;
        const size_t size = (*head)[0] == 0xC1 ? (*head)[1] : (((*head)[1] << 8) | (*head)[2]);
        if (size < 3)
            return std::nullopt;
        auto rest = Read(size - 3, timeoutMs);
        if (!rest)
            return std::nullopt;
        head->insert(head->end(), rest->begin(), rest->end());
        return head;
    }
    // True when the other end closed.
    bool WaitClosed(int timeoutMs = kWaitLimitMs)
    {
        pollfd p{peer_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        uint8_t b;
        return ::recv(peer_, &b, 1, 0) == 0;
    }
    // True when nothing arrives for a while.
    bool Quiet(int ms = 200)
    {
        pollfd p{peer_, POLLIN, 0};
        return ::poll(&p, 1, ms) == 0;
    }
    void Drop()
    {
        if (peer_ >= 0)
            ::close(peer_);
        peer_ = -1;
    }

private:
    int listen_ = -1;
    int peer_ = -1;
    uint16_t port_ = 0;
};

// A service that takes no connection: its listen queue is full with one that nobody accepts, so the SYNs of
// every further connect go unanswered.
class BlackHole
{
public:
    BlackHole()
    {
        listen_ = ListenOnLoopback(0, port_);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port_);
        ::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~BlackHole()
    {
        ::close(filler_);
        ::close(listen_);
    }
    BlackHole(const BlackHole&) = delete;
    BlackHole& operator=(const BlackHole&) = delete;
    uint16_t Port() const { return port_; }

private:
    int listen_ = -1;
    int filler_ = -1;
    uint16_t port_ = 0;
};
} // namespace loopback
