#pragma once
// The UDP socket of every program. Send side: one destination and a send of a buffer (the world
// server's status datagram, the storage server's keep-alive). Receive side: bound to a port, a
// thread that cuts the datagrams into C1/C2 frames and hands each to a callback (the gateway).
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class YxUdp
{
public:
    static constexpr int kBufferSize = 4096;
    // head code, the whole frame, its size, and the sender's dotted address.
    using FrameCallback = std::function<void(uint8_t headCode, const uint8_t* frame, int size, const char* sender)>;

    YxUdp();
    virtual ~YxUdp();
    YxUdp(const YxUdp&) = delete;
    YxUdp& operator=(const YxUdp&) = delete;

    // Closes a socket already there and opens a new IPv4 datagram socket.
    bool CreateSocket();
    // A dotted address, else the first IPv4 address of a name lookup; false when the name is not found.
    bool SetTarget(const char* host, int port);
    // Sends one datagram to the target without waiting; false on an immediate failure or no target.
    bool SendData(const void* data, int length);

    // Binds the socket to every local address at the port and allocates the receive buffer.
    bool Bind(int port);
    void SetCallback(FrameCallback callback);
    // Starts the receive loop; false without a bound socket or when the thread cannot start.
    bool StartThread();
    // Stops a running receive thread and frees the buffer; the socket stays.
    void Close();

    // One received datagram: appended after the bytes held, cut into frames, each handed to the
    // callback. The receive thread's work, callable directly by tests.
    void ProcessDatagram(const uint8_t* data, int length, const std::string& sender);

    int Port() const { return port_; }
    bool HasSocket() const { return socket_.load() >= 0; }
    int HeldBytes() const { return held_; }

private:
    void ReceiveLoop();
    void StopThread();
    void CloseSocket();
    void DropHeld();

    std::atomic<int> socket_{-1};
    int port_ = 0;

    // Send side.
    std::mutex targetLock_;
    sockaddr_in target_{};
    bool hasTarget_ = false;

    // Receive side: touched by the receive thread only while it runs.
    std::vector<uint8_t> buffer_;
    int held_ = 0;
    int lastLength_ = 0;
    std::string heldSender_;
    FrameCallback callback_;
    std::thread thread_;
    int stopEvent_ = -1;
    std::atomic<bool> stopping_{false};
};
