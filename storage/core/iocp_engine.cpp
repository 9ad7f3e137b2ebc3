#include "storage/core/iocp_engine.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/console.h"
#include "platform/ticks.h"
#include "storage/core/drain_wait.h"
#include "storage/core/query.h"
#include "storage/core/server_info_displayer.h"

#include <boost/asio/post.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

namespace asio = boost::asio;
using boost::asio::ip::tcp;

KsIocpEngine gKsEngine;

int KsDataSend(int slot, const uint8_t* frame, int size, const char* caller)
{
    return gKsEngine.DataSend(slot, frame, size, caller);
}

void KsCloseClient(int slot)
{
    gKsEngine.CloseClient(slot);
}

namespace
{
struct QueueInfo
{
    const char* name;     // the status-bar text without its number
    int serviceType;
    const char* overflow; // the line while the queue is full
    int line;
};

constexpr QueueInfo kQueues[KS_QUEUE_COUNT] = {
    {"KS Queue (1)", ST_KESTRIN, "error : Q1 Loop MAX", 1094},
    {"KS Queue (2)", ST_KESTRIN, "error : Q2 Loop MAX", 1139},
    {"KS Queue (3)", ST_KESTRIN, "error : Q3 Loop MAX", 1184},
    {"KS Queue (4)", ST_KESTRIN, "error : Q4 Loop MAX", 1229},
    {"KS Queue (5)", ST_KESTRIN, "error : Q5 Loop MAX", 1274},
    {"PN Queue", ST_PELLAM, "error : PNQ Loop MAX", 1319},
    {"QUORIN Queue", ST_EXKESTRIN, "error : EXKSQ Loop MAX", 1364},
};

const char* ListenerName(int type)
{
    switch (type)
    {
    case ST_PELLAM:
        return "ST_PELLAM";
    case ST_KESTRIN:
        return "ST_KESTRIN";
    default:
        return "ST_EXKESTRIN";
    }
}

bool ValidType(int type)
{
    return type >= ST_PELLAM && type <= ST_EXKESTRIN;
}

// The frame the queue thread's handler runs: its slot and connection (slot -1: none).
thread_local int tRequestSlot = -1;
thread_local uint64_t tRequestConnection = 0;
thread_local uint32_t tRequestArrived = 0;
thread_local bool tRequestRegistered = false;
thread_local std::unique_ptr<KsPrepared>* tRequestPrepared = nullptr;
// The queue whose thread this is (-1: no queue's).
thread_local int tQueue = -1;

class RequestScope
{
public:
    RequestScope(int slot, uint64_t connection, uint32_t arrived = 0, bool registered = false,
                 std::unique_ptr<KsPrepared>* prepared = nullptr)
        : slot_(tRequestSlot), connection_(tRequestConnection), arrived_(tRequestArrived),
          registered_(tRequestRegistered), prepared_(tRequestPrepared)
    {
        tRequestSlot = slot;
        tRequestConnection = connection;
        tRequestArrived = arrived;
        tRequestRegistered = registered;
        tRequestPrepared = prepared;
    }
    ~RequestScope()
    {
        tRequestSlot = slot_;
        tRequestConnection = connection_;
        tRequestArrived = arrived_;
        tRequestRegistered = registered_;
        tRequestPrepared = prepared_;
    }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

private:
    int slot_;
    uint64_t connection_;
    uint32_t arrived_;
    bool registered_;
    std::unique_ptr<KsPrepared>* prepared_;
};

// How many of a queue's next frames are prepared ahead: enough that the preparing thread wakes once for several,
// few enough that what is prepared (a save's statement is tens of kilobytes) stays small.
constexpr size_t kPrepareDepth = 16;
// A connection that waits for room in a full queue is read again once the queue is below this: the bytes it held
// then go in at once, and a read or two more, before it waits again.
constexpr int kRoomAgainBelow = KsRecvQueue::kMaxEntries * 9 / 10;
constexpr uint32_t kFullLineEveryMs = 1000;

void ResetHalf(KsIoHalf& half, int operation)
{
    half.backlog.clear();
    half.backlog.shrink_to_fit();
    half.backlogStart = 0;
    half.total = 0;
    half.done = 0;
    half.operation = operation;
    half.pending = false;
}
}

int KsQueueForFrame(int serviceType, uint8_t headCode)
{
    switch (serviceType)
    {
    case ST_PELLAM:
        return KS_QUEUE_PELLAM;
    case ST_EXKESTRIN:
        return KS_QUEUE_EXKESTRIN;
    case ST_KESTRIN:
        break;
    default:
        return -1;
    }
    switch (headCode)
    {
    case 0x03:
    case 0x08:
    case 0x09:
    case 0x12:
    case 0xEA: // the change of an account's warehouse: after the warehouse's saves that came before it
        return KS_QUEUE_STORAGE_1 + 1;
    case 0x52:
    case 0x53:
    case 0x55:
        return KS_QUEUE_STORAGE_1 + 2;
    case 0x01:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x0A: // the joint save of two characters: on the thread and connection of the character saves
    case 0x0C: // the answered save of a move, likewise
    case 0x0D: // the confirmation of an account's saves: after those that came before it
    case 0x11:
    case 0x60:
    case 0xAE:
    case 0xC4:
    case 0xDA:
    case 0xF3: // the battlefield's copy of a character: after the character's saves that came before it
    case 0xFA:
    case 0xFB:
        return KS_QUEUE_STORAGE_1 + 3;
    case 0xF6:
    case 0xF7:
        return KS_QUEUE_STORAGE_1 + 4;
    default:
        return KS_QUEUE_STORAGE_1;
    }
}

KsIocpEngine::KsIocpEngine()
{
    for (int q = 0; q < KS_QUEUE_COUNT; ++q)
        queues_[static_cast<size_t>(q)] = std::make_unique<KsRecvQueue>(kQueues[q].name);
    for (int t = ST_PELLAM; t <= ST_EXKESTRIN; ++t)
        listeners_[static_cast<size_t>(t)].type = t;
}

KsIocpEngine::~KsIocpEngine()
{
    Shutdown();
}

