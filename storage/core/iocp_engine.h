#pragma once
// The storage server's TCP engine: up to three listeners (login, storage, extended storage), each
// with its worker threads, a fixed table of connection slots with 100000-byte receive and send
// buffers, framing of C1/C2 frames into the seven bounded receive queues and their threads, and
// the send and close paths. Each service type has one re-entrant type lock held by its workers
// for every completion, by every send and close.
// Every accepted connection gets a number of its own; a queued frame keeps the number of the
// connection it came from, and what its handler sends to or changes in its slot reaches that
// connection only: once it is gone, the next connection of the slot never sees it. A peer that ends
// its stream (a world server that stops) gets the end of ours only once its queued frames have run.
#include "common/port_holder.h"
#include "platform/critical_section.h"
#include "storage/core/allowed_ip_list.h"
#include "storage/core/recv_queue.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

constexpr int KS_IO_BUFFER_SIZE = 100000;
// Answers wait here while the peer reads slower than they come (a burst of character loads): closing the link
// at the first full buffer would lose every save queued behind it, so only a peer that stops reading is cut.
constexpr size_t KS_SEND_BACKLOG_LIMIT = 16u * 1024u * 1024u;
constexpr int KS_MAX_WORKERS = 16;
constexpr int KS_MAX_SERVER_TYPE = 3;

// Service types.
constexpr int ST_PELLAM = 1;
constexpr int ST_KESTRIN = 2;
constexpr int ST_EXKESTRIN = 3;

// The seven receive queues.
constexpr int KS_QUEUE_COUNT = 7;
constexpr int KS_QUEUE_STORAGE_1 = 0; // storage queues 1 to 5 are 0 to 4
constexpr int KS_STORAGE_QUEUES = 5;
constexpr int KS_QUEUE_PELLAM = 5;
constexpr int KS_QUEUE_EXKESTRIN = 6;

// (slot number, head code, frame, size); the frame is valid only during the call.
using KsProtocolHandler = std::function<void(int slot, uint8_t headCode, const uint8_t* frame, int size)>;
// Whether a frame of a connection that has gone still runs (it stores data and answers nothing).
using KsKeepAfterClose = std::function<bool(uint8_t headCode, const uint8_t* frame, int size)>;

// Work a service does for a queued frame before its turn, on a thread of its own beside the queue's: `wants`
// picks the head codes, `prepare` does it (null: nothing to give). It may only read the frame and what does not
// change while the program runs; the handler takes the result with KsIocpEngine::TakePrepared.
struct KsPrepareAhead
{
    std::function<bool(uint8_t headCode)> wants;
    std::function<std::unique_ptr<KsPrepared>(uint8_t headCode, const uint8_t* frame, int size)> prepare;
};

// A frame the stop left behind: still queued when the queue threads ended, or cut short while it ran (a statement
// given up for the stop, its database away).
struct KsHeldFrame
{
    int serviceType = 0;
    int queue = -1;
    int slot = -1;
    uint8_t headCode = 0;
    std::vector<uint8_t> frame; // empty: work handed back to the queue (a password check), which cannot be kept
    bool registered = false;    // it arrived on a registered connection: it runs as such later
};

struct KsIoHalf
{
    std::unique_ptr<uint8_t[]> first;  // receive: bytes held; send: bytes in flight
    std::vector<uint8_t> backlog; // send: bytes waiting for the flight, from backlogStart on
    size_t backlogStart = 0;
    size_t Queued() const { return backlog.size() - backlogStart; }
    int total = 0;
    int done = 0; // receive: bytes held; send: bytes of the flight sent
    int operation = 0; // 0 receive, 1 send
    bool pending = false;
};

struct KsIoContext
{
    int slot = -1;
    KsIoHalf recv;
    KsIoHalf send;
    int outstanding = 0; // I/O operations posted and not completed
};

