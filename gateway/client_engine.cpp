#include "gateway/client_engine.h"

#include "common/log.h"
#include "common/port_holder.h"
#include "gateway/tavish_settings.h"
#include "platform/ticks.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

TvIocpEngine gTvIocpEngine;

void CloseClient(int slot)
{
    gTvIocpEngine.CloseClient(slot);
}

TvIocpEngine::TvIocpEngine() = default;

TvIocpEngine::~TvIocpEngine()
{
    Stop();
}

void TvIocpEngine::SetHandlers(Dispatcher dispatcher, Greeter greeter)
{
    dispatcher_ = std::move(dispatcher);
    greeter_ = std::move(greeter);
}

void TvIocpEngine::InitConnectionTable()
{
    CsLock lock(lock_);
    connections_.clear();
    connections_.resize(TV_MAX_CONNECTIONS);
    for (int i = 0; i < TV_MAX_CONNECTIONS; ++i)
    {
        // Uninitialised: the pages are only touched by the connections that use them.
        auto io = std::make_unique<TvIoContext>();
        io->slot = i;
        io->recv.main = std::make_unique_for_overwrite<uint8_t[]>(TV_IO_BUFFER_SIZE);
        io->send.main = std::make_unique_for_overwrite<uint8_t[]>(TV_IO_BUFFER_SIZE);
        io->send.queue = std::make_unique_for_overwrite<uint8_t[]>(TV_IO_BUFFER_SIZE);
        io->send.kind = 1;
        connections_[static_cast<size_t>(i)].io = std::move(io);
    }
    connectionCount_ = 0;
}

bool TvIocpEngine::IsExempt(const char* address) const
{
    return ::strcasecmp(address, gTvSettings.LauncherProxyWhiteListIP) == 0;
}

int TvIocpEngine::AddConnection(std::unique_ptr<tcp::socket> socket, const char* address)
{
    CsLock lock(lock_);
    if (connections_.empty())
        return -1;
    int sameAddress = 0;
    for (const TvConnection& c : connections_)
    {
        if (c.inUse && std::strcmp(c.address, address) == 0)
            ++sameAddress;
    }
    // The limit is the number of connections an address may hold.
    if (sameAddress >= gTvSettings.MaxConnectionsPerIP && !IsExempt(address))
    {
        gLog.LogAddColor(LOG_RED, "IP: [%s] Reached Maximum Allowed Connections", address);
        return -1;
    }
    int slot = connectionCount_.load();
    for (int tries = 0; tries < TV_MAX_CONNECTIONS; ++tries, ++slot)
    {
        if (slot >= TV_MAX_CONNECTIONS)
            slot = 0;
        TvConnection& c = connections_[static_cast<size_t>(slot)];
        if (c.inUse)
            continue;
        c.inUse = 1;
        std::memset(c.address, 0, sizeof c.address);
        std::strncpy(c.address, address, sizeof c.address - 1);
        c.socket = std::move(socket);
        c.frameCount = 0;
        c.resetTime = GetTickCount64();
        c.lastFrameTime = c.resetTime;
        c.framed = false;
        c.addressTime = c.resetTime;
        c.closing = false;
        c.drainTimer.reset();
        ++c.generation;
        TvIoContext& io = *c.io;
        io.recv.queued = io.recv.total = io.recv.done = io.recv.busy = 0;
        io.recv.kind = 0;
        io.send.queued = io.send.total = io.send.done = io.send.busy = 0;
        io.send.kind = 1;
        ++connectionCount_;
        gLog.LogAdd("Connection Accept: %s", c.address);
        return slot;
    }
    return -1;
}

int TvIocpEngine::ReleaseConnection(int slot)
{
    CsLock lock(lock_);
    if (slot < 0 || slot >= static_cast<int>(connections_.size()))
        return -1;
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    if (!c.inUse)
        return -1;
    --connectionCount_;
    c.inUse = 0;
    ++c.generation;
    gLog.LogAdd("Disconnected: %s (%d)", c.address, slot);
    return 1;
}

void TvIocpEngine::CloseSocket(TvConnection& c)
{
    if (!c.socket)
        return;
    boost::system::error_code ec;
    c.socket->shutdown(tcp::socket::shutdown_both, ec);
    c.socket->close(ec);
    // Pending operations complete as cancelled; the closed object may go now.
    c.socket.reset();
    c.drainTimer.reset();
}