void KsIocpEngine::Shutdown()
{
    ShutdownQueues();
    StopServerEngine();
}

void KsIocpEngine::SetHandler(int serviceType, KsProtocolHandler handler, KsKeepAfterClose keep)
{
    if (!ValidType(serviceType))
        return;
    handlers_[static_cast<size_t>(serviceType)] = std::move(handler);
    keepAfterClose_[static_cast<size_t>(serviceType)] = std::move(keep);
}

void KsIocpEngine::SetPrepareAhead(int serviceType, KsPrepareAhead ahead)
{
    if (ValidType(serviceType))
        prepareAhead_[static_cast<size_t>(serviceType)] = std::move(ahead);
}

bool KsIocpEngine::AllocServerSlots(int maxServer)
{
    CsLock guard(slotLock_);
    slots_.clear();
    try
    {
        int count = 4 * std::max(maxServer, 1);
        slots_.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            auto slot = std::make_unique<KsServerSlot>();
            slot->io = std::make_unique<KsIoContext>();
            slot->io->slot = i;
            slot->io->recv.first = std::make_unique<uint8_t[]>(KS_IO_BUFFER_SIZE);
            slot->io->send.first = std::make_unique<uint8_t[]>(KS_IO_BUFFER_SIZE);
            slots_.push_back(std::move(slot));
        }
    }
    catch (const std::bad_alloc&)
    {
        slots_.clear();
        gLog.LogAddWarning("[Server Engine] Memory Allocation Error");
        return false;
    }
    connectedCount_.store(0);
    return true;
}

int KsIocpEngine::StartServerEngine(const KsEngineSettings& settings)
{
    if (settings.kestrinOnlyMode)
    {
        gLog.LogAdd("[IOCP] Using Kestrin-ONLY functionality");
        if (settings.useKestrin && StartListener(settings.kestrinPort, ST_KESTRIN))
            WaitListening(ST_KESTRIN);
        return 1;
    }
    gLog.LogAdd("[IOCP] Using normal functionality");
    if (settings.usePellam && StartListener(settings.pellamPort, ST_PELLAM))
        WaitListening(ST_PELLAM);
    if (settings.useKestrin && StartListener(settings.kestrinPort, ST_KESTRIN))
        WaitListening(ST_KESTRIN);
    if (settings.useExKestrin && StartListener(settings.exKestrinPort, ST_EXKESTRIN))
        WaitListening(ST_EXKESTRIN);
    return 1;
}

int KsIocpEngine::StartListener(uint16_t port, int serviceType)
{
    if (!ValidType(serviceType))
        return 0;
    if (listenerCount_ >= KS_MAX_SERVER_TYPE)
    {
        gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "Error", "[IOCP] MAX_SERVER_TYPE reached!");
        return 0;
    }
    Listener& l = listeners_[static_cast<size_t>(serviceType)];
    if (l.started)
        return 0;
    l.port = port;
    l.state = 0;
    try
    {
        l.thread = std::thread([this, serviceType] { ListenerThread(serviceType); });
    }
    catch (const std::system_error& e)
    {
        gLog.LogAdd("[IOCP] CreateThread() failed with error %d - ServerCount : %d", e.code().value(), listenerCount_);
        return 0;
    }
    l.started = true;
    ++listenerCount_;
    return 1;
}

void KsIocpEngine::SetListenState(Listener& l, int state)
{
    {
        std::lock_guard guard(l.stateMutex);
        l.state = state;
    }
    l.stateChanged.notify_all();
}

bool KsIocpEngine::WaitListening(int serviceType, int timeoutMs)
{
    if (!ValidType(serviceType))
        return false;
    Listener& l = listeners_[static_cast<size_t>(serviceType)];
    std::unique_lock guard(l.stateMutex);
    l.stateChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&l] { return l.state != 0; });
    return l.state == 1;
}

uint16_t KsIocpEngine::ListenPort(int serviceType)
{
    if (!ValidType(serviceType))
        return 0;
    Listener& l = listeners_[static_cast<size_t>(serviceType)];
    std::lock_guard guard(l.stateMutex);
    return l.boundPort;
}

int KsIocpEngine::BindListeners(const KsEngineSettings& settings)
{
    const std::pair<bool, std::pair<uint16_t, int>> wanted[] = {
        {!settings.kestrinOnlyMode && settings.usePellam, {settings.pellamPort, ST_PELLAM}},
        {settings.useKestrin, {settings.kestrinPort, ST_KESTRIN}},
        {!settings.kestrinOnlyMode && settings.useExKestrin, {settings.exKestrinPort, ST_EXKESTRIN}},
    };
    for (const auto& [use, listener] : wanted)
    {
        if (!use)
            continue;
        listeners_[static_cast<size_t>(listener.second)].port = listener.first;
        if (!BindListener(listener.second))
            return 0;
    }
    return 1;
}

