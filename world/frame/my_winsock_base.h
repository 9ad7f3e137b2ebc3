#pragma once
// The socket base of the service links: the notice window, the socket and the up flag. The socket lives
// on the window's io_context, so every notice is handled on the window thread.
#include "platform/critical_section.h"

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

class MainLoop;

// Socket notice events, in the low bits of a notice message's lParam.
constexpr intptr_t FD_READ = 1;
constexpr intptr_t FD_WRITE = 2;
constexpr intptr_t FD_CLOSE = 32;

class MyWinsockBase
{
public:
    MyWinsockBase();
    virtual ~MyWinsockBase();
    MyWinsockBase(const MyWinsockBase&) = delete;
    MyWinsockBase& operator=(const MyWinsockBase&) = delete;

    // A new TCP socket whose notices go to the window; false when it cannot be created.
    bool CreateSocket(MainLoop* window);
    // Closes the socket: socket -1, up flag 0.
    void CloseSocket();
    // Shuts down receiving, closes: socket -1, up flag 0.
    void Close(int socket);

    int GetSocket() const { return socket_.load(); }
    // 1 after a successful connect, 0 after a close.
    int IsUp() const { return connected_.load(); }
    MainLoop* Window() const { return window_; }

protected:
    void CloseLocked(bool shutdownReceive);

    uint16_t version_ = 0x0202;
    MainLoop* window_ = nullptr;
    std::unique_ptr<boost::asio::ip::tcp::socket> tcp_;
    std::atomic<int> socket_{-1};
    std::atomic<int> connected_{0};
    // Sends come from several threads; this serialises them against the window thread's notices.
    mutable CriticalSection linkLock_;
    uint64_t generation_ = 0; // waits of an earlier socket are dropped
};