// A closing connection whose queue has gone out shuts its sending side: the peer reads the last answer, then sees
// the end of the stream.
void TvIocpEngine::ShutSendWhenDrained(TvConnection& c)
{
    const TvIoPart& send = c.io->send;
    if (!c.closing || !c.socket || send.busy || send.queued > 0)
        return;
    boost::system::error_code ec;
    c.socket->shutdown(tcp::socket::shutdown_send, ec);
}

void TvIocpEngine::CloseClient(int slot)
{
    CsLock lock(lock_);
    if (slot < 0 || slot >= static_cast<int>(connections_.size()))
    {
        gLog.LogAddColor(LOG_RED, "error-L1 : CloseClient index error");
        return;
    }
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    if (!c.inUse)
    {
        gLog.LogAddColor(LOG_RED, "error-L1 : CloseClient connect error");
        return;
    }
    // Closing the socket at once would cut off what is still queued for it, the last answer above all. The socket
    // closes when the peer has closed too, or when the wait runs out.
    if (!c.socket || c.closing)
        return;
    c.closing = true;
    const uint32_t generation = c.generation;
    c.drainTimer = std::make_unique<asio::steady_timer>(c.socket->get_executor());
    c.drainTimer->expires_after(std::chrono::milliseconds(TV_CLOSE_DRAIN_MS));
    c.drainTimer->async_wait([this, slot, generation](const boost::system::error_code& ec) {
        if (ec)
            return; // the connection went before the wait ran out
        CsLock lock(lock_);
        TvConnection& late = connections_[static_cast<size_t>(slot)];
        if (late.inUse && late.generation == generation)
            CloseSocket(late);
    });
    ShutSendWhenDrained(c);
}

void TvIocpEngine::CloseAndRelease(int slot)
{
    CsLock lock(lock_);
    if (slot < 0 || slot >= static_cast<int>(connections_.size()))
        return;
    CloseSocket(connections_[static_cast<size_t>(slot)]);
    ReleaseConnection(slot);
}

void TvIocpEngine::CloseIdleConnections()
{
    CsLock lock(lock_);
    const uint64_t now = GetTickCount64();
    const IdleBounds bounds = IdleBoundsOfSeconds(gTvSettings.IdleFirstFrameSeconds, gTvSettings.IdleFrameGapSeconds);
    const uint64_t addressBound = IdleBoundOfSeconds(gTvSettings.IdleServerAddressSeconds);
    // Every address, the launcher's too: a silent connection serves nobody, nor one that only asks for the list.
    for (size_t slot = 0; slot < connections_.size(); ++slot)
    {
        TvConnection& c = connections_[slot];
        if (!c.inUse || !c.socket || c.closing)
            continue;
        IdleCloseTally* tally = nullptr;
        if (IdleTooLong(bounds, c.framed, now - c.lastFrameTime))
            tally = &idleCloses_;
        else if (IdlePastBound(addressBound, now - c.addressTime))
            tally = &addresslessCloses_;
        else
            continue;
        CloseClient(static_cast<int>(slot));
        tally->Count(now);
    }
    idleCloses_.Tell(now);
    addresslessCloses_.Tell(now);
}

void TvIocpEngine::ServerAddressGiven(int slot)
{
    CsLock lock(lock_);
    if (slot >= 0 && slot < static_cast<int>(connections_.size()) && connections_[static_cast<size_t>(slot)].inUse)
        connections_[static_cast<size_t>(slot)].addressTime = GetTickCount64();
}

void TvIocpEngine::ResetPacketCounts()
{
    CsLock lock(lock_);
    uint64_t now = GetTickCount64();
    for (TvConnection& c : connections_)
    {
        if (c.inUse && now - c.resetTime >= 1000)
        {
            c.frameCount = 0;
            c.resetTime = now;
        }
    }
}