bool KsIocpEngine::BindListener(int serviceType)
{
    Listener& l = listeners_[static_cast<size_t>(serviceType)];
    l.acceptIo = std::make_unique<asio::io_context>();
    auto acceptor = std::make_unique<tcp::acceptor>(*l.acceptIo);
    boost::system::error_code ec;
    acceptor->open(tcp::v4(), ec);
    if (ec)
    {
        gLog.LogAdd("WSASocket() failed with error %d", ec.value());
        return false;
    }
    // Lets a restarted server take its port while old connections linger; a second listener on the port is
    // still refused.
    acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBindRetryMs);
    bool waitLogged = false;
    int nobody = 0; // looks in a row that found nobody holding the port
    for (;;)
    {
        acceptor->bind(tcp::endpoint(tcp::v4(), l.port), ec);
        // An outgoing connection of ours or of another program may hold the port for a moment, in the range
        // the system hands out for them; a listener holding it is another instance, and waiting would not help.
        if (!ec || std::chrono::steady_clock::now() >= giveUp)
            break;
        const PortHolder holder = PortHolderOf(l.port);
        if (!KsBindTriesAgain(ec, holder, nobody))
            break;
        if (holder == PortHolder::Nobody)
        {
            // Freed just now, or being freed: the next bind a moment later takes it.
            ++nobody;
            std::this_thread::sleep_for(std::chrono::milliseconds(kBindNobodyPauseMs));
            continue;
        }
        nobody = 0;
        if (!waitLogged)
            gLog.LogAddColor(LOG_ORANGE, "[IOCP] Port %d of %s is held by an outgoing connection: waiting for it",
                             l.port, ListenerName(serviceType));
        waitLogged = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kBindRetryPauseMs));
    }
    if (ec)
    {
        // The port and its holder first, then the warning every operator of the program knows.
        gLog.LogAddColor(LOG_RED, "[IOCP] %s: Kestrin stops",
                         BindFailureLine(l.port, ListenerName(serviceType), ec.value(), ec.message()).c_str());
        gLog.LogAddWarning("bind error : eKestrin can't be launched twice");
        if (fatal_)
            fatal_();
        return false;
    }
    // The system's longest backlog: world servers reconnecting together are not turned away.
    acceptor->listen(SOMAXCONN, ec);
    if (ec)
    {
        gLog.LogAdd("listen() failed with error %d", ec.value());
        if (fatal_)
            fatal_();
        return false;
    }
    l.acceptor = std::move(acceptor);
    return true;
}

bool KsBindTriesAgain(const boost::system::error_code& bindError, PortHolder holder, int nobodyBefore)
{
    if (bindError != asio::error::address_in_use)
        return false;
    switch (holder)
    {
    case PortHolder::Connections:
        return true;
    case PortHolder::Nobody:
        return nobodyBefore < kBindNobodyLooks - 1;
    case PortHolder::Listener:
        return false;
    }
    return false;
}

void KsIocpEngine::WorkerThread(Listener& l)
{
    for (;;)
    {
        try
        {
            l.io->run();
            return;
        }
        catch (const std::exception& e)
        {
            gLog.LogAddColor(LOG_RED, "Error Thread : GetQueueCompletionStatus( %s )", e.what());
        }
    }
}

void KsIocpEngine::ListenerThread(int serviceType)
{
    Listener& l = listeners_[static_cast<size_t>(serviceType)];
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    int workers = static_cast<int>(2 * cores);
    if (workers > KS_MAX_WORKERS)
    {
        workers = KS_MAX_WORKERS;
        gLog.LogAddColor(LOG_ORANGE, "[NOTICE]: IOCP Thread Handles set to 16");
    }
    l.io = std::make_unique<asio::io_context>();
    l.work = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(l.io->get_executor());
    for (int i = 0; i < workers; ++i)
    {
        try
        {
            l.workers.emplace_back([this, &l] { WorkerThread(l); });
        }
        catch (const std::system_error& e)
        {
            gLog.LogAdd("CreateThread() failed with error %d", e.code().value());
        }
    }
    StartQueueThreads(serviceType);

    // Bound already when the program reserved its ports before its database links.
    const bool bound = l.acceptor || BindListener(serviceType);
    boost::system::error_code ec;
    if (bound)
    {
        {
            std::lock_guard guard(l.stateMutex);
            l.boundPort = l.acceptor->local_endpoint(ec).port();
        }
        gLog.LogAddColor(RGB(0, 128, 0), "[IOCP] %s Start! PORT [ %d ]", ListenerName(serviceType), l.boundPort);
        SetListenState(l, 1);
        StartAccept(l);
        l.acceptIo->run();
    }
    else
        SetListenState(l, -1);
    // The listener is done: its workers end with it.
    l.work.reset();
    l.io->stop();
    for (std::thread& t : l.workers)
        if (t.joinable())
            t.join();
    l.workers.clear();
    if (l.acceptor)
    {
        l.acceptor->close(ec);
        l.acceptor.reset();
    }
}

void KsIocpEngine::StartAccept(Listener& l)
{
    l.acceptor->async_accept(*l.io, [this, &l](const boost::system::error_code& ec, tcp::socket socket) {
        OnAccepted(l, ec, std::move(socket));
    });
}

void KsIocpEngine::OnAccepted(Listener& l, const boost::system::error_code& ec, tcp::socket socket)
{
    if (ec == asio::error::operation_aborted || !l.acceptor || !l.acceptor->is_open())
        return;
    if (ec)
    {
        gLog.LogAdd("WSAAccept() failed with error %d", ec.value());
        StartAccept(l);
        return;
    }
    boost::system::error_code ignored;
    std::string address = socket.remote_endpoint(ignored).address().to_string();
    if (!allowed_.IsAllowed(address))
    {
        gLog.LogAddColor(LOG_RED, "[Server Engine] Refused : IP : %s is not in AllowedIPList.ini - ServerType : %d",
                         address.c_str(), l.type);
        socket.close(ignored);
        StartAccept(l);
        return;
    }
    {
        CsLock typeLock(l.lock);
        int slot = -1;
        {
            CsLock guard(slotLock_);
            for (size_t i = 0; i < slots_.size(); ++i)
            {
                if (slots_[i]->number.load() == -1)
                {
                    slot = static_cast<int>(i);
                    break;
                }
            }
            if (slot < 0)
            {
                gLog.LogAddColor(LOG_RED, "error-L2 : ServerIndex = -1");
                socket.close(ignored);
            }
            else
            {
                KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
                s.number.store(slot);
                s.connection.store(connectionCounter_.fetch_add(1) + 1);
                std::memset(s.address, 0, sizeof s.address);
                std::strncpy(s.address, address.c_str(), sizeof s.address - 1);
                s.connected.store(1);
                s.type.store(l.type);
                s.socket = std::make_unique<tcp::socket>(std::move(socket));
                s.handler = &handlers_[static_cast<size_t>(l.type)];
                s.listenerPort.store(static_cast<int16_t>(l.boundPort));
                // What a previous connection of the slot left behind.
                s.serverCode.store(-1);
                s.serverGroup.store(-1);
                s.peerKind.store(0);
                s.registeredConnection.store(0);
                s.closing = false;
                {
                    std::lock_guard guard(lingerLock_);
                    s.framesQueued = 0;
                }
                s.goneLogged = false;
                s.closeNotified = false;
                gLog.LogAdd("[Server Engine] Connect : Index : %d - IP : %s - ServerType : %d", slot, s.address,
                            l.type);
                connectedCount_.fetch_add(1);
            }
        }
        if (slot >= 0)
        {
            KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
            ResetHalf(s.io->recv, 0);
            ResetHalf(s.io->send, 1);
            s.io->outstanding = 0;
            if (!PostReceive(slot))
            {
                gLog.LogAddColor(LOG_RED, "error-L1 : WSARecv() failed with error %d", errno);
                CloseAndRelease(slot);
            }
        }
    }
    StartAccept(l);
}