struct KsServerSlot
{
    std::atomic<int32_t> number{-1}; // -1 while free
    std::atomic<uint64_t> connection{0}; // the accepted connection's number, new at every accept
    std::unique_ptr<boost::asio::ip::tcp::socket> socket; // null: closed
    std::atomic<int32_t> connected{0};
    std::atomic<int32_t> type{0};
    char address[16] = {};
    std::unique_ptr<KsIoContext> io;
    const KsProtocolHandler* handler = nullptr; // null while free
    std::atomic<int16_t> serverCode{-1};        // set by the services' registration
    std::atomic<int16_t> serverGroup{-1};
    std::atomic<int32_t> peerKind{0};           // set by the extended service's log-in
    std::atomic<uint64_t> registeredConnection{0}; // the connection that registered on the storage service
    std::atomic<int16_t> listenerPort{-1};
    // Engine bookkeeping.
    bool closing = false;       // the socket was closed; released when no I/O is outstanding
    int framesQueued = 0;       // frames of the connection in the queues, not yet run (under lingerLock_)
    bool goneLogged = false;
    bool closeNotified = false; // the login service was told (head 0xFF)
    // The queue that had no room for the connection's next frame (-1: none): that frame and the bytes behind it stay
    // in the receive buffer, and the connection is not read until the queue has room again (set under the type lock).
    std::atomic<int32_t> waitsForRoom{-1};
    std::atomic<bool> resumePosted{false};
};

struct KsEngineSettings
{
    bool kestrinOnlyMode = false;
    bool usePellam = true;
    bool useKestrin = true;
    bool useExKestrin = true;
    uint16_t pellamPort = 55970;
    uint16_t kestrinPort = 55960;
    uint16_t exKestrinPort = 55906;
};

// How long a listener waits for a port held by an outgoing connection, trying again every pause.
constexpr int kBindRetryMs = 5000;
constexpr int kBindRetryPauseMs = 100;
// A port that the tables show nobody holding is looked at this many times, a short pause apart, before it is taken
// for a socket bound without listening or connecting: a connection that closes leaves the tables a moment before
// it frees its port.
constexpr int kBindNobodyLooks = 5;
constexpr int kBindNobodyPauseMs = 20;
// Whether a bind that failed with that error is tried again, given the port's holder looked up after it and how
// many looks in a row before it found nobody. A port that nobody holds was freed between the bind and the look, or
// is being freed by a connection that closes; nobody on every one of kBindNobodyLooks looks is a socket bound
// without listening or connecting, which the tables do not list.
bool KsBindTriesAgain(const boost::system::error_code& bindError, PortHolder holder, int nobodyBefore);

// The queue a frame of a service type goes to (KS_QUEUE_*), -1 for none.
int KsQueueForFrame(int serviceType, uint8_t headCode);

class KsIocpEngine
{
public:
    KsIocpEngine();
    ~KsIocpEngine();
    KsIocpEngine(const KsIocpEngine&) = delete;
    KsIocpEngine& operator=(const KsIocpEngine&) = delete;

    // keep: which frames of a closed connection still run; without it every such frame is dropped.
    void SetHandler(int serviceType, KsProtocolHandler handler, KsKeepAfterClose keep = nullptr);
    // Before the engine starts: the queues that take such frames each get a thread that prepares the next few.
    void SetPrepareAhead(int serviceType, KsPrepareAhead ahead);
    // Called when a listener cannot bind its port (the program then closes).
    void SetFatalHandler(std::function<void()> handler) { fatal_ = std::move(handler); }
    // Called when a login-service slot is released, with the slot and the connection it held, once the
    // connection no longer counts as connected (under the slot-table lock).
    void SetLoginSlotReleasedHandler(std::function<void(int slot, uint64_t connection)> handler)
    {
        loginReleased_ = std::move(handler);
    }
    KsAllowedIpList& AllowedList() { return allowed_; }