bool TvIocpEngine::ParseFrames(int slot)
{
    CsLock lock(lock_);
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    TvIoPart& recv = c.io->recv;
    uint8_t* buffer = recv.main.get();
    int offset = 0;
    // A closing connection serves no more frames, nor the rest once a handler closed it.
    while (!c.closing && recv.done >= 3)
    {
        const uint8_t* frame = buffer + offset;
        int size;
        int headLength;
        uint8_t head;
        if (frame[0] == 0xC1 || frame[0] == 0xC3)
        {
            size = frame[1];
            head = frame[2];
            headLength = 3;
        }
        else if (frame[0] == 0xC2 || frame[0] == 0xC4)
        {
            if (recv.done < 4)
                break;
            size = frame[1] * 256 + frame[2];
            head = frame[3];
            headLength = 4;
        }
        else
        {
            gLog.LogAddColor(LOG_RED, "error-L1: Header error (%s %d)lOfs:%d, size:%d", "IOCP", 452, offset, recv.done);
            recv.done = 0;
            return false;
        }
        // A size shorter than the head itself would hand on bytes outside the frame.
        if (size < headLength)
        {
            gLog.LogAddColor(LOG_RED, "error-L1: size %d", size);
            return false;
        }
        if (size > recv.done)
            break;
        // A second counts from the last reset, checked here too: the sweep timer alone could
        // stretch a window to two seconds.
        uint64_t now = GetTickCount64();
        if (now - c.resetTime >= 1000)
        {
            c.frameCount = 0;
            c.resetTime = now;
        }
        ++c.frameCount;
        // The limit is the number of frames a second that pass.
        if (c.frameCount > gTvSettings.MaxPacketsPerSecond && !IsExempt(c.address))
        {
            gLog.LogAddColor(LOG_RED, "[ANTI-FLOOD] Packets per second: %d, limit: %d, IP: [%s] - disconnect",
                             c.frameCount, gTvSettings.MaxPacketsPerSecond, c.address);
            CloseClient(slot);
            return false;
        }
        c.lastFrameTime = now;
        c.framed = true;
        if (dispatcher_)
            dispatcher_(head, frame, size, slot);
        recv.done -= size;
        offset += size;
    }
    if (offset > 0 && recv.done > 0)
    {
        std::memmove(buffer, buffer + offset, static_cast<size_t>(recv.done));
        gLog.LogAdd("Message copy %d", recv.done);
    }
    return true;
}

bool TvIocpEngine::Start(uint16_t port)
{
    Stop();
    port_ = port;
    {
        std::lock_guard lock(stateLock_);
        listenState_ = 0;
        listenError_.clear();
        listeningPort_ = 0;
    }
    workIo_.restart();
    listenIo_.restart();
    try
    {
        listener_ = std::thread([this] { ListenerThread(); });
    }
    catch (const std::system_error& e)
    {
        gLog.LogAddColor(LOG_RED, "CreateThread() failed with error %d", e.code().value());
        return false;
    }
    return true;
}

bool TvIocpEngine::WaitListening()
{
    std::unique_lock lock(stateLock_);
    stateChanged_.wait(lock, [this] { return listenState_ != 0; });
    return listenState_ == 1;
}

std::string TvIocpEngine::ListenError() const
{
    std::lock_guard lock(stateLock_);
    return listenError_;
}

uint16_t TvIocpEngine::ListeningPort() const
{
    std::lock_guard lock(stateLock_);
    return listeningPort_;
}

void TvIocpEngine::ListenerThread()
{
    auto setState = [this](int state, std::string error = {}, uint16_t port = 0) {
        std::lock_guard lock(stateLock_);
        listenState_ = state;
        listenError_ = std::move(error);
        listeningPort_ = port;
        stateChanged_.notify_all();
    };

    int workers = static_cast<int>(std::thread::hardware_concurrency()) * 2;
    if (workers <= 0)
        workers = 2;
    if (workers >= TV_MAX_WORKERS)
    {
        workers = TV_MAX_WORKERS;
        gLog.LogAddColor(LOG_ORANGE, "[NOTICE]: IOCP Thread Handles set to 16");
    }

    workGuard_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(workIo_.get_executor());
    try
    {
        for (int i = 0; i < workers; ++i)
            workers_.emplace_back([this] { workIo_.run(); });
    }
    catch (const std::system_error& e)
    {
        gLog.LogAddColor(LOG_RED, "CreateThread() failed with error %d", e.code().value());
        setState(-1, e.what());
        return;
    }

    boost::system::error_code ec;
    auto acceptor = std::make_unique<tcp::acceptor>(listenIo_);
    acceptor->open(tcp::v4(), ec);
    if (ec)
    {
        gLog.LogAddColor(LOG_RED, "WSASocket() failed with error %d", ec.value());
        setState(-1, ec.message());
        return;
    }
    // A restart must not wait for the old connections' TIME_WAIT; two listeners still cannot share the port.
    acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    acceptor->bind(tcp::endpoint(tcp::v4(), port_), ec);
    if (ec)
    {
        // The port and its holder first.
        gLog.LogAddColor(LOG_RED, "%s", BindFailureLine(port_, "Tavish (TCP)", ec.value(), ec.message()).c_str());
        gLog.MsgBox("BIND ERROR - Port in use already");
        setState(-1, ec.message());
        return;
    }
    // The system's largest accept queue: a burst of clients at a restart is not turned away.
    acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
    {
        gLog.LogAddColor(LOG_RED, "listen() failed with error %d", ec.value());
        setState(-1, ec.message());
        return;
    }
    const uint16_t bound = acceptor->local_endpoint(ec).port();
    acceptor_ = std::move(acceptor);
    setState(1, {}, bound);
    Accept();
    listenIo_.run();
}