void KsIocpEngine::StartQueueThreads(int serviceType)
{
    std::lock_guard guard(queueThreadsLock_);
    for (int q = 0; q < KS_QUEUE_COUNT; ++q)
    {
        if (kQueues[q].serviceType != serviceType)
            continue;
        const KsPrepareAhead& ahead = prepareAhead_[static_cast<size_t>(serviceType)];
        bool prepares = false;
        for (int head = 0; head <= 0xFF && ahead.wants && ahead.prepare && !prepares; ++head)
            prepares = ahead.wants(static_cast<uint8_t>(head)) &&
                       KsQueueForFrame(serviceType, static_cast<uint8_t>(head)) == q;
        try
        {
            queueThreads_.emplace_back([this, q] { QueueThread(q); });
            if (prepares)
                queueThreads_.emplace_back([this, q] { PrepareThread(q); });
        }
        catch (const std::system_error& e)
        {
            gLog.LogAdd("CreateThread() failed with error %d", e.code().value());
        }
    }
}

namespace
{
// Storage queue 1 runs at the highest priority, queue 4 above normal: a nice value below the
// process's own. Without the right to raise it the queue runs at normal priority.
void RaiseQueuePriority(int queue)
{
    int raise = queue == KS_QUEUE_STORAGE_1 ? 2 : queue == KS_QUEUE_STORAGE_1 + 3 ? 1 : 0;
    if (raise == 0)
        return;
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, 0);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice - raise) != 0)
        gLog.LogAdd("SetThreadPriority() failed with error %d", errno);
}
}

void KsIocpEngine::QueueThread(int queue)
{
    tQueue = queue;
    RaiseQueuePriority(queue);
    const QueueInfo& info = kQueues[queue];
    KsRecvQueue& q = *queues_[static_cast<size_t>(queue)];
    const KsProtocolHandler& handler = handlers_[static_cast<size_t>(info.serviceType)];
    const KsKeepAfterClose& keep = keepAfterClose_[static_cast<size_t>(info.serviceType)];
    std::vector<uint8_t> buffer(KS_IO_BUFFER_SIZE);
    uint32_t lastOverflowLine = 0;
    bool overflowLogged = false;
    uint64_t droppedConnection = 0; // the closed connection whose dropped frames were logged last
    KsRecvNode node;
    int held = 0;
    // The thread sleeps until a frame arrives; each frame runs with the handler of its queue's service.
    while (q.WaitPop(node, held))
    {
        RoomInQueue(queue, held - 1);
        if (held > KsRecvQueue::kMaxEntries - 1)
        {
            // Once a second rather than for every frame: the refusals are counted by the queue.
            uint32_t now = GetTickCount();
            if (!overflowLogged || now - lastOverflowLine >= 1000)
            {
                gLog.LogAddColor(LOG_RED, "%s %s %d", info.overflow, "giocp", info.line);
                lastOverflowLine = now;
                overflowLogged = true;
            }
        }
        if (node.task)
        {
            // Handed back for a request this queue took: it decides itself what reaches a connection that has gone.
            CQuery::ClearGaveUpForStop();
            try
            {
                RequestScope scope(node.slot, node.connection, node.arrived);
                node.task();
            }
            catch (const std::exception& e)
            {
                gLog.LogAddColor(LOG_RED, "[%s] A handed-back task failed: %s", info.name, e.what());
            }
            node.task = nullptr;
            if (CQuery::GaveUpForStop())
                cutShort_[static_cast<size_t>(queue)].push_back({info.serviceType, queue, node.slot, 0, {}, node.registered});
            continue;
        }
        int size = static_cast<int>(std::min<size_t>(node.frame.size(), buffer.size()));
        std::memcpy(buffer.data(), node.frame.data(), static_cast<size_t>(size));
        node.frame = {};
        CQuery::ClearGaveUpForStop();
        RunFrame(info.name, handler, keep, node, buffer.data(), size, droppedConnection);
        node.prepared.reset();
        // Its database away, the stop cut it short: it is kept with the frames that did not run.
        if (CQuery::GaveUpForStop())
            cutShort_[static_cast<size_t>(queue)].push_back(
                {info.serviceType, queue, node.slot, node.headCode,
                 std::vector<uint8_t>(buffer.begin(), buffer.begin() + size), node.registered});
        FrameDone(node.slot, node.connection);
    }
}

void KsIocpEngine::PrepareThread(int queue)
{
    const QueueInfo& info = kQueues[queue];
    KsRecvQueue& q = *queues_[static_cast<size_t>(queue)];
    const KsPrepareAhead& ahead = prepareAhead_[static_cast<size_t>(info.serviceType)];
    KsRecvNode copy;
    for (;;)
    {
        try
        {
            if (!q.WaitAhead(kPrepareDepth, ahead.wants, copy))
                return;
            if (auto prepared = ahead.prepare(copy.headCode, copy.frame.data(), static_cast<int>(copy.frame.size())))
                q.Attach(copy.seq, std::move(prepared));
        }
        catch (const std::exception& e)
        {
            // The frame's handler does the work itself when its turn comes.
            gLog.LogAddColor(LOG_RED, "[%s] Preparing a frame ahead failed: %s", info.name, e.what());
        }
    }
}

