// The engine keeps its connections in the object table's slots, so its body lies with the records in data;
// its header stays in base, beside the framing and the packet count it shares.
#include "world/base/client_engine.h"

#include "common/log.h"
#include "common/port_holder.h"
#include "world/base/client_engine_framing.h"
#include "world/base/client_write_figures.h"
#include "world/base/common_server_cfg.h"
#include "platform/ticks.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/engine_moments.h"
#include "world/base/packet_cipher.h"
#include "world/base/receive_lock.h"
#include "world/base/server_closing.h"
#include "world/base/stream_packet_engine.h"
#include "world/base/world_lock.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <thread>

#include <cerrno>

#include <poll.h>
#include <sched.h>
#include <sys/socket.h>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct ClientSocket
{
    explicit ClientSocket(tcp::socket s) : socket(std::move(s)), drainTimer(socket.get_executor()) {}
    tcp::socket socket;
    asio::steady_timer drainTimer; // ends the wait of a closing connection
};

ClientIoContext::ClientIoContext()
{
    Send.SecondBuffer.resize(static_cast<size_t>(kClientBufferSize));
    Send.Operation = CLIENT_IO_SEND;
}

ClientIoContext::~ClientIoContext() = default;

namespace
{
constexpr const char* kSource = "giocp";
constexpr auto kStartWait = std::chrono::seconds(5);

// A connection refused for lack of room: its refusal went out with plain sends; the close waits (at most
// kCloseDrainMs) for the peer's own, so that bytes the client sent meanwhile cannot reset the connection
// before it has read why it is refused.
struct RefusedSocket
{
    explicit RefusedSocket(tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}
    std::mutex lock; // the read and the time limit end on different workers
    tcp::socket socket;
    asio::steady_timer timer;
    std::array<uint8_t, 256> sink{};
    bool closed = false;
};

struct Engine
{
    asio::io_context workIo;
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> workGuard;
    asio::io_context listenIo;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::thread listener;
    std::vector<std::thread> workers;
    std::array<uint8_t, kCipherBufferSize> cipher{};
    uint16_t port = 0;
    std::atomic<uint16_t> boundPort{0};
    std::atomic<bool> stopping{false};
    std::mutex readyLock;
    std::condition_variable readyCv;
    bool ready = false;
    bool listening = false; // set with ready: the port is bound and listened on
    std::mutex refusedLock;
    std::vector<std::shared_ptr<RefusedSocket>> refused;
    std::unique_ptr<asio::steady_timer> gatherTimer; // the gathering writes, on a worker; armed by the listener
};

std::unique_ptr<Engine> gEngine;
ClientPacketObserver gPacketObserver; // tests only, under the world lock
std::mutex gEngineLifeLock; // start and stop only

// The connections this thread queued frames for while it held the world lock, written when it lets the
// lock go. An entry names the engine it was made under: a stopped engine's contexts may be gone.
using ListedWrite = ClientListedWrite;
thread_local std::vector<ListedWrite> tListedWrites;
thread_local std::vector<ListedWrite> tWritingNow;
std::atomic<uint64_t> gEngineEpoch{1};
std::shared_mutex gWriteGate; // writes hold it shared; a stop holds it alone while it retires the contexts

// The connections that frames were gathered for (ClientIoContext::Gathered); taken inside the world lock or
// alone, and only for a push or a swap.
std::mutex gGatherLock;
std::vector<ListedWrite> gGathered;
// The user slot whose read or close this thread handles under the world lock; -1 outside one.
thread_local int tReadingIndex = -1;
// True on the engine's workers.
thread_local bool tEngineWorker = false;

class ReadingFor
{
public:
    explicit ReadingFor(int index) : outer_(tReadingIndex) { tReadingIndex = index; }
    ~ReadingFor() { tReadingIndex = outer_; }
    ReadingFor(const ReadingFor&) = delete;
    ReadingFor& operator=(const ReadingFor&) = delete;

private:
    int outer_;
};

// The socket lock of the connection whose read this thread dispatches, taken at the read's first answer to it and
// kept to the read's end: a read of a few hundred frames would otherwise take and leave it for each answer, inside
// the world lock. Only the world lock's holder keeps one, so two socket locks held at once never wait on each
// other. Let go before this thread takes that connection's locks for anything else (a close).
struct ReaderSocketLock
{
    ClientIoContext* ctx = nullptr; // the reading connection while its frames are dispatched
    std::unique_lock<std::mutex> lock;
};
thread_local ReaderSocketLock tReaderLock;

void LetReaderSocketLockGo()
{
    if (tReaderLock.lock.owns_lock())
        tReaderLock.lock.unlock();
}

class KeepingReaderSocketLock
{
public:
    explicit KeepingReaderSocketLock(ClientIoContext* ctx) : outer_(tReaderLock.ctx)
    {
        LetReaderSocketLockGo();
        tReaderLock.ctx = ctx;
    }
    ~KeepingReaderSocketLock()
    {
        LetReaderSocketLockGo();
        tReaderLock.ctx = outer_;
    }
    KeepingReaderSocketLock(const KeepingReaderSocketLock&) = delete;
    KeepingReaderSocketLock& operator=(const KeepingReaderSocketLock&) = delete;

private:
    ClientIoContext* outer_;
};

// The socket lock a frame for ctx is queued under: the kept one for the reading connection, else its own.
std::unique_lock<std::mutex>& QueueLock(ClientIoContext* ctx, bool slice, std::unique_lock<std::mutex>& own)
{
    if (slice || ctx != tReaderLock.ctx)
    {
        own = std::unique_lock<std::mutex>(ctx->SocketLock);
        return own;
    }
    if (!tReaderLock.lock.owns_lock())
        tReaderLock.lock = std::unique_lock<std::mutex>(ctx->SocketLock);
    return tReaderLock.lock;
}

// The close of a connection on one of its own completions, under the world lock. What its log-out queues for
// the others (the notice that it left, its removal from their views) is gathered as a neighbour's step is, so
// that thousands of closes at once do not each cost a write to every player.
void CloseOnCompletion(ClientIoContext* ctx)
{
    ReadingFor closing(ctx->Index);
    CloseClientContext(ctx);
}

void SignalReady(Engine* e, bool listening)
{
    {
        std::lock_guard<std::mutex> guard(e->readyLock);
        e->ready = true;
        e->listening = listening;
    }
    e->readyCv.notify_all();
}

OBJECT_DATA* ObjectOf(const ClientIoContext* ctx)
{
    return ctx != nullptr && gObjIndexInRange(ctx->Index) ? &gObj[ctx->Index] : nullptr;
}

bool SocketOpen(const ClientIoContext* ctx)
{
    return ctx != nullptr && ctx->SocketHandle != nullptr && ctx->SocketHandle->socket.is_open();
}

void OnRecv(ClientIoContext* ctx, uint64_t generation, const boost::system::error_code& ec, size_t bytes);
void OnSend(ClientIoContext* ctx, uint64_t generation, const boost::system::error_code& ec, size_t bytes);

// A closing connection whose queue has gone out shuts its sending side: the peer reads the last answer,
// then sees the end of the stream. Under the socket lock.
void ShutSendWhenDrained(ClientIoContext* ctx)
{
    if (!ctx->Closing || ctx->SendShut || ctx->Send.Pending != 0 || ctx->Send.SecondFill > 0 || !SocketOpen(ctx))
        return;
    boost::system::error_code ec;
    ctx->SocketHandle->socket.shutdown(tcp::socket::shutdown_send, ec);
    ctx->SendShut = true;
}

// Counts bytes dropped for a connection whose peer has gone, and the connection once. Under the socket lock.
void CountGoneDrop(ClientIoContext* ctx, int32_t bytes)
{
    if (bytes <= 0)
        return;
    ClientWriteFigures& figures = ClientWrites();
    if (!ctx->GoneCounted)
    {
        ctx->GoneCounted = true;
        figures.goneConnections.fetch_add(1, std::memory_order_relaxed);
    }
    figures.goneBytes.fetch_add(static_cast<uint64_t>(bytes), std::memory_order_relaxed);
}

// The peer has closed: what is queued for the connection can reach no one. Dropped once, counted; the frames
// that come until its socket is released are dropped too (ClientPacketSend). Under the socket lock.
void DropForGonePeer(ClientIoContext* ctx)
{
    if (ctx->PeerGone)
        return;
    ctx->PeerGone = true;
    CountGoneDrop(ctx, ctx->Send.SecondFill);
    ctx->Send.SecondFill = 0;
}

// Whether the peer of a connection has closed or reset it, without reading. Under the socket lock.
bool PeerClosed(const ClientIoContext* ctx)
{
    if (!SocketOpen(ctx))
        return true;
    pollfd p{ctx->SocketHandle->socket.native_handle(), POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Closes the connection's socket and retires its completions; false when the close failed or an earlier
// completion freed it already. Under the world lock.
bool ReleaseSocket(ClientIoContext* ctx)
{
    LetReaderSocketLockGo();
    // A send under way (a few microseconds) ends before its descriptor is closed.
    std::lock_guard<std::mutex> writeLock(ctx->WriteLock);
    std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
    if (SocketOpen(ctx))
    {
        boost::system::error_code ec;
        ctx->SocketHandle->socket.close(ec);
        if (ec)
            return false;
    }
    if (!ctx->SocketValid)
        return false;
    ctx->SocketValid = false;
    ++ctx->Generation;
    ctx->Send.Pending = 0;
    ctx->Send.SecondFill = 0;
    return true;
}

// The close of CloseClient: closing the socket at once would drop what is still queued for it, the
// last answer above all. The socket closes when the peer has closed too, or when the wait runs out; for an
// offline shop (keepObject) only the socket goes, the character stays.
void BeginClose(ClientIoContext* ctx, bool keepObject = false)
{
    LetReaderSocketLockGo();
    std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
    if (ctx->Closing)
        return;
    ctx->Closing = true;
    const uint64_t generation = ctx->Generation;
    asio::steady_timer& timer = ctx->SocketHandle->drainTimer;
    timer.expires_after(std::chrono::milliseconds(kCloseDrainMs));
    timer.async_wait([ctx, generation, keepObject](const boost::system::error_code& ec) {
        if (ec)
            return; // the connection went before the wait ran out
        CsLock lock(WorldLock());
        if (ctx->Generation != generation || !ctx->Closing)
            return;
        if (!keepObject)
            CloseOnCompletion(ctx);
        else if (ReleaseSocket(ctx) && gObjIsUserIndex(ctx->Index))
            gObj[ctx->Index].Socket = -1;
    });
    ShutSendWhenDrained(ctx);
}

// The slot's connection, null for a slot out of range or without one. Under the world lock.
const ClientIoContext* ConnectionAt(int index)
{
    return gObjIndexInRange(index) ? gObj[index].ConnectionContext : nullptr;
}

bool ClosingAt(int index)
{
    const ClientIoContext* ctx = ConnectionAt(index);
    return ctx != nullptr && ctx->Closing;
}

// Posts the receive into the buffer after the bytes held; a closed socket counts as a failed post. Needs
// only the socket lock: the receive path posts it after letting the world lock go, since the call may read
// at once.
void PostReceive(ClientIoContext* ctx, uint64_t generation)
{
    {
        std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
        if (ctx->Generation != generation)
            return;
        ClientIoPart& recv = ctx->Recv;
        recv.Operation = CLIENT_IO_RECV;
        if (SocketOpen(ctx))
        {
            ctx->SocketHandle->socket.async_read_some(
                asio::buffer(recv.Buffer.data() + recv.Done, static_cast<size_t>(kClientBufferSize - recv.Done)),
                [ctx, generation](const boost::system::error_code& ec, size_t bytes) {
                    OnRecv(ctx, generation, ec, bytes);
                });
            return;
        }
    }
    CsLock lock(WorldLock());
    if (ctx->Generation != generation)
        return;
    OBJECT_DATA* obj = ObjectOf(ctx);
    if (obj != nullptr && obj->OffTrade != 0)
        return;
    gLog.LogAdd("WSARecv() failed with error %d", EBADF);
    CloseOnCompletion(ctx);
}

// Hands what is queued for the connection to the socket in one write, unless a write is in flight (its
// completion takes the queue then). Called with the write lock and the socket lock held; the socket lock is let
// go around the send itself, so that frames queued under the world lock never wait for a socket call.
void WriteQueue(ClientIoContext* ctx, std::unique_lock<std::mutex>& socketLock)
{
    ClientIoPart& send = ctx->Send;
    if (send.Pending != 0 || send.SecondFill <= 0)
        return;
    if (!SocketOpen(ctx) || ctx->SendShut)
    {
        send.SecondFill = 0; // the connection is gone: nothing can go out any more
        return;
    }
    std::swap(send.Buffer, send.SecondBuffer);
    send.Total = send.SecondFill;
    send.SecondFill = 0;
    ctx->SendTail.store(send.SecondBuffer.data(), std::memory_order_relaxed);
    send.Done = 0;
    send.Operation = CLIENT_IO_SEND;
    send.Pending = 1; // the buffer is the socket's until the write ends
    ++ctx->Writes;
    // Most writes fit the socket's buffer at once. Written here they need no completion, whose hand-off to a
    // sleeping worker costs more than the write itself; what does not fit, and any error, goes on as an
    // asynchronous write (its completion reports the error as before). The write lock keeps the descriptor
    // open meanwhile.
    const auto total = static_cast<size_t>(send.Total);
    const int fd = ctx->SocketHandle->socket.native_handle();
    socketLock.unlock();
    const ssize_t sent = ::send(fd, send.Buffer.data(), total, MSG_DONTWAIT | MSG_NOSIGNAL);
    const int error = sent < 0 ? errno : 0;
    socketLock.lock();
    ClientWrites().writes.fetch_add(1, std::memory_order_relaxed);
    // A reset or closed peer: the asynchronous write below reports it and closes the connection, and
    // nothing more is queued for it meanwhile.
    if (error == EPIPE || error == ECONNRESET)
        DropForGonePeer(ctx);
    const size_t written = sent > 0 ? static_cast<size_t>(sent) : 0;
    if (written == total)
    {
        send.Pending = 0;
        send.Done = send.Total;
        ShutSendWhenDrained(ctx);
        return;
    }
    const uint64_t generation = ctx->Generation;
    asio::async_write(ctx->SocketHandle->socket, asio::buffer(send.Buffer.data() + written, total - written),
                      [ctx, generation, written](const boost::system::error_code& ec, size_t bytes) {
                          OnSend(ctx, generation, ec, written + bytes);
                      });
}

// Which list a connection was on: the flag that says so, cleared when its queue is written.
using ListedFlag = bool ClientIoContext::*;

// Writes what is queued for a connection that was listed for writing.
void WriteListed(ClientIoContext* ctx, ListedFlag listed)
{
    std::lock_guard<std::mutex> writeLock(ctx->WriteLock);
    std::unique_lock<std::mutex> socketLock(ctx->SocketLock);
    ctx->*listed = false;
    WriteQueue(ctx, socketLock);
}

// Writes listed connections of the engine's epoch; under the write gate.
void WriteEntries(const ListedWrite* first, const ListedWrite* last, uint64_t epoch, ListedFlag listed)
{
    for (const ListedWrite* w = first; w != last; ++w)
        if (w->epoch == epoch)
            WriteListed(w->ctx, listed);
}

// A pass that reached thousands of connections hands them to the workers in shares of this many, so that their
// writes run side by side; the releasing thread writes the first share itself.
constexpr size_t kWriteShare = 128;

// Writes the listed connections, the first share on this thread and, with shareOut, the others on the workers;
// empties the list.
void WriteInShares(std::vector<ListedWrite>& list, ListedFlag listed, bool shareOut)
{
    {
        std::shared_lock<std::shared_mutex> gate(gWriteGate);
        const uint64_t epoch = gEngineEpoch.load();
        const size_t count = list.size();
        if (count > kWriteShare && gEngine && shareOut)
        {
            for (size_t at = kWriteShare; at < count; at += kWriteShare)
            {
                std::vector<ListedWrite> share(list.begin() + static_cast<std::ptrdiff_t>(at),
                                               list.begin() + static_cast<std::ptrdiff_t>(std::min(at + kWriteShare, count)));
                asio::post(gEngine->workIo, [share = std::move(share), epoch, listed] {
                    std::shared_lock<std::shared_mutex> shareGate(gWriteGate);
                    if (gEngineEpoch.load() == epoch)
                        WriteEntries(share.data(), share.data() + share.size(), epoch, listed);
                });
            }
            list.resize(kWriteShare);
        }
        WriteEntries(list.data(), list.data() + list.size(), epoch, listed);
    }
    list.clear();
}

// The world lock's release hook: writes the connections this thread queued frames for.
void WriteListedConnections()
{
    if (tListedWrites.empty())
        return;
    tWritingNow.swap(tListedWrites);
    // A worker writes them all itself: shares posted behind the completions the workers are busy with would
    // wait while the queues they are for fill, and a worker slowed by its own writes takes in less meanwhile.
    WriteInShares(tWritingNow, &ClientIoContext::WriteListed, !tEngineWorker);
}

// Every kGatherMs on a worker, without the world lock: writes the connections frames were gathered for.
void WriteGathered(Engine* e)
{
    static std::vector<ListedWrite> writing; // one gathering write at a time: each arms the next
    {
        std::lock_guard<std::mutex> guard(gGatherLock);
        writing.swap(gGathered);
    }
    if (!writing.empty())
        WriteInShares(writing, &ClientIoContext::Gathered, true);
    if (e->stopping.load())
        return;
    e->gatherTimer->expires_after(std::chrono::milliseconds(kGatherMs));
    e->gatherTimer->async_wait([e](const boost::system::error_code& ec) {
        if (!ec)
            WriteGathered(e);
    });
}

// Connections whose peer has gone, waiting for their close. One task closes them one at a time, a hold of the world
// lock each, letting the waiting reads in before each, and goes to the back of the workers' queue every
// kCloseTurnMs: thousands of peers closing at once would otherwise fill every worker with a log-out, ahead of the
// reads of those who stay.
struct PendingClose
{
    ClientIoContext* ctx;
    uint64_t generation;
};
std::mutex gCloseLock;
std::deque<PendingClose> gPendingCloses;
bool gClosesRunning = false; // the task is posted or running
constexpr int kCloseTurnMs = 20;

void RunPendingCloses(asio::io_context& io);

void PostPendingCloses(asio::io_context& io)
{
    asio::post(io, [&io] { RunPendingCloses(io); });
}

void RunPendingCloses(asio::io_context& io)
{
    const auto turnEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseTurnMs);
    for (;;)
    {
        PendingClose next{};
        {
            std::lock_guard<std::mutex> guard(gCloseLock);
            if (gPendingCloses.empty())
            {
                gClosesRunning = false;
                return;
            }
            next = gPendingCloses.front();
            gPendingCloses.pop_front();
        }
        ReceiveLock::LetWaitersIn();
        {
            ReceiveLock lock;
            if (next.ctx->Generation == next.generation)
                CloseOnCompletion(next.ctx);
        }
        if (std::chrono::steady_clock::now() >= turnEnd)
            break;
    }
    {
        std::lock_guard<std::mutex> guard(gCloseLock);
        if (gPendingCloses.empty())
        {
            gClosesRunning = false;
            return;
        }
    }
    PostPendingCloses(io);
}

// Called on a worker, without the world lock; the peer is marked gone already, so nothing more is queued for it.
void QueueClose(ClientIoContext* ctx, uint64_t generation)
{
    {
        std::lock_guard<std::mutex> guard(gCloseLock);
        gPendingCloses.push_back({ctx, generation});
        if (gClosesRunning)
            return;
        gClosesRunning = true;
    }
    PostPendingCloses(gEngine->workIo);
}

// What a receiving thread needs to know, outside the world lock, to take a read the dispatcher would only count
// without it: the packet limit, and whether any sender's dispatch is watched. Copied from the settings under the
// world lock at the engine's start, at each accept, at each read dispatched under the lock and at each per-second
// step, so that no receiving thread reads the settings while a reload writes them.
struct DropPathSettings
{
    std::atomic<int32_t> limit{0};
    std::atomic<bool> watched{true};
};
DropPathSettings gDropPath;

void CopyDropPathSettings()
{
    // Stored only when changed: the receiving threads keep the line in their caches.
    const int32_t limit = gConfigArdo.PacketLimit;
    if (gDropPath.limit.load(std::memory_order_relaxed) != limit)
        gDropPath.limit.store(limit, std::memory_order_relaxed);
    const bool watched = gMomentDispatchWatchingAny.Ask().value_or(false);
    if (gDropPath.watched.load(std::memory_order_relaxed) != watched)
        gDropPath.watched.store(watched, std::memory_order_relaxed);
}

// Any whole frame is a sign of life of the client, whether it is dispatched or only counted: the per-second pass
// closes silent connections, sooner one that never sent a frame. The frames of one receive share its tick. Under
// the world lock, or by the receiving thread under the connection's receive lock.
void SignOfLife(OBJECT_DATA& o, uint32_t now)
{
    o.ResponseTick = now;
    o.FrameSeen = 1;
}

// How the frames of a read were counted against the packet limit.
struct ReadCount
{
    bool whole = false; // all at once on the receiving thread; otherwise one by one as they are dispatched
    int32_t before = 0; // whole: the count of the second before them
};

// Counts the frames of a read at once. A read with a frame off the common path is counted frame by frame under
// the world lock, since such a frame counts only once its checks have passed. Frames behind one that closes the
// connection are counted too: a closing connection reads nothing more, and an accept starts the count anew.
ReadCount CountRead(ClientIoContext& ctx, const ReceivedBatch& batch, uint32_t now)
{
    int32_t frames = 0;
    for (const ReceivedFrame& f : batch.frames)
    {
        if (f.step == ReceivedStep::AsSent)
            return {};
        frames += f.step == ReceivedStep::Ready ? 1 : 0;
    }
    // A read without a frame to count leaves the second as it is, as before.
    return {true, frames > 0 ? ctx.PacketCount.Add(frames, now) : ctx.PacketCount.Count()};
}

// True for a read that the dispatcher would only count, all of it below the packet limit: it needs nothing of
// the world but its sign of life.
bool OnlyCounted(const ReceivedBatch& batch, const ReadCount& count)
{
    if (!count.whole || gDropPath.watched.load(std::memory_order_relaxed))
        return false;
    for (const ReceivedFrame& f : batch.frames)
        if (f.step != ReceivedStep::Ready || !f.ignored)
            return false;
    return count.before + static_cast<int32_t>(batch.frames.size()) < gDropPath.limit.load(std::memory_order_relaxed);
}

// The frames cut out by this thread's last receive, waiting for the world lock.
ReceivedBatch& ThisThreadsBatch()
{
    thread_local ReceivedBatch batch;
    return batch;
}

enum class Dispatched
{
    All,     // every frame of the read
    Closing, // an earlier frame closed the connection: the rest are not dispatched
    Refused, // a bad frame, or the packet limit: close the connection
};

Dispatched DispatchReceived(const ReceivedBatch& batch, int index, const ReadCount& count);

// What the client sent while this read's completion waited for its thread joins the read, so that one hold of
// the world lock dispatches it too. Under the receive lock; the socket lock keeps the descriptor open. False
// when the connection is gone or closing.
bool ReadWhatCameMeanwhile(ClientIoContext* ctx, uint64_t generation)
{
    ClientIoPart& recv = ctx->Recv;
    std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
    if (ctx->Generation != generation || !SocketOpen(ctx) || ctx->Closing)
        return false;
    const int32_t room = kClientBufferSize - recv.Done;
    if (room <= 0)
        return true;
    const ssize_t got = ::recv(ctx->SocketHandle->socket.native_handle(), recv.Buffer.data() + recv.Done,
                               static_cast<size_t>(room), MSG_DONTWAIT);
    if (got > 0)
        recv.Done += static_cast<int32_t>(got);
    return true;
}

void OnRecv(ClientIoContext* ctx, uint64_t generation, const boost::system::error_code& ec, size_t bytes)
{
    ReceivedBatch& batch = ThisThreadsBatch();
    ReadCount count;
    if (!ec && bytes > 0)
    {
        bool onlyCounted = false;
        {
            std::lock_guard<std::mutex> recvLock(ctx->RecvLock);
            if (ctx->Generation != generation)
                return; // a completion of an earlier connection of this slot
            ctx->Recv.Done += static_cast<int32_t>(bytes);
            const bool open = ReadWhatCameMeanwhile(ctx, generation);
            CutReceivedFrames(ctx->Recv.Buffer.data(), ctx->Recv.Done, ReceiveCipher::Current(), batch);
            const uint32_t now = GetTickCount();
            count = CountRead(*ctx, batch, now);
            onlyCounted = open && OnlyCounted(batch, count);
            if (onlyCounted && batch.signOfLife && gObjIndexInRange(ctx->Index))
                SignOfLife(gObj[ctx->Index], now);
        }
        if (onlyCounted)
        {
            // Nothing here touches the world: the world lock is not taken.
            if (batch.moved > 0)
                gLog.LogAdd("Message copy %d", batch.moved);
            PostReceive(ctx, generation);
            return;
        }
    }
    if (ec || bytes == 0)
    {
        // The peer has gone: what is queued, and what comes while the close waits for its turn, is dropped.
        {
            std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
            if (ctx->Generation != generation)
                return;
            DropForGonePeer(ctx);
        }
        QueueClose(ctx, generation);
        return;
    }
    bool again = false;
    {
        ReceiveLock lock;
        if (ctx->Generation != generation)
            return;
        ReadingFor reading(ctx->Index);
        if (ctx->Closing)
        {
            // Read only to see the peer close; a socket closed on unread bytes would reset the connection.
            std::lock_guard<std::mutex> recvLock(ctx->RecvLock);
            ctx->Recv.Done = 0;
            again = true;
        }
        else if (DispatchReceived(batch, ctx->Index, count) == Dispatched::Refused)
        {
            gLog.LogAdd("error-L1 : Socket Header error %d, %d", errno, ctx->Index);
            {
                std::lock_guard<std::mutex> recvLock(ctx->RecvLock);
                ctx->Recv.Done = 0;
            }
            // A kick or refusal queued by the parse still goes out before the socket closes.
            CloseClient(ctx->Index);
            again = ctx->Generation == generation && ctx->SocketValid && ctx->Closing;
        }
        else
            again = ctx->Generation == generation && ctx->SocketValid;
    }
    if (again)
        PostReceive(ctx, generation);
}

// A write has completed (all its bytes, or an error): the next one takes what was queued meanwhile. Runs
// without the world lock unless the connection failed.
void OnSend(ClientIoContext* ctx, uint64_t generation, const boost::system::error_code& ec, size_t bytes)
{
    {
        std::lock_guard<std::mutex> writeLock(ctx->WriteLock);
        std::unique_lock<std::mutex> socketLock(ctx->SocketLock);
        if (ctx->Generation != generation)
            return;
        ClientIoPart& send = ctx->Send;
        send.Pending = 0;
        if (!ec)
        {
            send.Done = static_cast<int32_t>(bytes);
            WriteQueue(ctx, socketLock);
            ShutSendWhenDrained(ctx);
            return;
        }
        DropForGonePeer(ctx);
    }
    QueueClose(ctx, generation);
}

// The free user slot for a new connection, searched from the user cursor; -1 for none.
int FindFreeUserSlot()
{
    const int first = ObjectFirstUserIndex();
    const int count = ObjectTableCount();
    if (gObj == nullptr || first >= count)
        return -1;
    int slot = gObjUserCursor;
    for (int looked = 0; looked < gConfigread.PlayerCount; ++looked)
    {
        if (slot < first || slot >= count)
            slot = first;
        if (gObj[slot].Connected == PLAYER_EMPTY)
            return slot;
        ++slot;
    }
    return -1;
}

void CloseRefused(Engine* e, const std::shared_ptr<RefusedSocket>& r)
{
    {
        std::lock_guard<std::mutex> guard(r->lock);
        if (r->closed)
            return;
        r->closed = true;
        boost::system::error_code ignored;
        r->timer.cancel();
        r->socket.close(ignored);
    }
    std::lock_guard<std::mutex> guard(e->refusedLock);
    std::erase(e->refused, r);
}

void DrainRefused(Engine* e, const std::shared_ptr<RefusedSocket>& r)
{
    std::lock_guard<std::mutex> guard(r->lock);
    if (r->closed)
        return;
    r->socket.async_read_some(asio::buffer(r->sink), [e, r](const boost::system::error_code& ec, size_t) {
        if (ec)
            CloseRefused(e, r); // the peer closed (or the socket went)
        else
            DrainRefused(e, r);
    });
}

void LingerRefused(Engine* e, tcp::socket socket)
{
    auto r = std::make_shared<RefusedSocket>(std::move(socket));
    {
        std::lock_guard<std::mutex> guard(e->refusedLock);
        e->refused.push_back(r);
    }
    {
        std::lock_guard<std::mutex> guard(r->lock);
        boost::system::error_code ignored;
        r->socket.shutdown(tcp::socket::shutdown_send, ignored);
        r->timer.expires_after(std::chrono::milliseconds(kCloseDrainMs));
        r->timer.async_wait([e, r](const boost::system::error_code& ec) {
            if (!ec)
                CloseRefused(e, r);
        });
    }
    DrainRefused(e, r);
}

void HandleAccepted(Engine* e, tcp::socket socket)
{
    boost::system::error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    const std::string address = ec ? std::string() : peer.address().to_string();
    const int fd = socket.native_handle();

    int index = -1;
    bool refuse = false;
    {
        CsLock lock(WorldLock());
        if (gServerClosing.load() != 1)
        {
            if (ConnectedUserCount.load() > gConfigread.PlayerCount)
                refuse = true;
            else if (!gMomentConnectionAdmitted.Ask(address.c_str()).value_or(true))
                refuse = true; // the address holds its share of the slots
            else
                index = FindFreeUserSlot();
            // A full table gets the refusal too, so the client learns why it is closed.
            if (index == -1)
                refuse = true;
        }
        if (index != -1 && !gObjIsUserIndex(index))
            index = -1;
        if (index == -1)
            gLog.LogAddColor(LOG_RED, "error-L2 : ClientIndex = -1");
        else
        {
            if (gMomentClientSlotTaken.Ask(fd, address.c_str(), index).value_or(-1) == -1)
            {
                gLog.LogAddColor(LOG_AZURE, "error-L1 : %d %d gObjAdd() failed with error %d", fd, index, 0);
                socket.close(ec);
                return;
            }
            ClientIoContext* ctx = gObj[index].ConnectionContext;
            CopyDropPathSettings();
            // The engine gathers each pass's frames into one write itself; the kernel holding a write back
            // for the acknowledgement of the one before would only delay the answer.
            socket.set_option(tcp::no_delay(true), ec);
            {
                // A receive of the slot's last connection may still be cutting its frames: it sees the new
                // number once it has the receive part, or it had it before.
                std::lock_guard<std::mutex> recvLock(ctx->RecvLock);
                std::lock_guard<std::mutex> writeLock(ctx->WriteLock);
                std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
                for (std::vector<uint8_t>* buffer : {&ctx->Recv.Buffer, &ctx->Send.Buffer, &ctx->Send.SecondBuffer})
                    if (buffer->empty())
                        buffer->resize(static_cast<size_t>(kClientBufferSize));
                ctx->Recv.Done = 0;
                ctx->Recv.Operation = CLIENT_IO_RECV;
                ctx->Send.Total = 0;
                ctx->Send.Done = 0;
                ctx->Send.SecondFill = 0;
                ctx->Send.Operation = CLIENT_IO_SEND;
                ctx->Send.Pending = 0;
                ctx->Closing = false;
                ctx->SendShut = false;
                ctx->DropLogged = false;
                ctx->PeerGone = false;
                ctx->GoneCounted = false;
                ctx->PacketCount.Reset();
                ctx->Index = index;
                ++ctx->Generation;
                ctx->SocketHandle = std::make_unique<ClientSocket>(std::move(socket));
                ctx->SocketValid = true;
            }
            // In this hold, before the first receive is posted: the greeting's stamps are written before any frame
            // of the client is handled, and the greeting only queues (it goes out when the lock is let go).
            gMomentClientJoined.Raise(index);
            PostReceive(ctx, ctx->Generation);
        }
    }
    if (index == -1)
    {
        // Outside the world lock: the refusal may wait for room on the socket.
        if (!refuse)
        {
            socket.close(ec);
            return;
        }
        gMomentServerFull.Raise(fd);
        LingerRefused(e, std::move(socket));
    }
}

void StartAccept(Engine* e)
{
    e->acceptor->async_accept(e->workIo, [e](const boost::system::error_code& ec, tcp::socket socket) {
        if (e->stopping.load() || ec == asio::error::operation_aborted || !e->acceptor->is_open())
            return;
        if (ec)
        {
            CsLock lock(WorldLock());
            gLog.LogAdd("WSAAccept() failed with error %d", ec.value());
        }
        else
        {
            HandleAccepted(e, std::move(socket));
        }
        StartAccept(e);
    });
}

void StopWorkers(Engine* e)
{
    e->workGuard.reset();
    e->workIo.stop();
}

void ListenerThread(Engine* e)
{
    unsigned cores = std::thread::hardware_concurrency();
    if (cores == 0)
        cores = 1;
    unsigned count = cores * 2;
    if (count > static_cast<unsigned>(kMaxWorkerThreads))
    {
        count = kMaxWorkerThreads;
        gLog.LogAddColor(LOG_ORANGE, "[NOTICE]: IOCP Thread Handles set to 16");
    }
    e->workGuard = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(e->workIo.get_executor());
    try
    {
        for (unsigned i = 0; i < count; ++i)
            e->workers.emplace_back([e] {
                tEngineWorker = true;
                e->workIo.run();
            });
    }
    catch (const std::system_error& error)
    {
        gLog.LogAdd("CreateThread() failed with error %d", error.code().value());
        StopWorkers(e);
        SignalReady(e, false);
        return;
    }

    boost::system::error_code ec;
    auto acceptor = std::make_unique<tcp::acceptor>(e->listenIo);
    acceptor->open(tcp::v4(), ec);
    if (ec)
    {
        gLog.LogAdd("WSASocket() failed with error %d", ec.value());
        StopWorkers(e);
        SignalReady(e, false);
        return;
    }
    acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    acceptor->bind(tcp::endpoint(tcp::v4(), e->port), ec);
    if (ec)
    {
        // The start-up that asked for the port ends the program (StartClientListener). The port and its holder
        // first.
        gLog.LogAddColor(LOG_RED, "%s", BindFailureLine(e->port, "Valdor", ec.value(), ec.message()).c_str());
        gLog.MsgBox("Bind error - server cannot be launched twice. Please terminate game server and restart.");
        StopWorkers(e);
        SignalReady(e, false);
        return;
    }
    // The system's largest backlog: a burst of players after a restart must not be refused by the kernel.
    acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
    {
        gLog.LogAdd("listen() failed with error %d", ec.value());
        StopWorkers(e);
        SignalReady(e, false);
        return;
    }
    e->boundPort = acceptor->local_endpoint(ec).port();
    e->acceptor = std::move(acceptor);
    StartAccept(e);
    e->gatherTimer = std::make_unique<asio::steady_timer>(e->workIo);
    asio::post(e->workIo, [e] { WriteGathered(e); });
    SignalReady(e, true);
    e->listenIo.run();
    // Leaving: the workers end with the listener.
    StopWorkers(e);
}

// A frame that brought the connection's count to `count`: false (after the kick) when that reaches the limit.
// inTable: the index is a slot of the object table (the receive path looks that up once for all the frames of a
// read).
bool BelowPacketLimit(int index, bool inTable, int32_t count)
{
    if (!inTable || gObj[index].lpUserData == nullptr)
        return true;
    const int32_t limit = gConfigArdo.PacketLimit;
    if (count < limit)
        return true;
    gLog.LogAddColor(LOG_RED, "[ANTI-HACK] Packets Per Second: %d / %d", count, limit);
    gMomentPacketFloodKick.Raise(index);
    return false;
}

// Counts one frame against the limit, for a read counted frame by frame. The count covers one real second:
// whoever finds a whole second gone since its start (the per-second pass, or the next frame when that pass runs
// a little early) begins the next one.
bool CountPacket(int index, bool inTable)
{
    ClientIoContext* ctx = inTable ? gObj[index].ConnectionContext : nullptr;
    if (ctx == nullptr)
        return true;
    return BelowPacketLimit(index, inTable, ctx->PacketCount.Add(1, GetTickCount()) + 1);
}

void LogStageError(const char* what, int index, uint8_t headCode, int line)
{
    const OBJECT_DATA* obj = gObjIndexInRange(index) ? &gObj[index] : nullptr;
    const char* ip = obj != nullptr && obj->lpUserData != nullptr ? obj->lpUserData->IpAddress : "";
    gLog.LogAddColor(LOG_RED, "error-L1 : CStreamPacketEngine %s Error : ip = %s account:%s name:%s HEAD:%x (%s,%d) State:%d",
                     what, ip, obj != nullptr ? obj->AccountID : "", obj != nullptr ? obj->Name : "", headCode,
                     kSource, line, obj != nullptr ? obj->Connected : 0);
}

// Stages one frame and takes it back out with the XOR step undone; false closes the connection.
bool StageFrame(const uint8_t* frame, int length, uint8_t headCode, int index, uint8_t* out)
{
    // A whole frame the stage would take goes straight to out (the size in its head is length); the stage
    // itself is for the frames it refuses, which keep its log lines.
    const int h = frame[0] == 0xC1 || frame[0] == 0xC3 ? 2 : 3;
    if (length > h && length < CStreamPacketEngine_Server::kBufferSize)
        return FrameXorUndoCopy(frame, out, length, h);
    CStreamPacketEngine_Server stage;
    if (length <= 0 || length >= CStreamPacketEngine_Server::kBufferSize || !stage.AddData(frame, length))
    {
        if (length <= 0 || length >= CStreamPacketEngine_Server::kBufferSize)
            gLog.LogAddColor(LOG_RED, "CStreamPacketEngine Adding Buffer Size Error %d", length);
        LogStageError("Adding", index, headCode, __LINE__);
        return false;
    }
    if (stage.ExtractPacket(out) != 0)
    {
        LogStageError("ExtractPacket", index, headCode, __LINE__);
        return false;
    }
    return true;
}

const char* AddressOfIndex(int index)
{
    const OBJECT_DATA* obj = gObjIndexInRange(index) ? &gObj[index] : nullptr;
    return obj != nullptr && obj->lpUserData != nullptr ? obj->lpUserData->IpAddress : "";
}

// A frame off the common path, with every check on its bytes as received; false closes the connection.
bool DispatchAsSent(const uint8_t* p, int size, int index, bool inTable)
{
    int ignored = 0;
    int headOffset = 0;
    ReadFrameHead(p, ignored, headOffset);
    const uint8_t type = p[0];
    if (type != 0xC3 && type != 0xC4)
    {
        const uint8_t headCode = p[headOffset < size ? headOffset : 0];
        std::array<uint8_t, CStreamPacketEngine_Server::kBufferSize> frame;
        if (!StageFrame(p, size, headCode, index, frame.data()))
            return false;
        if (!CountPacket(index, inTable))
            return false;
        gMomentFrameDispatch.Raise(headCode, frame.data(), size, index, 0);
        return true;
    }
    const int cipherLength = size - headOffset;
    if (cipherLength > CPacketEncrypt::kMaxCipherLength)
    {
        gLog.LogAddColor(LOG_RED, "error-L1 : cipher text %d over the cipher buffer %d (%s %d)", cipherLength,
                         CPacketEncrypt::kMaxCipherLength, kSource, __LINE__);
        return false;
    }
    // Filled before each use: nothing is cleared per frame.
    std::array<uint8_t, 3 + CPacketEncrypt::kAreaSize> plain;
    const int plainLength = g_PacketEncrypt.Decrypt(plain.data() + headOffset, p + headOffset, cipherLength);
    if (plainLength < 0)
    {
        if (type == 0xC3)
            gLog.LogAddColor(LOG_RED, "[%s][Packet-Decrypt BYTE] Error: ret < 0 %x/%x/%x)", AddressOfIndex(index), p[0],
                             p[1], p[2]);
        else
            gLog.LogAddColor(LOG_RED, "[Packet-Decrypt WORD] Error: ret < 0 %x/%x/%x)", p[0], p[1], p[2]);
        return true; // the frame is skipped, the connection stays
    }
    const int frameLength = plainLength + headOffset;
    const bool written = plainLength >= 1 && plainLength <= CPacketEncrypt::kAreaSize;
    const uint8_t headCode = written ? plain[static_cast<size_t>(headOffset)] : 0;
    if (written)
        ReheadAsPlain(plain.data(), headOffset, frameLength);
    if (!CountPacket(index, inTable))
        return false;
    if (!written || (type == 0xC3 && frameLength > 255))
    {
        gLog.LogAddColor(LOG_RED, "CStreamPacketEngine Adding Buffer Size Error %d", frameLength);
        LogStageError("Adding", index, headCode, __LINE__);
        return false;
    }
    std::array<uint8_t, CStreamPacketEngine_Server::kBufferSize> frame;
    if (!StageFrame(plain.data(), frameLength, headCode, index, frame.data()))
        return false;
    gMomentFrameDispatch.Raise(headCode, frame.data(), plainLength, index, 1);
    return true;
}

// Runs the steps of a read in order under the world lock: the sign of life, then each frame counted against
// the packet limit and dispatched, each bad frame's log lines. A frame behind one that closed the connection
// (or freed its slot) is not dispatched.
Dispatched DispatchReceived(const ReceivedBatch& batch, int index, const ReadCount& count)
{
    CopyDropPathSettings();
    const bool inTable = gObjIndexInRange(index); // the table's size is fixed while the server runs
    if (batch.signOfLife && inTable)
        SignOfLife(gObj[index], GetTickCount());
    ClientIoContext* ctx = inTable ? gObj[index].ConnectionContext : nullptr;
    const KeepingReaderSocketLock keeping(ctx);
    const uint64_t generation = ctx != nullptr ? ctx->Generation.load() : 0;
    // Within this hold of the lock only a frame handed to the dispatcher can close the connection or change
    // whether its frames are watched: both are looked at again after the first frame and after each such one.
    bool lookAgain = false;
    bool first = true;
    int watched = -1; // -1: not looked at since the last frame handed on
    int32_t counted = count.before;
    for (const ReceivedFrame& f : batch.frames)
    {
        if (lookAgain && ctx != nullptr && (ctx->Closing || ctx->Generation != generation))
            return Dispatched::Closing;
        bool handedOn = first;
        first = false;
        const uint8_t* p = batch.bytes.data() + f.at;
        switch (f.step)
        {
        case ReceivedStep::Ready:
            // A read counted as a whole reaches the kick at the same frame as one counted frame by frame.
            if (count.whole ? !BelowPacketLimit(index, inTable, ++counted) : !CountPacket(index, inTable))
                return Dispatched::Refused;
            // A frame the dispatcher ignores whoever sends it is only counted.
            if (f.ignored && watched < 0)
                watched = gMomentDispatchWatched.Ask(index).value_or(false) ? 1 : 0;
            if (!f.ignored || watched == 1)
            {
                gMomentRoutedFrameDispatch.Raise(f.route, f.headCode, p, f.length, index, f.enciphered);
                handedOn = true;
            }
            break;
        case ReceivedStep::AsSent:
            if (!DispatchAsSent(p, f.length, index, inTable))
                return Dispatched::Refused;
            handedOn = true;
            break;
        case ReceivedStep::HeadError:
            gLog.LogAdd("error-L1 : Header error (%s %d)lOfs:%d, size:%d", kSource, __LINE__, f.at, f.size);
            return Dispatched::Refused;
        case ReceivedStep::SizeZero:
            gLog.LogAdd("error-L1 : size %d", 0);
            return Dispatched::Refused;
        case ReceivedStep::TooLarge:
            gLog.LogAddColor(LOG_RED, "error-L1 : size %d over the receive buffer %d (%s %d)", f.size,
                             kClientBufferSize, kSource, __LINE__);
            return Dispatched::Refused;
        }
        if (handedOn)
        {
            lookAgain = true;
            watched = -1;
        }
    }
    if (batch.moved > 0)
        gLog.LogAdd("Message copy %d", batch.moved);
    return Dispatched::All;
}
} // namespace

bool IocpServerStart(uint16_t port)
{
    std::lock_guard<std::mutex> life(gEngineLifeLock);
    if (gEngine)
        return false;
    Engine* e = nullptr;
    WorldLock().SetReleaseHook(&WriteListedConnections);
    {
        // Sends look the engine up under the world lock.
        CsLock lock(WorldLock());
        CopyDropPathSettings();
        gEngine = std::make_unique<Engine>();
        gEngine->port = port;
        e = gEngine.get();
    }
    try
    {
        e->listener = std::thread(ListenerThread, e);
    }
    catch (const std::system_error& error)
    {
        gLog.LogAdd("CreateThread() failed with error %d", error.code().value());
        CsLock lock(WorldLock());
        gEngine.reset();
        return false;
    }
    std::unique_lock<std::mutex> guard(e->readyLock);
    e->readyCv.wait_for(guard, kStartWait, [e] { return e->ready; });
    return e->listening;
}

uint16_t IocpServerPort()
{
    std::lock_guard<std::mutex> life(gEngineLifeLock);
    return gEngine ? gEngine->boundPort.load() : 0;
}

void IocpServerStop()
{
    std::lock_guard<std::mutex> life(gEngineLifeLock);
    if (!gEngine)
        return;
    Engine* e = gEngine.get();
    e->stopping = true;
    e->listenIo.stop();
    if (e->listener.joinable())
        e->listener.join();
    if (e->acceptor)
    {
        boost::system::error_code ec;
        e->acceptor->close(ec);
    }
    {
        // Writes listed under this engine are dropped from now on; none is under way past this point.
        std::unique_lock<std::shared_mutex> gate(gWriteGate);
        ++gEngineEpoch;
        std::lock_guard<std::mutex> guard(gGatherLock);
        gGathered.clear();
    }
    {
        CsLock lock(WorldLock());
        LetReaderSocketLockGo();
        // The sockets belong to the engine's context: close and drop them before it goes.
        for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        {
            ClientIoContext* ctx = gObj[i].ConnectionContext;
            if (ctx == nullptr)
                continue;
            std::lock_guard<std::mutex> writeLock(ctx->WriteLock);
            std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
            ++ctx->Generation;
            ctx->SocketHandle.reset();
            ctx->SocketValid = false;
            ctx->WriteListed = false;
            ctx->Gathered = false;
            ctx->Send.Pending = 0;
            ctx->Send.SecondFill = 0;
        }
    }
    std::vector<std::shared_ptr<RefusedSocket>> refused;
    {
        std::lock_guard<std::mutex> guard(e->refusedLock);
        refused = e->refused;
    }
    for (const std::shared_ptr<RefusedSocket>& r : refused)
        CloseRefused(e, r);
    StopWorkers(e);
    for (std::thread& worker : e->workers)
        if (worker.joinable())
            worker.join();
    {
        // Closes still waiting were for this engine's connections, closed above.
        std::lock_guard<std::mutex> guard(gCloseLock);
        gPendingCloses.clear();
        gClosesRunning = false;
    }
    e->acceptor.reset();
    CsLock lock(WorldLock());
    gEngine.reset();
}

bool IocpRecvParse(ClientIoPart* recv, int index)
{
    ReceivedBatch& batch = ThisThreadsBatch();
    CsLock lock(WorldLock());
    CutReceivedFrames(recv->Buffer.data(), recv->Done, ReceiveCipher::Current(), batch);
    ClientIoContext* ctx = gObjIndexInRange(index) ? gObj[index].ConnectionContext : nullptr;
    const ReadCount count = ctx != nullptr ? CountRead(*ctx, batch, GetTickCount()) : ReadCount{};
    return DispatchReceived(batch, index, count) != Dispatched::Refused;
}

namespace
{
enum class Taken
{
    Queued,
    Refused,
    OnHolder, // a slice's send that only the world lock's holder may make
};

// ClientPacketSend's work, under the world lock; or, with a slice, on a pass worker while the lock's holder
// waits for it, which leaves the holder what logs, closes, enciphers or is observed.
Taken QueueFrame(int index, const uint8_t* frame, int length, ClientSliceSends* slice)
{
    if (!gObjIndexInRange(index) || frame == nullptr || length < 3)
    {
        if (slice != nullptr)
            return Taken::OnHolder;
        gLog.LogAdd("error-L2 : Index(%d) %x %x %x ", index, frame != nullptr && length > 0 ? frame[0] : 0,
                    frame != nullptr && length > 1 ? frame[1] : 0, frame != nullptr && length > 2 ? frame[2] : 0);
        return Taken::Refused;
    }
    OBJECT_DATA& obj = gObj[index];
    if (gStalkProtocol == 1 && obj.AccountID[0] != '\0' &&
        std::strncmp(obj.AccountID, gStalkProtocolId, sizeof(gStalkProtocolId)) == 0)
    {
        if (slice != nullptr)
            return Taken::OnHolder;
        gLog.HexDump("DATA SEND", frame, static_cast<size_t>(length));
    }
    if (gPacketObserver)
    {
        if (slice != nullptr)
            return Taken::OnHolder;
        gPacketObserver(index, frame, length);
        return Taken::Queued;
    }
    if (obj.OffTrade != 0 || !gEngine)
        return Taken::Refused; // without the engine no client is connected

    const uint8_t* out = frame;
    int outLength = length;
    std::array<uint8_t, kCipherBufferSize>& cipher = gEngine->cipher;
    switch (frame[0])
    {
    case 0xC1:
    case 0xC2:
        break;
    case 0xC3:
    case 0xC4:
    {
        if (slice != nullptr)
            return Taken::OnHolder; // one cipher buffer
        const int head = frame[0] == 0xC3 ? 2 : 3;
        const int plainLength = length - (head - 1);
        const int cipherLength = (plainLength / 16 + 1) * 16 + 1;
        // An enciphered frame must fit the cipher buffer and, for C3, its one-byte size.
        const int limit = frame[0] == 0xC3 ? 255 : kCipherBufferSize;
        if (plainLength > CPacketEncrypt::kMaxPlainLength || cipherLength + head > limit)
        {
            gLog.LogAddColor(LOG_RED, "error-L2 : [%d] enciphered frame %x/%x too long (%d) (%s %d)", index, frame[0],
                             frame[head], length, kSource, __LINE__);
            CloseClient(index);
            return Taken::Refused;
        }
        const int written = g_PacketEncrypt.Encrypt(cipher.data() + head, frame + (head - 1), plainLength);
        const int total = written + head;
        cipher[0] = frame[0];
        if (head == 2)
            cipher[1] = static_cast<uint8_t>(total);
        else
        {
            cipher[1] = static_cast<uint8_t>(total >> 8);
            cipher[2] = static_cast<uint8_t>(total & 0xFF);
        }
        out = cipher.data();
        outLength = total;
        break;
    }
    default:
        return Taken::Refused;
    }

    if (obj.Connected < PLAYER_CONNECTED)
        return Taken::Refused;
    if (outLength > kClientBufferSize)
    {
        if (slice != nullptr)
            return Taken::OnHolder;
        gLog.LogAdd("Error : Max msg(%d) %s %d", outLength, kSource, __LINE__);
        CloseClient(index);
        return Taken::Refused;
    }
    ClientIoContext* ctx = obj.ConnectionContext;
    if (ctx == nullptr)
        return Taken::Refused;
    std::unique_lock<std::mutex> ownLock;
    std::unique_lock<std::mutex>& socketLock = QueueLock(ctx, slice != nullptr, ownLock);
    if (ctx->PeerGone)
    {
        CountGoneDrop(ctx, outLength);
        return Taken::Refused; // counted, not logged: a mass close would write a line for each of thousands
    }
    if (ctx->Closing || !ctx->SocketValid)
    {
        if (slice != nullptr)
            return Taken::OnHolder;
        // A closing connection takes nothing after its last answer; said once, not for every frame.
        if (!ctx->DropLogged)
        {
            ctx->DropLogged = true;
            gLog.LogAdd("(%d) frames to a closed connection are dropped [%s][%s] %s", index, obj.AccountID, obj.Name,
                        AddressOfIndex(index));
        }
        return Taken::Refused;
    }
    ClientIoPart& send = ctx->Send;
    if (send.SecondFill + outLength >= kClientBufferSize)
    {
        if (PeerClosed(ctx))
        {
            // The queue is full because no one reads it any more: dropped quietly, the read's end closes it.
            DropForGonePeer(ctx);
            CountGoneDrop(ctx, outLength);
            return Taken::Refused;
        }
        if (slice != nullptr)
            return Taken::OnHolder;
        // A queue that overflows closes the connection (true: the frame was taken in, the close is on);
        // a frame that alone fills the buffer is refused.
        const bool queued = send.SecondFill > 0;
        if (queued)
            gLog.LogAdd("(%d)error-L2 MAX BUFFER OVER %d %d %d [%s][%s]", index, send.SecondFill, send.Total,
                        outLength, obj.AccountID, obj.Name);
        else
            gLog.LogAdd("(%d)error-L2 MAX BUFFER OVER %d %d [%s][%s]", index, send.Total, outLength, obj.AccountID,
                        obj.Name);
        socketLock.unlock();
        CloseClient(index);
        return queued ? Taken::Queued : Taken::Refused;
    }
    const int32_t before = send.SecondFill;
    std::memcpy(send.SecondBuffer.data() + send.SecondFill, out, static_cast<size_t>(outLength));
    send.SecondFill += outLength;
    ctx->SendTail.store(send.SecondBuffer.data() + send.SecondFill, std::memory_order_relaxed);
    if (slice != nullptr)
        ++slice->frames;
    else
        ++ClientWrites().frames;
    if (slice == nullptr && tReadingIndex >= 0 && tReadingIndex != index && send.SecondFill < kGatherFill)
    {
        // Queued by another connection's read or close: it waits for this connection's own next write, or the
        // gathering; a queue past the mark goes out when the world lock is let go, long before it could fill.
        if (!ctx->Gathered)
        {
            ctx->Gathered = true;
            std::lock_guard<std::mutex> guard(gGatherLock);
            gGathered.push_back({ctx, gEngineEpoch.load()});
        }
    }
    else
    {
        // Listed once; but the reader's own answer, and a queue that has just passed the mark, are listed on this
        // thread too while the connection waits on another's list (a pass's share behind busy workers): a second
        // write of a queue already written finds it empty. A slice lists on its own list, which its holder takes.
        std::vector<ListedWrite>& list = slice != nullptr ? slice->listed : tListedWrites;
        const bool crossed = before < kGatherFill && send.SecondFill >= kGatherFill;
        const bool onThisList = !list.empty() && list.back().ctx == ctx;
        if (!ctx->WriteListed || ((crossed || tReadingIndex == index) && !onThisList))
        {
            ctx->WriteListed = true;
            list.push_back({ctx, gEngineEpoch.load()});
        }
    }
    return Taken::Queued;
}
} // namespace

bool ClientPacketSend(int index, const void* data, int length)
{
    if (index < ObjectFirstUserIndex())
        return true;
    CsLock lock(WorldLock());
    return QueueFrame(index, static_cast<const uint8_t*>(data), length, nullptr) == Taken::Queued;
}

bool ClientSendsInSlices()
{
    return gEngine && !gPacketObserver;
}

SliceSend ClientPacketSendInSlice(int index, const void* frame, int length, ClientSliceSends& sends)
{
    if (index < ObjectFirstUserIndex())
        return SliceSend::Done;
    const Taken taken = QueueFrame(index, static_cast<const uint8_t*>(frame), length, &sends);
    return taken == Taken::OnHolder ? SliceSend::OnHolder : SliceSend::Done;
}

void ClientSliceSendsDone(ClientSliceSends& sends)
{
    ClientWrites().frames += sends.frames;
    tListedWrites.insert(tListedWrites.end(), sends.listed.begin(), sends.listed.end());
    sends.frames = 0;
    sends.listed.clear();
}

void ReadAheadClientSend(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    __builtin_prefetch(&o.Connected); // and ConnectionContext
    __builtin_prefetch(&o.Type);      // and AccountID
    __builtin_prefetch(&o.OffTrade);
    __builtin_prefetch(&o.Live);
}

void ReadAheadClientConnection(int index)
{
    const ClientIoContext* ctx = ConnectionAt(index);
    if (ctx == nullptr)
        return;
    __builtin_prefetch(&ctx->Send.SecondBuffer);
    __builtin_prefetch(&ctx->Send.SecondFill, 1);
    __builtin_prefetch(&ctx->SocketLock, 1); // and the queue's end
    __builtin_prefetch(&ctx->PeerGone, 1);   // and the other flags
}

void ReadAheadClientQueue(int index)
{
    // A prefetch never faults: a stale end costs a useless load at most.
    if (const ClientIoContext* ctx = ConnectionAt(index))
        __builtin_prefetch(ctx->SendTail.load(std::memory_order_relaxed), 1);
}

void CloseClient(int index)
{
    CsLock lock(WorldLock());
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error-L1 : CloseClient index error");
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected == PLAYER_EMPTY)
    {
        gLog.LogAdd("error-L1 : CloseClient connect error");
        return;
    }
    if (obj.OffLevel != 0)
    {
        obj.CloseTick = GetTickCount();
        return;
    }
    if (obj.OffTrade != 0)
    {
        gMomentOfflineTraderClosed.Raise(0, index);
        return;
    }
    ClientIoContext* ctx = obj.ConnectionContext;
    if (ctx != nullptr && ctx->SocketValid && SocketOpen(ctx))
        BeginClose(ctx);
    obj.Socket = -1;
}