void TvIocpEngine::Accept()
{
    acceptor_->async_accept(workIo_, [this](const boost::system::error_code& ec, tcp::socket socket) {
        OnAccepted(ec, std::move(socket));
    });
}

void TvIocpEngine::OnAccepted(const boost::system::error_code& ec, tcp::socket socket)
{
    if (ec == asio::error::operation_aborted || !acceptor_ || !acceptor_->is_open())
        return;
    if (ec)
    {
        {
            CsLock lock(lock_);
            gLog.LogAddColor(LOG_RED, "WSAAccept() failed with error %d", ec.value());
        }
        Accept();
        return;
    }
    int slot = -1;
    {
        CsLock lock(lock_);
        boost::system::error_code addressError;
        tcp::endpoint peer = socket.remote_endpoint(addressError);
        std::string address = addressError ? std::string("0.0.0.0") : peer.address().to_string();
        slot = AddConnection(std::make_unique<tcp::socket>(std::move(socket)), address.c_str());
        // A refused socket closes with the unique_ptr that was not taken.
        if (slot >= 0 && !PostReceive(slot))
        {
            gLog.LogAddColor(LOG_RED, "error-L1: WSARecv() failed with error %d", 0);
            CloseAndRelease(slot);
            slot = -1;
        }
    }
    if (slot >= 0 && greeter_)
        greeter_(slot);
    Accept();
}

bool TvIocpEngine::PostReceive(int slot)
{
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    if (!c.socket)
        return false;
    TvIoPart& recv = c.io->recv;
    if (recv.done >= TV_IO_BUFFER_SIZE)
    {
        // Frames larger than the receive buffer cannot be taken; what the earlier ones were answered still goes out.
        gLog.LogAddColor(LOG_RED, "error-L1: receive buffer full without a whole frame (%d) %s", recv.done, c.address);
        CloseClient(slot);
    }
    // A closing connection is read only to see the peer close: a socket closed on unread bytes would reset the
    // connection, and the last answer with it.
    if (c.closing)
        recv.done = 0;
    const int room = TV_IO_BUFFER_SIZE - recv.done;
    uint32_t generation = c.generation;
    recv.busy = 1;
    c.socket->async_read_some(asio::buffer(recv.main.get() + recv.done, static_cast<size_t>(room)),
                              [this, slot, generation](const boost::system::error_code& ec, size_t bytes) {
                                  OnReceive(slot, generation, ec, bytes);
                              });
    return true;
}

void TvIocpEngine::OnReceive(int slot, uint32_t generation, const boost::system::error_code& ec, size_t bytes)
{
    CsLock lock(lock_);
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    if (!c.inUse || c.generation != generation)
        return;
    c.io->recv.busy = 0;
    // The peer closed, or the socket was closed here: the slot is free again.
    if (ec || bytes == 0 || !c.socket)
    {
        CloseAndRelease(slot);
        return;
    }
    c.io->recv.done += static_cast<int>(bytes);
    if (!ParseFrames(slot))
    {
        gLog.LogAddColor(LOG_RED, "error-L1: Socket Header error %d, %d", 0, slot);
        // What the frames before it were answered still goes out.
        CloseClient(slot);
    }
    if (!PostReceive(slot))
        CloseAndRelease(slot);
}