void KsIocpEngine::RunFrame(const char* queueName, const KsProtocolHandler& handler, const KsKeepAfterClose& keep,
                            KsRecvNode& node, const uint8_t* frame, int size, uint64_t& droppedConnection)
{
    if (!handler)
    {
        gLog.LogAdd("[DelayHandler] ProtocolCore IS NULL -> Index : %d", node.slot);
        return;
    }
    // A frame of a connection that has gone runs only when it stores data and answers nothing.
    if (!ConnectionCurrent(node.slot, node.connection) && !(keep && keep(node.headCode, frame, size)))
    {
        if (droppedConnection != node.connection)
        {
            droppedConnection = node.connection;
            gLog.LogAdd("[DelayHandler] The connection of Index : %d has closed: its frames are dropped (%s)",
                        node.slot, queueName);
        }
        return;
    }
    try
    {
        RequestScope scope(node.slot, node.connection, node.arrived, node.registered, &node.prepared);
        handler(node.slot, node.headCode, frame, size);
    }
    catch (const std::exception& e)
    {
        gLog.LogAddColor(LOG_RED, "[%s] The handler of head 0x%02X failed: %s", queueName, node.headCode, e.what());
    }
}

void KsIocpEngine::FrameDone(int slot, uint64_t connection)
{
    if (framesInQueues_.fetch_sub(1) == 1)
    {
        std::lock_guard guard(framesLock_);
        framesRun_.notify_all();
    }
    if (slot < 0 || slot >= static_cast<int>(slots_.size()))
        return;
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    // Not under the type lock: the receiving side holds it while it parses a whole read, and a queue's next frame
    // would wait for that.
    Lingering finished;
    {
        std::lock_guard guard(lingerLock_);
        auto it = lingering_.find(connection);
        if (it == lingering_.end())
        {
            if (s.number.load() != -1 && s.connection.load() == connection && s.framesQueued > 0)
                --s.framesQueued;
            return;
        }
        if (--it->second.frames > 0)
            return;
        finished = std::move(it->second);
        lingering_.erase(it);
    }
    // Its last frame: the peer reads the end of the stream, which tells it that all it sent has run. The socket is
    // closed and freed under its listener's lock, as every use of a socket is.
    CsLock typeLock(listeners_[static_cast<size_t>(finished.type)].lock);
    CloseLingering(*finished.socket);
    finished.socket.reset();
}

void KsIocpEngine::CountQueued(KsServerSlot& s, int change)
{
    std::lock_guard guard(lingerLock_);
    s.framesQueued += change;
}

void KsIocpEngine::CloseLingering(tcp::socket& socket)
{
    boost::system::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

int KsIocpEngine::WaitFramesRun(int timeoutMs, int stallMs)
{
    // FrameDone tells the condition only when the last frame ran: progress is looked at every 100 ms.
    std::unique_lock guard(framesLock_);
    return std::max(WaitDrained(framesRun_, guard, timeoutMs, stallMs, 100, [this] { return framesInQueues_.load(); }),
                    0);
}

bool KsIocpEngine::ConnectionCurrent(int slot, uint64_t connection)
{
    if (slot < 0 || slot >= static_cast<int>(slots_.size()))
        return false;
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    return s.number.load() != -1 && s.connection.load() == connection && s.connected.load() != 0;
}

uint64_t KsIocpEngine::ConnectionOf(int slot)
{
    if (slot == tRequestSlot)
        return tRequestConnection;
    if (slot < 0 || slot >= static_cast<int>(slots_.size()))
        return 0;
    return slots_[static_cast<size_t>(slot)]->connection.load();
}

bool KsIocpEngine::ReachesAsker(int slot)
{
    if (slot != tRequestSlot)
        return true;
    return ConnectionCurrent(slot, tRequestConnection);
}

bool KsIocpEngine::AskerRegistered(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(slots_.size()))
        return false;
    // A frame that arrived registered runs as such even when its connection has gone since (its last saves).
    if (slot == tRequestSlot && tRequestRegistered)
        return true;
    const uint64_t connection = ConnectionOf(slot);
    return connection != 0 && slots_[static_cast<size_t>(slot)]->registeredConnection.load() == connection;
}

void KsIocpEngine::SetRegistered(int slot)
{
    if (slot >= 0 && slot < static_cast<int>(slots_.size()) && ReachesAsker(slot))
        slots_[static_cast<size_t>(slot)]->registeredConnection.store(ConnectionOf(slot));
}

uint32_t KsIocpEngine::RequestWaitedMs()
{
    return tRequestArrived == 0 ? 0 : GetTickCount() - tRequestArrived;
}

std::unique_ptr<KsPrepared> KsIocpEngine::TakePrepared()
{
    return tRequestPrepared ? std::move(*tRequestPrepared) : nullptr;
}

void KsIocpEngine::PostTask(int queue, int slot, uint64_t connection, std::function<void()> task)
{
    if (queue < 0 || queue >= KS_QUEUE_COUNT)
        return;
    queues_[static_cast<size_t>(queue)]->PushTask(slot, connection, std::move(task));
}

void KsIocpEngine::AfterEveryStorageQueue(int slot, std::function<void()> then)
{
    const uint64_t connection = ConnectionOf(slot);
    struct Join
    {
        std::atomic<int> left;
        std::function<void()> then;
    };
    int others = 0;
    for (int q = KS_QUEUE_STORAGE_1; q < KS_QUEUE_STORAGE_1 + KS_STORAGE_QUEUES; ++q)
        others += q != tQueue ? 1 : 0;
    auto join = std::make_shared<Join>();
    join->left = others;
    join->then = std::move(then);
    const auto arrive = [this, slot, connection, join] {
        if (join->left.fetch_sub(1) == 1)
            RunFor(slot, connection, join->then);
    };
    for (int q = KS_QUEUE_STORAGE_1; q < KS_QUEUE_STORAGE_1 + KS_STORAGE_QUEUES; ++q)
        if (q != tQueue)
            PostTask(q, slot, connection, arrive);
}

bool KsIocpEngine::RunFor(int slot, uint64_t connection, const std::function<void()>& body)
{
    if (!ConnectionCurrent(slot, connection))
        return false;
    RequestScope scope(slot, connection);
    body();
    return true;
}