    // 4 x maxServer slots, all free; false on an allocation failure (logged).
    bool AllocServerSlots(int maxServer);
    // Binds and listens on every port of the settings, before the program opens any outgoing connection (whose
    // ports the system takes from a range our ports may lie in); accepting starts with StartServerEngine. 0 when
    // a port cannot be bound (the fatal handler ran).
    int BindListeners(const KsEngineSettings& settings);
    int StartServerEngine(const KsEngineSettings& settings);
    int StartListener(uint16_t port, int serviceType);
    // Ends the listeners and their workers and closes every connection.
    void StopServerEngine();
    // The stop: each queue thread takes no frame after the one it runs.
    void StopQueueThreads();
    // Ends the queue threads at once (each after the frame it runs); the frames still queued, and those the stop
    // cut short, are kept for TakeHeldFrames.
    void ShutdownQueues();
    // What ShutdownQueues kept, queue by queue in each queue's order; taken once.
    std::vector<KsHeldFrame> TakeHeldFrames();
    // Whether a frame of the service type still runs once its connection has gone (it stores and answers nothing).
    bool KeptAfterClose(int serviceType, uint8_t headCode, const uint8_t* frame, int size) const;
    // Runs a held frame with its service's handler as for a connection that has gone: nothing it sends reaches a
    // peer. False when its handler cut it short for the stop (CQuery::GaveUpForStop).
    bool RunHeld(const KsHeldFrame& held);
    // The program's stop: the queue threads, which send on the connections, end before the
    // engine closes and frees them.
    void Shutdown();
    // The stop: no connection's bytes are read any more once what was read last is queued.
    void StopTakingFrames() { takingFrames_.store(false); }
    // Waits until every frame taken into a queue has run (or was dropped): at most timeoutMs, and no longer
    // than stallMs without a frame done (a database that is away holds them all). The frames still queued
    // then (0: all ran).
    int WaitFramesRun(int timeoutMs, int stallMs);
    int FramesInQueues() const { return framesInQueues_.load(); }
    // Waits until the type's listener listens or gave up; true when it listens.
    bool WaitListening(int serviceType, int timeoutMs = 5000);
    uint16_t ListenPort(int serviceType);

    int DataSend(int slot, const uint8_t* frame, int size, const char* caller);
    void CloseClient(int slot);

    // The connection a handler running on this thread means by the slot: the asking connection
    // for the slot of its frame, the slot's current one otherwise.
    uint64_t ConnectionOf(int slot);
    // False when the slot is the one of the frame this thread runs and that connection has gone.
    bool ReachesAsker(int slot);
    // The asking connection (as for ConnectionOf) registered on its service: before its frame arrived, or since.
    bool AskerRegistered(int slot);
    // The asking connection has registered (nothing when it has gone).
    void SetRegistered(int slot);
    // How long the frame this thread runs waited in its queue (0 outside a queue's handler).
    static uint32_t RequestWaitedMs();
    // What was prepared ahead for the frame this thread runs, taken once (null when nothing was done in time).
    static std::unique_ptr<KsPrepared> TakePrepared();
    template <class T>
    static std::unique_ptr<T> TakePreparedAs()
    {
        std::unique_ptr<KsPrepared> prepared = TakePrepared();
        if (auto* as = dynamic_cast<T*>(prepared.get()))
        {
            prepared.release();
            return std::unique_ptr<T>(as);
        }
        return nullptr;
    }
    // Hands work back to a queue's thread, as for a frame of that connection (its sends reach it only).
    void PostTask(int queue, int slot, uint64_t connection, std::function<void()> task);
    // Runs then for the asking connection once every storage queue but the calling thread's own has run what it
    // held now (then on the thread of the last of them); nothing runs once that connection has gone.
    void AfterEveryStorageQueue(int slot, std::function<void()> then);
    // Runs body as for a frame of that connection (its sends and changes reach it only); false
    // without running it when the connection has gone.
    bool RunFor(int slot, uint64_t connection, const std::function<void()>& body);

    int SlotCount() const { return static_cast<int>(slots_.size()); }
    KsServerSlot& Slot(int slot) { return *slots_[static_cast<size_t>(slot)]; }
    int ConnectedCount() const { return connectedCount_.load(); }
    KsRecvQueue& Queue(int queue) { return *queues_[static_cast<size_t>(queue)]; }
    CriticalSection& TypeLock(int serviceType) { return listeners_[static_cast<size_t>(serviceType)].lock; }

private:
    struct Listener
    {
        int type = 0;
        uint16_t port = 0;
        uint16_t boundPort = 0;
        bool started = false;
        CriticalSection lock; // the type lock
        std::unique_ptr<boost::asio::io_context> io; // completions of the type's connections
        std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
        std::vector<std::thread> workers;
        std::unique_ptr<boost::asio::io_context> acceptIo;
        std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
        std::thread thread;
        std::mutex stateMutex;
        std::condition_variable stateChanged;
        int state = 0; // 0 starting, 1 listening, -1 failed
    };

