#include "common/yx_udp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

YxUdp::YxUdp() = default;

YxUdp::~YxUdp()
{
    Close();
    CloseSocket();
}

void YxUdp::CloseSocket()
{
    int fd = socket_.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

bool YxUdp::CreateSocket()
{
    CloseSocket();
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    socket_.store(fd);
    return true;
}

bool YxUdp::SetTarget(const char* host, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (host == nullptr)
        return false;
    if (::inet_pton(AF_INET, host, &address.sin_addr) != 1)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
            return false;
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    std::lock_guard lock(targetLock_);
    port_ = port;
    target_ = address;
    hasTarget_ = true;
    return true;
}

bool YxUdp::SendData(const void* data, int length)
{
    int fd = socket_.load();
    if (fd < 0 || data == nullptr || length <= 0)
        return false;
    sockaddr_in to;
    {
        std::lock_guard lock(targetLock_);
        if (!hasTarget_)
            return false;
        to = target_;
    }
    ssize_t sent = ::sendto(fd, data, static_cast<size_t>(length), MSG_DONTWAIT | MSG_NOSIGNAL,
                            reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == length;
}

bool YxUdp::Bind(int port)
{
    int fd = socket_.load();
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    port_ = port;
    buffer_.assign(kBufferSize, 0);
    held_ = 0;
    heldSender_.clear();
    return true;
}

void YxUdp::SetCallback(FrameCallback callback)
{
    callback_ = std::move(callback);
}

bool YxUdp::StartThread()
{
    if (thread_.joinable() || socket_.load() < 0 || buffer_.empty())
        return false;
    stopEvent_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0)
        return false;
    stopping_ = false;
    try
    {
        thread_ = std::thread([this] { ReceiveLoop(); });
    }
    catch (const std::system_error&)
    {
        ::close(stopEvent_);
        stopEvent_ = -1;
        return false;
    }
    return true;
}

void YxUdp::StopThread()
{
    if (!thread_.joinable())
        return;
    stopping_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(stopEvent_, &one, sizeof one);
    thread_.join();
    ::close(stopEvent_);
    stopEvent_ = -1;
}

void YxUdp::Close()
{
    StopThread();
    buffer_.clear();
    buffer_.shrink_to_fit();
    held_ = 0;
    heldSender_.clear();
}

void YxUdp::ReceiveLoop()
{
    std::vector<uint8_t> datagram(kBufferSize);
    while (!stopping_)
    {
        int fd = socket_.load();
        pollfd fds[2] = {{stopEvent_, POLLIN, 0}, {fd, POLLIN, 0}};
        int ready = ::poll(fds, fd >= 0 ? 2 : 1, fd >= 0 ? -1 : 100);
        if (stopping_ || (fds[0].revents & POLLIN))
            return;
        if (ready < 0 && errno != EINTR)
        {
            // A failing socket must not make this thread spin.
            ::poll(fds, 1, 100);
            continue;
        }
        if (ready <= 0 || fd < 0 || !(fds[1].revents & (POLLIN | POLLERR)))
        {
            if (fds[1].revents & (POLLNVAL | POLLHUP))
                ::poll(fds, 1, 100);
            continue;
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t n = ::recvfrom(fd, datagram.data(), datagram.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0)
            continue; // an error or an empty datagram: receive again
        char sender[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
        ProcessDatagram(datagram.data(), static_cast<int>(n), sender);
    }
}

void YxUdp::DropHeld()
{
    held_ = 0;
    heldSender_.clear();
}

void YxUdp::ProcessDatagram(const uint8_t* data, int length, const std::string& sender)
{
    if (buffer_.empty() || data == nullptr || length <= 0)
        return;
    // A frame begun by one sender is never finished by another's bytes.
    if (held_ > 0 && sender != heldSender_)
        DropHeld();
    int room = kBufferSize - held_;
    int take = length < room ? length : room;
    std::memcpy(buffer_.data() + held_, data, static_cast<size_t>(take));
    held_ += take;
    lastLength_ = take;
    heldSender_ = sender;
    if (!callback_)
        return;

    int offset = 0;
    while (held_ > 0)
    {
        const uint8_t* frame = buffer_.data() + offset;
        int size = 0;
        uint8_t head = 0;
        bool complete = false;
        if (frame[0] == 0xC1)
        {
            if (held_ >= 3)
            {
                size = frame[1];
                head = frame[2];
                complete = true;
            }
        }
        else if (frame[0] == 0xC2)
        {
            if (held_ >= 4)
            {
                size = frame[1] * 256 + frame[2];
                head = frame[3];
                complete = true;
            }
        }
        else
        {
            DropHeld();
            return;
        }
        // A size shorter than its own head, or one the buffer can never hold (it would wait for ever
        // and block the intake), drops everything held like a size of 0.
        if (complete && (size < (frame[0] == 0xC1 ? 3 : 4) || size > kBufferSize))
        {
            DropHeld();
            return;
        }
        if (!complete || size > held_)
        {
            if (offset > 0)
                std::memmove(buffer_.data(), buffer_.data() + offset, static_cast<size_t>(held_));
            return;
        }
        callback_(head, frame, size, sender.c_str());
        held_ -= size;
        offset += size;
    }
    heldSender_.clear();
}
