#pragma once
// The gateway's TCP server for game clients: a listener thread, worker threads, 1500 connection
// slots with fixed receive and send buffers, the per-address and per-second limits, the bounds on
// a silent connection and on one given no server address, and framing into C1-C4 frames handed whole to the protocol dispatcher. One
// re-entrant engine lock is held around accept, framing, dispatch, send and close.
#include "common/idle_connections.h"
#include "platform/critical_section.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

constexpr int TV_MAX_CONNECTIONS = 1500;
constexpr int TV_IO_BUFFER_SIZE = 16384;
constexpr int TV_MAX_WORKERS = 16;
// How long a closing connection may take to deliver what was queued for it and see the peer close.
constexpr int TV_CLOSE_DRAIN_MS = 2000;

struct TvIoPart
{
    std::unique_ptr<uint8_t[]> main;  // receive: bytes held; send: bytes being sent
    std::unique_ptr<uint8_t[]> queue; // send only: bytes waiting while a send is in flight
    int queued = 0;
    int total = 0;
    int done = 0; // receive: bytes held; send: bytes sent so far
    int kind = 0; // 0 receive, 1 send
    int busy = 0; // receive: 1 posted; send: 1 in flight
};

struct TvIoContext
{
    int slot = -1;
    TvIoPart recv;
    TvIoPart send;
};

struct TvConnection
{
    int inUse = 0;
    char address[32] = {};
    std::unique_ptr<boost::asio::ip::tcp::socket> socket; // null: closed
    std::unique_ptr<TvIoContext> io;
    int frameCount = 0;
    uint64_t resetTime = 0;
    uint64_t lastFrameTime = 0; // of the last whole frame; the accept's until the first
    bool framed = false;        // a whole frame came
    uint64_t addressTime = 0;   // of the last server address given; the accept's until the first
    bool closing = false;       // CloseClient: nothing more is read or sent; the socket goes once the queue went out
    std::unique_ptr<boost::asio::steady_timer> drainTimer; // ends the wait of a closing connection
    uint32_t generation = 0; // completions of an earlier connection of the slot are ignored
};

class TvIocpEngine
{
public:
    using Dispatcher = std::function<void(uint8_t headCode, const uint8_t* frame, int size, int slot)>;
    using Greeter = std::function<void(int slot)>;

    TvIocpEngine();
    ~TvIocpEngine();
    TvIocpEngine(const TvIocpEngine&) = delete;
    TvIocpEngine& operator=(const TvIocpEngine&) = delete;

    void SetHandlers(Dispatcher dispatcher, Greeter greeter);
    void InitConnectionTable();
    // Starts the listener thread; false when it cannot start. Listening failures are logged there.
    bool Start(uint16_t port);
    // Ends the listener and the workers and closes every connection.
    void Stop();
    // Waits until the listener has bound its port or given up: true when it listens.
    bool WaitListening();
    // After a failed start: what went wrong, in the system's words.
    std::string ListenError() const;
    // The port listened on (the one the system chose for a port of 0); 0 while not listening.
    uint16_t ListeningPort() const;

    int DataSend(int slot, const uint8_t* data, int length);
    void CloseClient(int slot);
    void ResetPacketCounts();
    // The sweep's close of connections silent longer than the idle bounds allow, or given no server address for
    // longer than its bound, and the minute's count line of each.
    void CloseIdleConnections();
    // Under the engine lock: the connection was given a server address, which restarts its bound.
    void ServerAddressGiven(int slot);

    // The slot for a new connection from address, or -1 (per-address limit, table full).
    int AddConnection(std::unique_ptr<boost::asio::ip::tcp::socket> socket, const char* address);
    int ReleaseConnection(int slot);
    void CloseAndRelease(int slot);
    // Cuts the held bytes of the slot's receive part into frames; false closes the connection.
    bool ParseFrames(int slot);

    int ConnectionCount() const { return connectionCount_.load(); }
    CriticalSection& Lock() { return lock_; }
    TvConnection& Connection(int slot) { return connections_[static_cast<size_t>(slot)]; }

private:
    void ListenerThread();
    void Accept();
    void OnAccepted(const boost::system::error_code& ec, boost::asio::ip::tcp::socket socket);
    bool PostReceive(int slot);
    void OnReceive(int slot, uint32_t generation, const boost::system::error_code& ec, size_t bytes);
    void OnSend(int slot, uint32_t generation, const boost::system::error_code& ec, size_t bytes);
    bool StartSend(int slot);
    int SendRemaining(int slot);
    int FlushQueue(int slot);
    bool IsExempt(const char* address) const;
    void CloseSocket(TvConnection& c);
    void ShutSendWhenDrained(TvConnection& c);

    CriticalSection lock_;
    std::vector<TvConnection> connections_;
    std::atomic<int> connectionCount_{0};
    IdleCloseTally idleCloses_;
    IdleCloseTally addresslessCloses_{"connections without a server address"};
    uint16_t port_ = 0;
    Dispatcher dispatcher_;
    Greeter greeter_;

    boost::asio::io_context workIo_;
    boost::asio::io_context listenIo_;
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> workGuard_;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
    std::thread listener_;
    std::vector<std::thread> workers_;
    mutable std::mutex stateLock_;
    std::condition_variable stateChanged_;
    int listenState_ = 0; // 0 starting, 1 listening, -1 failed
    std::string listenError_;
    uint16_t listeningPort_ = 0;
};

extern TvIocpEngine gTvIocpEngine;

// Closes a client's connection once what was queued for it went out (at most TV_CLOSE_DRAIN_MS); the slot is freed
// when its worker sees the close.
void CloseClient(int slot);