bool KsIocpEngine::PostReceive(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    if (!s.socket || s.closing)
        return false;
    KsIoHalf& r = s.io->recv;
    int room = KS_IO_BUFFER_SIZE - r.done;
    if (room <= 0)
        return false;
    r.operation = 0;
    r.pending = true;
    ++s.io->outstanding;
    s.socket->async_read_some(asio::buffer(r.first.get() + r.done, static_cast<size_t>(room)),
                              [this, slot](const boost::system::error_code& ec, size_t bytes) {
                                  OnReceive(slot, ec, bytes);
                              });
    return true;
}

void KsIocpEngine::OnReceive(int slot, const boost::system::error_code& ec, size_t bytes)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    int type = s.type.load();
    if (!ValidType(type))
    {
        gLog.LogAdd("Error - eType is wrong (%d) %s %d", type, "giocp", 504);
        return;
    }
    CsLock typeLock(listeners_[static_cast<size_t>(type)].lock);
    --s.io->outstanding;
    s.io->recv.pending = false;
    if ((ec == asio::error::eof || (!ec && bytes == 0)) && !s.closing && s.socket)
    {
        // The peer sent all it will (a world server that stops): the slot goes as for any closed connection,
        // but its socket stays open until the frames it sent last have run (FrameDone closes it).
        std::lock_guard guard(lingerLock_);
        if (s.framesQueued > 0)
        {
            lingering_[s.connection.load()] = Lingering{std::move(s.socket), s.framesQueued, type};
            s.framesQueued = 0;
        }
    }
    if (ec || bytes == 0)
    {
        ConnectionGone(slot);
        return;
    }
    if (s.closing)
    {
        ReleaseIfIdle(slot);
        return;
    }
    s.io->recv.done += static_cast<int>(bytes);
    QueueHeldAndReadOn(slot);
}

void KsIocpEngine::QueueHeldAndReadOn(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    if (!ParseFrames(slot))
    {
        gLog.LogAdd("error-L1 : Socket Header error %d, %d", 0, slot);
        CloseAndRelease(slot);
        return;
    }
    // The stop runs what is queued: what a peer sends after that waits unread; so does what a full queue holds up.
    if (!takingFrames_.load() || s.waitsForRoom.load() >= 0)
        return;
    if (!PostReceive(slot))
    {
        gLog.LogAdd("WSARecv() failed with error %d", 0);
        CloseAndRelease(slot);
    }
}

bool KsIocpEngine::ParseFrames(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    KsIoHalf& r = s.io->recv;
    uint8_t* data = r.first.get();
    int held = r.done;
    int offset = 0;
    bool taken = false;
    while (offset < held)
    {
        int left = held - offset;
        if (left < 3)
            break;
        FrameInfo info;
        // The services' links carry C1 and C2 frames only: an enciphered type is none of theirs, and relayed as it
        // came it would put every world server's link out of step.
        FrameStatus status = ParseFrameHead(data + offset, static_cast<size_t>(left), false, info);
        if (status == FrameStatus::BadType && (data[offset] == 0xC3 || data[offset] == 0xC4))
            gLog.LogAddColor(LOG_RED, "error-L1 : frame type 0x%02X from slot %d (%s) refused: the service links carry "
                                      "C1 and C2 frames only",
                             data[offset], slot, s.address);
        // A frame must hold at least its head code.
        if (status == FrameStatus::BadType || status == FrameStatus::ZeroSize ||
            (info.size != 0 && info.size <= info.headOffset))
        {
            gLog.LogAdd("error-L1 : size %d", static_cast<int>(info.size));
            return false;
        }
        if (status == FrameStatus::Incomplete)
        {
            if (taken)
                gLog.LogAdd("Message copy %d", left);
            break;
        }
        const uint8_t* frame = data + offset;
        int size = static_cast<int>(info.size);
        uint8_t head = frame[info.headOffset];
        int queue = KsQueueForFrame(s.type.load(), head);
        if (queue >= 0)
        {
            // Counted before the push: the queue thread may run the frame at once.
            framesInQueues_.fetch_add(1);
            CountQueued(s, 1);
            const uint64_t connection = s.connection.load();
            const bool registered = s.registeredConnection.load() == connection;
            bool noRoom = false;
            KsRecvQueue& q = *queues_[static_cast<size_t>(queue)];
            if (!q.Push(frame, size, head, slot, connection, registered, &noRoom))
            {
                CountQueued(s, -1);
                framesInQueues_.fetch_sub(1);
            }
            if (noRoom)
            {
                // Nothing is dropped: the frame and what follows it wait here, and the peer, no longer read, waits
                // too. What it sends after them (a confirmation of its saves) is therefore taken only after them.
                s.waitsForRoom.store(queue);
                waitingForRoom_[static_cast<size_t>(queue)].fetch_add(1);
                const uint32_t now = GetTickCount();
                const uint32_t last = fullLogged_[static_cast<size_t>(queue)].load();
                if (last == 0 || now - last >= kFullLineEveryMs)
                {
                    fullLogged_[static_cast<size_t>(queue)].store(now == 0 ? 1 : now);
                    gLog.LogAddColor(LOG_ORANGE, "[%s] full: the frames of slot %d (%s) wait on its connection, "
                                                 "unread, until there is room",
                                     kQueues[queue].name, slot, s.address);
                }
                // Room made meanwhile (or a copy that failed for memory in a queue with room) is looked at at once.
                RoomInQueue(queue, q.Count());
                break;
            }
        }
        gServerInfoDisplayer.OnFrame();
        offset += size;
        taken = true;
    }
    if (offset > 0)
    {
        int left = held - offset;
        if (left > 0)
            std::memmove(data, data + offset, static_cast<size_t>(left));
        r.done = left;
    }
    return true;
}