uint64_t ClientConnectionGeneration(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].ConnectionContext == nullptr)
        return 0;
    return gObj[index].ConnectionContext->Generation.load();
}

bool ClientClosing(int index)
{
    CsLock lock(WorldLock());
    return ClosingAt(index);
}

void CloseClientContext(ClientIoContext* ctx)
{
    CsLock lock(WorldLock());
    if (ctx == nullptr || !gObjIsUserIndex(ctx->Index))
        return;
    const int index = ctx->Index;
    OBJECT_DATA& obj = gObj[index];
    if (obj.OffLevel != 0)
    {
        obj.CloseTick = GetTickCount();
        return;
    }
    if (obj.OffTrade != 0)
    {
        gMomentOfflineTraderClosed.Raise(0, index);
        return;
    }
    if (!ReleaseSocket(ctx))
        return;
    obj.Socket = -1;
    gMomentClientSlotFreed.Raise(index);
}

void CloseOfflineConnection(int index)
{
    CsLock lock(WorldLock());
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    ClientIoContext* ctx = obj.ConnectionContext;
    if (ctx != nullptr && ctx->SocketValid && SocketOpen(ctx))
        BeginClose(ctx, true);
}

void SetClientPacketObserverForTest(ClientPacketObserver observer)
{
    CsLock lock(WorldLock());
    gPacketObserver = std::move(observer);
}

void ClientIoReleaseIdleBuffers(ClientIoContext* ctx)
{
    if (ctx == nullptr)
        return;
    LetReaderSocketLockGo();
    std::lock_guard<std::mutex> recvLock(ctx->RecvLock);
    std::lock_guard<std::mutex> writeLock(ctx->WriteLock);
    std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
    if (SocketOpen(ctx) || ctx->SocketValid || ctx->Send.Pending != 0 || ctx->WriteListed || ctx->Gathered)
        return;
    for (std::vector<uint8_t>* buffer : {&ctx->Recv.Buffer, &ctx->Send.Buffer, &ctx->Send.SecondBuffer})
        std::vector<uint8_t>().swap(*buffer);
    ctx->Recv.Done = 0;
    ctx->Send.Total = ctx->Send.Done = ctx->Send.SecondFill = 0;
}

void ClientPacketCountSecondStep(int index)
{
    CsLock lock(WorldLock());
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    // Whatever the state: frames sent at the character list count as well as frames in play.
    CopyDropPathSettings();
    if (obj.Connected == PLAYER_EMPTY || obj.lpUserData == nullptr || obj.ConnectionContext == nullptr)
        return;
    obj.ConnectionContext->PacketCount.Roll(GetTickCount());
}
