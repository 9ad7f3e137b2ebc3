#include "world/base/ws_pellam_cli.h"

#include "common/log.h"
#include "platform/main_loop.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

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

wsPellamCli::wsPellamCli(LinkRequestHooks hooks)
    : sendQueue_(kBufferSize), recvBuffer_(kBufferSize), requestHooks_(std::move(hooks))
{
}

wsPellamCli::~wsPellamCli()
{
    alive_.reset();
}

void wsPellamCli::SetProtocolCore(Dispatcher dispatcher)
{
    CsLock lock(linkLock_);
    dispatcher_ = std::move(dispatcher);
}

void wsPellamCli::SetConnectTimeoutMs(int ms)
{
    CsLock lock(linkLock_);
    connectTimeoutMs_ = ms;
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

bool wsPellamCli::ShutdownSend()
{
    CsLock lock(linkLock_);
    if (!tcp_ || connected_ == 0)
        return false;
    sendShut_ = true;
    return ::shutdown(socket_.load(), SHUT_WR) == 0;
}

bool wsPellamCli::Connect(const char* host, uint16_t port, uint32_t messageId)
{
    CsLock lock(linkLock_);
    if (window_ == nullptr || !tcp_)
    {
        gLog.LogAdd("Connect Error %s %d", kSource, __LINE__);
        return false;
    }
    messageId_ = messageId;
    sendLength_ = 0;
    recvHeld_ = 0;
    framesLeft_ = false;
    sendShut_ = false;
    connecting_ = 1;
    const uint64_t generation = generation_;
    std::weak_ptr<int> alive = alive_;
    // Neither the name lookup nor the connect waits on the window thread: both end in a connect notice,
    // at the latest when the time limit runs out, so an unreachable service costs no pass of the window.
    connectTimer_ = std::make_unique<boost::asio::steady_timer>(window_->IoContext());
    connectTimer_->expires_after(std::chrono::milliseconds(connectTimeoutMs_));
    connectTimer_->async_wait([this, alive, generation](const boost::system::error_code& ec) {
        if (ec || alive.expired())
            return;
        CsLock lock(linkLock_);
        if (generation == generation_ && connecting_ != 0)
            ConnectDone(ETIMEDOUT);
    });

    in_addr address{};
    if (port != kLookupPort && host != nullptr && inet_pton(AF_INET, host, &address) == 1)
    {
        StartConnect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address_v4(ntohl(address.s_addr)), port));
        return true;
    }
    const std::string name = host != nullptr ? host : "";
    resolver_ = std::make_unique<boost::asio::ip::tcp::resolver>(window_->IoContext());
    resolver_->async_resolve(
        boost::asio::ip::tcp::v4(), name, std::to_string(port),
        [this, alive, generation, name](const boost::system::error_code& ec,
                                        const boost::asio::ip::tcp::resolver::results_type& found) {
            if (alive.expired())
                return;
            CsLock lock(linkLock_);
            if (generation != generation_ || connecting_ == 0)
                return;
            if (ec || found.empty())
            {
                gLog.LogAdd("server name not found [%s]", name.c_str());
                ConnectDone(EHOSTUNREACH);
                return;
            }
            StartConnect(found.begin()->endpoint());
        });
    return true;
}

void wsPellamCli::StartConnect(const boost::asio::ip::tcp::endpoint& endpoint)
{
    const uint64_t generation = generation_;
    std::weak_ptr<int> alive = alive_;
    tcp_->async_connect(endpoint, [this, alive, generation](const boost::system::error_code& ec) {
        if (alive.expired())
            return;
        CsLock lock(linkLock_);
        if (generation != generation_ || connecting_ == 0)
            return;
        ConnectDone(ec ? ec.value() : 0);
    });
}

void wsPellamCli::ConnectDone(int error)
{
    connecting_ = 0;
    resolver_.reset();
    connectTimer_.reset();
    if (error == 0)
    {
        boost::system::error_code ec;
        tcp_->non_blocking(true, ec);
        if (ec)
        {
            gLog.LogAdd("Client WSAAsyncSelect error %d", ec.value());
            error = ec.value();
        }
    }
    if (error != 0)
    {
        CloseLocked(true);
        PostNotice(MakeNotice(FD_CONNECT, error));
        return;
    }
    connected_ = 1;
    ArmRead();
    PostNotice(MakeNotice(FD_CONNECT, 0));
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
    const uint8_t* frame = static_cast<const uint8_t*>(data);
    if (requestHooks_.sending && frame != nullptr && length > 0)
        requestHooks_.sending(frame, length);
    const bool sent = SendFrame(frame, length);
    if (!sent && requestHooks_.notSent && frame != nullptr && length > 0)
        requestHooks_.notSent(frame, length);
    return sent;
}