int KsIocpEngine::DataSend(int slot, const uint8_t* frame, int size, const char* caller)
{
    if (slot < 0 || slot >= static_cast<int>(slots_.size()))
    {
        gLog.LogAdd("error-L2 : Index(%d) %x %x %x (%s) ", slot, frame && size > 0 ? frame[0] : 0,
                    frame && size > 1 ? frame[1] : 0, frame && size > 2 ? frame[2] : 0, caller ? caller : "");
        return 0;
    }
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    int type = s.type.load();
    if (!ValidType(type))
        return 0;
    CsLock typeLock(listeners_[static_cast<size_t>(type)].lock);
    if (!frame || size <= 0)
        return 0;
    if (frame[0] != 0xC1 && frame[0] != 0xC2)
        gLog.LogAdd("error : header error");
    if (!s.connected.load() || !s.socket || s.closing || !ReachesAsker(slot))
        return 0;
    if (size > KS_IO_BUFFER_SIZE)
    {
        gLog.LogAdd("Error : Max msg(%d) %s %d", size, "giocp", 769);
        CloseAndRelease(slot);
        return 0;
    }
    KsIoHalf& snd = s.io->send;
    if (snd.Queued() + static_cast<size_t>(size) > KS_SEND_BACKLOG_LIMIT)
    {
        gLog.LogAdd("(%d)error-L2 MAX BUFFER OVER %d %d %d", slot, snd.total, static_cast<int>(snd.Queued()), size);
        const bool inFlight = snd.pending;
        snd.pending = false;
        CloseAndRelease(slot);
        return inFlight ? 1 : 0;
    }
    snd.backlog.insert(snd.backlog.end(), frame, frame + size);
    if (!snd.pending)
        SendQueued(slot);
    return 1;
}

void KsIocpEngine::StartSend(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    KsIoHalf& snd = s.io->send;
    snd.operation = 1;
    snd.pending = true;
    ++s.io->outstanding;
    s.socket->async_write_some(asio::buffer(snd.first.get() + snd.done, static_cast<size_t>(snd.total - snd.done)),
                               [this, slot](const boost::system::error_code& ec, size_t bytes) {
                                   OnSend(slot, ec, bytes);
                               });
}

void KsIocpEngine::SendQueued(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    KsIoHalf& snd = s.io->send;
    const size_t chunk = std::min(snd.Queued(), static_cast<size_t>(KS_IO_BUFFER_SIZE));
    std::memcpy(snd.first.get(), snd.backlog.data() + snd.backlogStart, chunk);
    snd.backlogStart += chunk;
    if (snd.backlogStart == snd.backlog.size())
    {
        snd.backlog.clear();
        snd.backlogStart = 0;
    }
    else if (snd.backlogStart > snd.backlog.size() / 2)
    {
        snd.backlog.erase(snd.backlog.begin(), snd.backlog.begin() + static_cast<std::ptrdiff_t>(snd.backlogStart));
        snd.backlogStart = 0;
    }
    snd.total = static_cast<int>(chunk);
    snd.done = 0;
    StartSend(slot);
}

void KsIocpEngine::OnSend(int slot, const boost::system::error_code& ec, size_t bytes)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    int type = s.type.load();
    if (!ValidType(type))
    {
        gLog.LogAdd("Error - eType is wrong (%d) %s %d", type, "giocp", 504);
        return;
    }
    CsLock typeLock(listeners_[static_cast<size_t>(type)].lock);
    --s.io->outstanding;
    if (ec || bytes == 0)
    {
        s.io->send.pending = false;
        // A send the peer's loss cut short is no send error of ours.
        if (ec && ec != asio::error::operation_aborted && !s.closing)
            gLog.LogAdd("WSASend(%d) failed with error %d %s ", s.io->send.done > 0 ? 952 : 907, ec.value(),
                        s.address);
        ConnectionGone(slot);
        return;
    }
    if (s.closing)
    {
        s.io->send.pending = false;
        ReleaseIfIdle(slot);
        return;
    }
    KsIoHalf& snd = s.io->send;
    snd.done += static_cast<int>(bytes);
    if (snd.done < snd.total)
    {
        StartSend(slot);
        return;
    }
    snd.pending = false;
    if (snd.Queued() > 0)
        SendQueued(slot);
}

void KsIocpEngine::RoomInQueue(int queue, int left)
{
    if (left > kRoomAgainBelow || waitingForRoom_[static_cast<size_t>(queue)].load() == 0)
        return;
    for (size_t i = 0; i < slots_.size(); ++i)
    {
        KsServerSlot& s = *slots_[i];
        const int type = s.type.load();
        if (s.waitsForRoom.load() != queue || !ValidType(type) || s.resumePosted.exchange(true))
            continue;
        Listener& l = listeners_[static_cast<size_t>(type)];
        if (!l.io)
        {
            s.resumePosted.store(false);
            continue;
        }
        asio::post(*l.io, [this, slot = static_cast<int>(i), queue] { ReadAgain(slot, queue); });
    }
}

void KsIocpEngine::ReadAgain(int slot, int queue)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    const int type = s.type.load();
    if (!ValidType(type))
        return;
    CsLock typeLock(listeners_[static_cast<size_t>(type)].lock);
    s.resumePosted.store(false);
    if (s.waitsForRoom.load() != queue)
        return;
    StopWaitingForRoom(s);
    if (s.closing || !s.socket)
    {
        ReleaseIfIdle(slot);
        return;
    }
    QueueHeldAndReadOn(slot);
}

void KsIocpEngine::StopWaitingForRoom(KsServerSlot& s)
{
    const int queue = s.waitsForRoom.exchange(-1);
    if (queue >= 0)
        waitingForRoom_[static_cast<size_t>(queue)].fetch_sub(1);
}

void KsIocpEngine::ConnectionGone(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    if (!s.goneLogged)
    {
        s.goneLogged = true;
        gLog.LogAdd("Connection Closed, dwIoSize == 0 (Index:%d)", slot);
    }
    CloseAndRelease(slot);
}

void KsIocpEngine::CloseSocketLocked(KsServerSlot& s)
{
    if (!s.socket)
        return;
    boost::system::error_code ignored;
    s.socket->shutdown(tcp::socket::shutdown_both, ignored);
    s.socket->close(ignored);
}