int TvIocpEngine::DataSend(int slot, const uint8_t* data, int length)
{
    CsLock lock(lock_);
    if (slot < 0)
        return 1;
    if (slot >= static_cast<int>(connections_.size()))
    {
        gLog.LogAddColor(LOG_RED, "error-L2: Index(%d) %x %x %x ", slot, length > 0 ? data[0] : 0,
                         length > 1 ? data[1] : 0, length > 2 ? data[2] : 0);
        return 0;
    }
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    if (!c.inUse || !c.socket || c.closing || length <= 0)
        return 0;
    if (length > TV_IO_BUFFER_SIZE)
    {
        gLog.LogAddColor(LOG_RED, "Error: Max msg(%d) %s %d", length, "IOCP", 546);
        CloseClient(slot);
        return 0;
    }
    TvIoPart& send = c.io->send;
    if (send.busy)
    {
        if (send.queued + length <= TV_IO_BUFFER_SIZE - 1)
        {
            std::memcpy(send.queue.get() + send.queued, data, static_cast<size_t>(length));
            send.queued += length;
            return 1;
        }
        gLog.LogAddColor(LOG_RED, "(%d)error-L2: MAX BUFFER OVER %d %d %d", slot, send.total, send.queued, length);
        send.busy = 0;
        CloseClient(slot);
        return 1;
    }
    send.total = 0;
    if (send.queued > 0)
    {
        std::memcpy(send.main.get(), send.queue.get(), static_cast<size_t>(send.queued));
        send.total = send.queued;
        send.queued = 0;
    }
    if (send.total + length > TV_IO_BUFFER_SIZE - 1)
    {
        gLog.LogAddColor(LOG_RED, "(%d)error-L2: MAX BUFFER OVER %d %d", slot, send.total, length);
        send.busy = 0;
        CloseClient(slot);
        return 0;
    }
    std::memcpy(send.main.get() + send.total, data, static_cast<size_t>(length));
    send.total += length;
    send.done = 0;
    send.kind = 1;
    return StartSend(slot) ? 1 : 0;
}

bool TvIocpEngine::StartSend(int slot)
{
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    TvIoPart& send = c.io->send;
    if (!c.socket)
    {
        send.busy = 0;
        return false;
    }
    uint32_t generation = c.generation;
    send.busy = 1;
    c.socket->async_write_some(
        asio::buffer(send.main.get() + send.done, static_cast<size_t>(send.total - send.done)),
        [this, slot, generation](const boost::system::error_code& ec, size_t bytes) {
            OnSend(slot, generation, ec, bytes);
        });
    return true;
}

void TvIocpEngine::OnSend(int slot, uint32_t generation, const boost::system::error_code& ec, size_t bytes)
{
    CsLock lock(lock_);
    TvConnection& c = connections_[static_cast<size_t>(slot)];
    if (!c.inUse || c.generation != generation)
        return;
    TvIoPart& send = c.io->send;
    if (ec || bytes == 0 || !c.socket)
    {
        send.busy = 0;
        if (ec && ec != asio::error::operation_aborted && c.socket)
            gLog.LogAddColor(LOG_RED, "WSASend(%d) failed with error %d %s ", 714, ec.value(), c.address);
        // Nothing more reaches the peer: the socket goes at once; the receive side sees the close and frees the slot.
        CloseSocket(c);
        return;
    }
    send.done += static_cast<int>(bytes);
    if (send.done < send.total)
    {
        SendRemaining(slot);
        return;
    }
    send.busy = 0;
    if (send.queued > 0)
        FlushQueue(slot);
    ShutSendWhenDrained(c);
}

int TvIocpEngine::SendRemaining(int slot)
{
    CsLock lock(lock_);
    TvIoPart& send = connections_[static_cast<size_t>(slot)].io->send;
    if (send.total - send.done < 0)
        return 0;
    return StartSend(slot) ? 1 : 0;
}

int TvIocpEngine::FlushQueue(int slot)
{
    CsLock lock(lock_);
    TvIoPart& send = connections_[static_cast<size_t>(slot)].io->send;
    if (send.busy)
        return 0;
    send.total = 0;
    if (send.queued == 0)
        return 0;
    std::memcpy(send.main.get(), send.queue.get(), static_cast<size_t>(send.queued));
    send.total = send.queued;
    send.queued = 0;
    send.done = 0;
    send.kind = 1;
    return StartSend(slot) ? 1 : 0;
}

void TvIocpEngine::Stop()
{
    if (listener_.joinable())
    {
        // Closing the acceptor cancels its accept; the listener's loop then runs out of work.
        asio::post(listenIo_, [this] {
            boost::system::error_code ec;
            if (acceptor_)
                acceptor_->close(ec);
        });
        listener_.join();
    }
    acceptor_.reset();
    {
        std::lock_guard lock(stateLock_);
        listeningPort_ = 0;
    }
    {
        CsLock lock(lock_);
        for (TvConnection& c : connections_)
            CloseSocket(c);
    }
    workGuard_.reset();
    workIo_.stop();
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
    {
        CsLock lock(lock_);
        for (size_t i = 0; i < connections_.size(); ++i)
        {
            if (connections_[i].inUse)
                ReleaseConnection(static_cast<int>(i));
        }
    }
}
