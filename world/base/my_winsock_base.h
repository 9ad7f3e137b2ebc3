#pragma once
// The socket base of the service links: the notice window, the socket and the up flag. The socket lives
// on the window's io_context, so every notice is handled on the window thread.
#include "platform/critical_section.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

class MainLoop;

// Socket notice events, in the low 16 bits of a notice message's lParam; a connect notice carries its
// error (0: connected) in the next 16 bits.
constexpr intptr_t FD_READ = 1;
constexpr intptr_t FD_WRITE = 2;
constexpr intptr_t FD_CONNECT = 16;
constexpr intptr_t FD_CLOSE = 32;
constexpr intptr_t NoticeEvent(intptr_t lParam)
{
    return lParam & 0xFFFF;
}
constexpr int NoticeError(intptr_t lParam)
{
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}
constexpr intptr_t MakeNotice(intptr_t event, int error)
{
    return event | (static_cast<intptr_t>(error & 0xFFFF) << 16);
}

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
    // 1 while a connect has been started and has not ended yet.
    int IsConnecting() const { return connecting_.load(); }
    MainLoop* Window() const { return window_; }

protected:
    void CloseLocked(bool shutdownReceive);

    uint16_t version_ = 0x0202;
    MainLoop* window_ = nullptr;
    std::unique_ptr<boost::asio::ip::tcp::socket> tcp_;
    std::atomic<int> socket_{-1};
    std::atomic<int> connected_{0};
    std::atomic<int> connecting_{0};
    // What a connect under way uses; gone with the socket.
    std::unique_ptr<boost::asio::ip::tcp::resolver> resolver_;
    std::unique_ptr<boost::asio::steady_timer> connectTimer_;
    // Sends come from several threads; this serialises them against the window thread's notices.
    mutable CriticalSection linkLock_;
    uint64_t generation_ = 0; // waits of an earlier socket are dropped
};