void KsIocpEngine::CloseAndRelease(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    if (s.type.load() == ST_PELLAM && !s.closeNotified)
    {
        // The login service drops the world server of this connection.
        s.closeNotified = true;
        if (s.handler && *s.handler)
            (*s.handler)(s.serverCode.load(), 0xFF, nullptr, -1);
    }
    CloseSocketLocked(s);
    s.closing = true;
    ReleaseIfIdle(slot);
}

void KsIocpEngine::ReleaseIfIdle(int slot)
{
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    if (s.closing && s.io->outstanding == 0 && s.number.load() != -1)
        ReleaseServerSlot(slot);
}

void KsIocpEngine::ReleaseServerSlot(int slot)
{
    CsLock guard(slotLock_);
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    if (s.number.load() == -1)
        return;
    connectedCount_.fetch_sub(1);
    StopWaitingForRoom(s);
    s.number.store(-1);
    s.serverCode.store(-1);
    s.connected.store(0);
    s.handler = nullptr;
    s.listenerPort.store(-1);
    s.socket.reset();
    // After the slot stopped counting as connected: a registration of the connection that runs later sees that.
    if (s.type.load() == ST_PELLAM && loginReleased_)
        loginReleased_(slot, s.connection.load());
}

void KsIocpEngine::CloseClient(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(slots_.size()))
    {
        gLog.LogAdd("error-L1 : CloseClient index error");
        return;
    }
    KsServerSlot& s = *slots_[static_cast<size_t>(slot)];
    int type = s.type.load();
    if (!s.connected.load() || !ValidType(type))
    {
        gLog.LogAdd("error-L1 : CloseClient connect error");
        return;
    }
    CsLock typeLock(listeners_[static_cast<size_t>(type)].lock);
    if (!ReachesAsker(slot))
        return; // the asking connection is gone: the slot's next connection stays
    if (!s.socket || s.closing)
    {
        gLog.LogAdd("error-L1 : CloseClient INVALID_SOCKET");
        return;
    }
    CloseSocketLocked(s);
    s.closing = true;
    // The pending receive completes as aborted and its worker releases the slot.
    ReleaseIfIdle(slot);
}

void KsIocpEngine::StopServerEngine()
{
    for (int t = ST_PELLAM; t <= ST_EXKESTRIN; ++t)
    {
        Listener& l = listeners_[static_cast<size_t>(t)];
        if (!l.started)
            continue;
        // A listener still starting has no acceptor to close yet.
        WaitListening(t, 10000);
        if (l.acceptIo)
            asio::post(*l.acceptIo, [&l] {
                boost::system::error_code ignored;
                if (l.acceptor)
                    l.acceptor->close(ignored);
            });
        if (l.thread.joinable())
            l.thread.join();
        l.started = false;
    }
    listenerCount_ = 0;
    {
        std::lock_guard guard(lingerLock_);
        for (auto& [connection, lingering] : lingering_)
            CloseLingering(*lingering.socket);
        lingering_.clear();
    }
    // The workers are gone: no completion runs any more, the sockets can go (under their type's
    // lock, which every send holds while it uses a socket; the slot lock nests inside it).
    for (auto& slot : slots_)
    {
        int type = slot->type.load();
        std::optional<CsLock> typeLock;
        if (ValidType(type))
            typeLock.emplace(listeners_[static_cast<size_t>(type)].lock);
        CsLock guard(slotLock_);
        if (slot->socket)
        {
            CloseSocketLocked(*slot);
            slot->socket.reset();
        }
        if (slot->number.load() != -1)
        {
            slot->number.store(-1);
            slot->connected.store(0);
            slot->handler = nullptr;
            connectedCount_.fetch_sub(1);
        }
    }
}

void KsIocpEngine::StopQueueThreads()
{
    for (auto& q : queues_)
        q->Stop();
}

void KsIocpEngine::ShutdownQueues()
{
    std::lock_guard guard(queueThreadsLock_);
    StopQueueThreads();
    for (std::thread& t : queueThreads_)
        if (t.joinable())
            t.join();
    queueThreads_.clear();
    std::lock_guard held(heldLock_);
    for (int q = 0; q < KS_QUEUE_COUNT; ++q)
    {
        auto& cut = cutShort_[static_cast<size_t>(q)];
        held_.insert(held_.end(), std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
        cut.clear();
        KsRecvQueue& queue = *queues_[static_cast<size_t>(q)];
        for (KsRecvNode& node : queue.TakeAll())
            held_.push_back({kQueues[q].serviceType, q, node.slot, node.headCode, std::move(node.frame), node.registered});
        queue.Restart();
    }
    framesInQueues_.store(0);
}

std::vector<KsHeldFrame> KsIocpEngine::TakeHeldFrames()
{
    std::lock_guard guard(heldLock_);
    std::vector<KsHeldFrame> out;
    out.swap(held_);
    return out;
}

bool KsIocpEngine::KeptAfterClose(int serviceType, uint8_t headCode, const uint8_t* frame, int size) const
{
    if (!ValidType(serviceType) || frame == nullptr || size <= 0)
        return false;
    const KsKeepAfterClose& keep = keepAfterClose_[static_cast<size_t>(serviceType)];
    return keep && keep(headCode, frame, size);
}

bool KsIocpEngine::RunHeld(const KsHeldFrame& held)
{
    if (!ValidType(held.serviceType) || held.frame.empty())
        return true;
    const KsProtocolHandler& handler = handlers_[static_cast<size_t>(held.serviceType)];
    if (!handler)
        return true;
    CQuery::ClearGaveUpForStop();
    try
    {
        // Connection number 0 is nobody's: what the handler sends is dropped.
        RequestScope scope(held.slot, 0, 0, held.registered);
        handler(held.slot, held.headCode, held.frame.data(), static_cast<int>(held.frame.size()));
    }
    catch (const std::exception& e)
    {
        gLog.LogAddColor(LOG_RED, "[Spool] The handler of head 0x%02X failed: %s", held.headCode, e.what());
    }
    return !CQuery::GaveUpForStop();
}
