#include "world/frame/ws_pellam_cli.h"

#include "common/log.h"
#include "platform/main_loop.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace
{
constexpr const char* kSource = "wsPellamCli";
// This port always takes the name lookup, even for a dotted address.
constexpr uint16_t kLookupPort = 52854;

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}
} // namespace

wsPellamCli::wsPellamCli() : sendQueue_(kBufferSize), recvBuffer_(kBufferSize) {}

wsPellamCli::~wsPellamCli()
{
    alive_.reset();
}

void wsPellamCli::SetProtocolCore(Dispatcher dispatcher)
{
    CsLock lock(linkLock_);
    dispatcher_ = std::move(dispatcher);
}

int wsPellamCli::QueuedBytes() const
{
    CsLock lock(linkLock_);
    return sendLength_;
}

int wsPellamCli::HeldBytes() const
{
    CsLock lock(linkLock_);
    return recvHeld_;
}

bool wsPellamCli::Connect(const char* host, uint16_t port, uint32_t messageId)
{
    CsLock lock(linkLock_);
    if (window_ == nullptr || !tcp_)
    {
        gLog.LogAdd("Connect Error %s %d", kSource, __LINE__);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const bool dotted = port != kLookupPort && host != nullptr && inet_pton(AF_INET, host, &address.sin_addr) == 1;
    if (!dotted)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (host == nullptr || getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        {
            gLog.LogAdd("server name not found [%s]", host != nullptr ? host : "");
            return false;
        }
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address_v4(ntohl(address.sin_addr.s_addr)), port);
    boost::system::error_code ec;
    tcp_->connect(endpoint, ec);
    if (ec)
    {
        CloseLocked(true);
        return false;
    }
    tcp_->non_blocking(true, ec);
    if (ec)
    {
        CloseLocked(false);
        gLog.LogAdd("Client WSAAsyncSelect error %d", ec.value());
        return false;
    }
    messageId_ = messageId;
    sendLength_ = 0;
    recvHeld_ = 0;
    connected_ = 1;
    ArmRead();
    return true;
}

void wsPellamCli::PostNotice(intptr_t event)
{
    if (window_ != nullptr)
        window_->PostMessage(messageId_, static_cast<uintptr_t>(socket_.load()), event);
}

void wsPellamCli::ArmRead()
{
    if (!tcp_ || readArmedFor_ == generation_)
        return;
    readArmedFor_ = generation_;
    const uint64_t generation = generation_;
    std::weak_ptr<int> alive = alive_;
    tcp_->async_wait(boost::asio::socket_base::wait_read, [this, alive, generation](const boost::system::error_code& ec) {
        if (alive.expired())
            return;
        CsLock lock(linkLock_);
        if (generation != generation_ || !tcp_)
            return;
        readArmedFor_ = UINT64_MAX;
        if (ec == boost::asio::error::operation_aborted)
            return;
        uint8_t probe = 0;
        const ssize_t n = ec ? -1 : ::recv(socket_.load(), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0)
            PostNotice(FD_READ); // re-armed by RecvData, as a read re-enables the notice
        else if (n < 0 && !ec && WouldBlock(errno))
            ArmRead();
        else
            PostNotice(FD_CLOSE);
    });
}

void wsPellamCli::ArmWrite()
{
    if (!tcp_ || writeArmedFor_ == generation_)
        return;
    writeArmedFor_ = generation_;
    const uint64_t generation = generation_;
    std::weak_ptr<int> alive = alive_;
    tcp_->async_wait(boost::asio::socket_base::wait_write, [this, alive, generation](const boost::system::error_code& ec) {
        if (alive.expired())
            return;
        CsLock lock(linkLock_);
        if (generation != generation_)
            return;
        writeArmedFor_ = UINT64_MAX;
        if (!ec)
            PostNotice(FD_WRITE);
    });
}

bool wsPellamCli::QueueRest(const uint8_t* rest, int left, int sent)
{
    if (sendLength_ + left > kBufferSize)
    {
        gLog.LogAddColor(LOG_RED, "error-L3 : buffer error closed %d, %d", left, sendLength_);
        CloseLocked(true);
        return false;
    }
    std::memcpy(sendQueue_.data() + sendLength_, rest, static_cast<size_t>(left));
    sendLength_ += left;
    gLog.LogAdd("error-L3 : Copy1 : nLeft:%d len:%d nDx:%d", left, sendLength_, sent);
    ArmWrite();
    return true;
}

bool wsPellamCli::SendPacket(const void* data, int length)
{
    CsLock lock(linkLock_);
    const uint8_t* frame = static_cast<const uint8_t*>(data);
    if (length <= 0 || frame == nullptr || !tcp_)
        return false;
    if (sendLength_ > 0)
    {
        if (sendLength_ + length >= kBufferSize)
        {
            CloseLocked(false);
            return false;
        }
        std::memcpy(sendQueue_.data() + sendLength_, frame, static_cast<size_t>(length));
        sendLength_ += length;
        ArmWrite();
        return true;
    }
    int sent = 0;
    while (sent < length)
    {
        const ssize_t n =
            ::send(socket_.load(), frame + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0)
        {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (WouldBlock(error))
                return QueueRest(frame + sent, length - sent, sent);
            gLog.LogAdd("error-L3 : %d (%s %d)", error, kSource, __LINE__);
            CloseLocked(true);
            return false;
        }
        if (n == 0)
        {
            // Nothing left the socket: keep the rest for the next write notice instead of dropping it.
            gLog.LogAdd("error-L3 : send()  result is zero");
            return QueueRest(frame + sent, length - sent, sent);
        }
        sent += static_cast<int>(n);
    }
    return true;
}

bool wsPellamCli::FlushSendQueue()
{
    CsLock lock(linkLock_);
    if (sendLength_ <= 0)
        return true;
    if (!tcp_)
        return false;
    while (sendLength_ > 0)
    {
        const ssize_t n =
            ::send(socket_.load(), sendQueue_.data(), static_cast<size_t>(sendLength_), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0)
        {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (WouldBlock(error))
            {
                gLog.LogAdd("FD_WRITE send() WSAEWOULDBLOCK : %d", error);
                ArmWrite();
                return true;
            }
            gLog.LogAdd("FD_WRITE send() 에러 %d %d", error, sendLength_);
            CloseLocked(false);
            return false;
        }
        if (n == 0)
        {
            gLog.LogAdd("send() result is zero %d", errno);
            ArmWrite();
            return true;
        }
        const int done = static_cast<int>(n);
        gLog.LogAdd("error-L3 : nDx %d m_SendBufLen %d", done, sendLength_);
        std::memmove(sendQueue_.data(), sendQueue_.data() + done, static_cast<size_t>(sendLength_ - done));
        sendLength_ -= done;
        gLog.LogAdd("error-L3 : nDx %d m_SendBufLen %d", done, sendLength_);
    }
    return true;
}

int wsPellamCli::RecvData()
{
    CsLock lock(linkLock_);
    if (!tcp_)
        return 1;
    const int room = kBufferSize - recvHeld_;
    const ssize_t n = ::recv(socket_.load(), recvBuffer_.data() + recvHeld_, static_cast<size_t>(room), MSG_DONTWAIT);
    if (n == 0)
    {
        gLog.LogAdd("error-L3 : closed %d - buff:%d(%d) ", errno, recvHeld_, room);
        return 1;
    }
    if (n < 0)
    {
        if (WouldBlock(errno))
            ArmRead();
        else
            gLog.LogAdd("error-L3 : recv error %d", errno);
        return 1;
    }
    ArmRead();
    recvHeld_ += static_cast<int>(n);
    if (recvHeld_ < 3)
        return 3;

    int offset = 0;
    while (true)
    {
        const int left = recvHeld_ - offset;
        if (left <= 0)
        {
            recvHeld_ = 0;
            return 0;
        }
        const uint8_t* p = recvBuffer_.data() + offset;
        uint8_t headCode = 0;
        int size = 0;
        bool incomplete = left < 3;
        if (!incomplete)
        {
            if (p[0] == 0xC1)
            {
                headCode = p[2];
                size = p[1];
            }
            else if (p[0] == 0xC2)
            {
                headCode = p[3];
                size = (p[1] << 8) | p[2];
            }
            else
            {
                gLog.LogAdd("error-L2 : header error (%s %d)lOfs:%d, size:%d", kSource, __LINE__, offset, recvHeld_);
                recvHeld_ = 0;
                return 0;
            }
            if (size == 0)
            {
                // A zero size would hold the buffer forever: drop it and let the retry timer reconnect.
                gLog.LogAdd("error-L2 : size %d", size);
                recvHeld_ = 0;
                CloseLocked(true);
                return 0;
            }
            incomplete = size > left;
        }
        if (incomplete)
        {
            if (offset > 0)
            {
                std::memmove(recvBuffer_.data(), p, static_cast<size_t>(left));
                recvHeld_ = left;
            }
            return 0;
        }
        if (dispatcher_)
            dispatcher_(headCode, p, size);
        if (!tcp_)
            return 0; // the dispatcher closed the link
        offset += size;
    }
}