bool wsPellamCli::SendFrame(const void* data, int length)
{
    CsLock lock(linkLock_);
    const uint8_t* frame = static_cast<const uint8_t*>(data);
    // A link that is still connecting is not up: what is sent now would be lost as on a closed link. One whose
    // sending side is shut waits for the peer to close it.
    if (length <= 0 || frame == nullptr || !tcp_ || connected_ == 0 || sendShut_)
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
    // A notice that goes on with held frames hands them on before it reads more.
    if (!framesLeft_)
    {
        const int room = kBufferSize - recvHeld_;
        const ssize_t n =
            ::recv(socket_.load(), recvBuffer_.data() + recvHeld_, static_cast<size_t>(room), MSG_DONTWAIT);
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
    }
    else
        ArmRead(); // a notice for what comes meanwhile: this one reads nothing
    if (recvHeld_ < 3)
        return 3;
    return CutHeld(true);
}

void wsPellamCli::DispatchHeld()
{
    CsLock lock(linkLock_);
    if (tcp_ && framesLeft_)
        CutHeld(false);
}

// A burst of answers (a read takes up to kBufferSize bytes: a hundred character records and more) is handed on in
// slices when sliced, so that no read notice holds the world lock for long. Under the link's lock.
int wsPellamCli::CutHeld(bool sliced)
{
    framesLeft_ = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDispatchSliceMs);
    bool sliceOver = false;
    int handed = 0;
    const LinkFrameCut cut = CutLinkFrames(
        recvBuffer_.data(), recvHeld_, [&](uint8_t headCode, const uint8_t* frame, int size) {
            if (sliced && handed > 0 && std::chrono::steady_clock::now() >= until)
            {
                sliceOver = true;
                return false;
            }
            ++handed;
            if (dispatcher_)
                dispatcher_(headCode, frame, size);
            return tcp_ != nullptr; // the dispatcher may have closed the link
        });
    if (cut.status == LinkFrameCut::Stopped && sliceOver)
    {
        const int left = recvHeld_ - cut.used;
        std::memmove(recvBuffer_.data(), recvBuffer_.data() + cut.used, static_cast<size_t>(left));
        recvHeld_ = left;
        framesLeft_ = true;
        PostNotice(FD_READ);
        return 0;
    }
    switch (cut.status)
    {
    case LinkFrameCut::BadHead:
        // The stream is out of step (a size field that was not its frame's): every later frame on it would be cut
        // in the wrong place, so the link starts afresh and the retry timer connects it again.
        gLog.LogAdd("error-L2 : header error (%s %d)lOfs:%d, size:%d", kSource, __LINE__, cut.used, recvHeld_);
        gLog.LogAdd("error-L2 : link out of step with its service: closed, the retry connects it again");
        recvHeld_ = 0;
        CloseLocked(true);
        return 0;
    case LinkFrameCut::ZeroSize:
        // A zero size would hold the buffer forever: drop it and let the retry timer reconnect.
        gLog.LogAdd("error-L2 : size %d", 0);
        recvHeld_ = 0;
        CloseLocked(true);
        return 0;
    case LinkFrameCut::Stopped:
        return 0;
    case LinkFrameCut::Rest:
        break;
    }
    const int left = recvHeld_ - cut.used;
    if (left > 0 && cut.used > 0)
        std::memmove(recvBuffer_.data(), recvBuffer_.data() + cut.used, static_cast<size_t>(left));
    recvHeld_ = left;
    return 0;
}

LinkFrameCut CutLinkFrames(const uint8_t* data, int held, const LinkFrameTaker& take)
{
    LinkFrameCut cut;
    while (held - cut.used >= 3)
    {
        const uint8_t* p = data + cut.used;
        const int left = held - cut.used;
        int size = 0;
        int head = 0; // offset of the head code
        if (p[0] == 0xC1)
        {
            size = p[1];
            head = 2;
        }
        else if (p[0] == 0xC2)
        {
            size = (p[1] << 8) | p[2];
            head = 3;
        }
        else
        {
            cut.status = LinkFrameCut::BadHead;
            return cut;
        }
        if (size == 0)
        {
            cut.status = LinkFrameCut::ZeroSize;
            return cut;
        }
        // A frame too short for its own head code would hand on a byte of the next one.
        if (size <= head)
        {
            cut.status = LinkFrameCut::BadHead;
            return cut;
        }
        // The head code of a C2 frame is its fourth byte: not read before it is held.
        if (size > left)
            return cut;
        if (!take(p[head], p, size))
        {
            cut.status = LinkFrameCut::Stopped;
            return cut;
        }
        cut.used += size;
    }
    return cut;
}