    void ListenerThread(int serviceType);
    // Creates, binds (waiting up to kBindRetryMs while only connections hold the port) and listens.
    bool BindListener(int serviceType);
    void SetListenState(Listener& l, int state);
    void StartAccept(Listener& l);
    void OnAccepted(Listener& l, const boost::system::error_code& ec, boost::asio::ip::tcp::socket socket);
    void StartQueueThreads(int serviceType);
    void QueueThread(int queue);
    // Prepares the queue's next frames that its service's KsPrepareAhead wants, while the queue's thread runs.
    void PrepareThread(int queue);
    // One frame of a queue: run by the handler of its service, or dropped when its connection has gone.
    void RunFrame(const char* queueName, const KsProtocolHandler& handler, const KsKeepAfterClose& keep,
                  KsRecvNode& node, const uint8_t* frame, int size, uint64_t& droppedConnection);
    // The slot still holds that connection, open.
    bool ConnectionCurrent(int slot, uint64_t connection);
    // A queue thread is done with a frame of the connection: the socket of a peer that finished sending is
    // closed after its last one, so its close tells the peer that everything it sent has run.
    void FrameDone(int slot, uint64_t connection);
    void CountQueued(KsServerSlot& s, int change); // a slot's frames in the queues, under lingerLock_
    static void CloseLingering(boost::asio::ip::tcp::socket& socket);
    void WorkerThread(Listener& l);

    bool PostReceive(int slot);
    void OnReceive(int slot, const boost::system::error_code& ec, size_t bytes);
    void OnSend(int slot, const boost::system::error_code& ec, size_t bytes);
    void StartSend(int slot);
    void SendQueued(int slot);
    // Cuts the held bytes into frames and queues them; false on a bad frame head. A frame its queue has no room for
    // stops the cutting: the connection then waits for room (KsServerSlot::waitsForRoom).
    bool ParseFrames(int slot);
    // A queue's thread took a frame and the queue holds `left`: the connections waiting for room in it are read again
    // once it is below the mark, each on its listener's workers.
    void RoomInQueue(int queue, int left);
    void ReadAgain(int slot, int queue);
    // Queues the frames held, then reads on unless a full queue or the stop holds the connection (type lock held).
    void QueueHeldAndReadOn(int slot);
    void StopWaitingForRoom(KsServerSlot& s);
    void ConnectionGone(int slot);
    void CloseAndRelease(int slot);
    void CloseSocketLocked(KsServerSlot& s);
    void ReleaseIfIdle(int slot);
    void ReleaseServerSlot(int slot);

    std::vector<std::unique_ptr<KsServerSlot>> slots_;
    CriticalSection slotLock_;
    std::atomic<int> connectedCount_{0};
    std::array<Listener, KS_MAX_SERVER_TYPE + 1> listeners_; // by service type, 0 unused
    std::array<KsProtocolHandler, KS_MAX_SERVER_TYPE + 1> handlers_;
    std::array<KsKeepAfterClose, KS_MAX_SERVER_TYPE + 1> keepAfterClose_;
    std::array<KsPrepareAhead, KS_MAX_SERVER_TYPE + 1> prepareAhead_;
    std::atomic<uint64_t> connectionCounter_{0};
    int listenerCount_ = 0;
    std::array<std::unique_ptr<KsRecvQueue>, KS_QUEUE_COUNT> queues_;
    std::vector<std::thread> queueThreads_;
    // The frames the stop cut short: each written by its queue's thread only, read once the thread ended.
    std::array<std::vector<KsHeldFrame>, KS_QUEUE_COUNT> cutShort_;
    std::mutex heldLock_;
    std::vector<KsHeldFrame> held_;
    std::atomic<int> framesInQueues_{0};
    std::array<std::atomic<int>, KS_QUEUE_COUNT> waitingForRoom_{}; // connections waiting for room, by queue
    std::array<std::atomic<uint32_t>, KS_QUEUE_COUNT> fullLogged_{};  // tick of each queue's last "full" line
    std::atomic<bool> takingFrames_{true};
    // The sockets of peers that finished sending, by connection, with the frames of theirs still queued.
    struct Lingering
    {
        std::unique_ptr<boost::asio::ip::tcp::socket> socket;
        int frames = 0;
        int type = 0; // the listener whose lock the socket's close takes
    };
    std::map<uint64_t, Lingering> lingering_;
    std::mutex lingerLock_;
    std::mutex framesLock_;
    std::condition_variable framesRun_;
    std::mutex queueThreadsLock_;
    KsAllowedIpList allowed_;
    std::function<void()> fatal_;
    std::function<void(int, uint64_t)> loginReleased_;
};

extern KsIocpEngine gKsEngine;

// The storage services answer through these (the global engine).
int KsDataSend(int slot, const uint8_t* frame, int size, const char* caller);
void KsCloseClient(int slot);
