#pragma once
// A game client for the engine tests, written from the frame rules rather than from the engine: it
// scrambles every frame it sends with the XOR step and enciphers C3/C4 bodies, and reads what comes back.
#include "world/base/packet_cipher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace testclient
{
using Bytes = std::vector<uint8_t>;

// The clients' XOR step over a whole frame whose head code sits at h: upward, each byte chained to the
// byte before it as already sent.
inline void XorEncode(Bytes& frame, size_t h)
{
    for (size_t i = h + 1; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(frame[i] ^ frame[i - 1] ^ FrameXorTable[i % 32]);
}

// A C1 frame (size counted in) of head, then body; XOR applied.
inline Bytes C1(uint8_t head, const Bytes& body = {})
{
    Bytes f{0xC1, static_cast<uint8_t>(3 + body.size()), head};
    f.insert(f.end(), body.begin(), body.end());
    XorEncode(f, 2);
    return f;
}

inline Bytes C2(uint8_t head, const Bytes& body = {})
{
    const size_t size = 4 + body.size();
    Bytes f{0xC2, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size & 0xFF), head};
    f.insert(f.end(), body.begin(), body.end());
    XorEncode(f, 3);
    return f;
}

// C3/C4 of the plain message head + body: scrambled as the C1/C2 frame it re-heads to, then the
// message part enciphered.
inline Bytes Enciphered(bool wide, uint8_t head, const Bytes& body = {})
{
    const size_t h = wide ? 3 : 2;
    Bytes plainFrame = wide ? C2(head, body) : C1(head, body);
    static CPacketEncrypt cipher;
    Bytes out(h + CPacketEncrypt::kAreaSize + 1);
    const int n = cipher.Encrypt(out.data() + h, plainFrame.data() + h, static_cast<int>(plainFrame.size() - h));
    out.resize(h + static_cast<size_t>(n));
    out[0] = wide ? 0xC4 : 0xC3;
    if (wide)
    {
        out[1] = static_cast<uint8_t>(out.size() >> 8);
        out[2] = static_cast<uint8_t>(out.size() & 0xFF);
    }
    else
    {
        out[1] = static_cast<uint8_t>(out.size());
    }
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Client
{
public:
    Client() = default;
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // receiveBuffer > 0: the socket's receive buffer, set before connecting (a client that reads slowly).
    bool Connect(uint16_t port, int receiveBuffer = 0)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool Send(const Bytes& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Exactly n bytes, or nullopt on a close or when the time runs out.
    std::optional<Bytes> Read(size_t n, int timeoutMs = 5000)
    {
        Bytes out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < n)
        {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                return std::nullopt;
            uint8_t buffer[4096];
            const ssize_t r = ::recv(fd_, buffer, std::min(sizeof buffer, n - out.size()), 0);
            if (r <= 0)
                return std::nullopt;
            out.insert(out.end(), buffer, buffer + r);
        }
        return out;
    }
    // Every byte until the server closes the connection (the client then closes its end), or nullopt when the
    // time runs out first.
    std::optional<Bytes> ReadUntilClosed(int timeoutMs = 5000)
    {
        Bytes out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true)
        {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                return std::nullopt;
            uint8_t buffer[4096];
            const ssize_t r = ::recv(fd_, buffer, sizeof buffer, 0);
            if (r == 0 || (r < 0 && errno == ECONNRESET))
            {
                Close();
                return out;
            }
            if (r < 0)
                return std::nullopt;
            out.insert(out.end(), buffer, buffer + r);
        }
    }
    // True when the server closes the connection within the time (bytes before the close are skipped); the
    // client then closes its end, as a game client does.
    bool WaitClosed(int timeoutMs = 5000) { return ReadUntilClosed(timeoutMs).has_value(); }

private:
    int fd_ = -1;
};
} // namespace testclient
