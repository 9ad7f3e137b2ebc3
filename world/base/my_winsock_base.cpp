#include "world/base/my_winsock_base.h"

#include "platform/main_loop.h"

#include <sys/socket.h>

MyWinsockBase::MyWinsockBase() = default;

MyWinsockBase::~MyWinsockBase()
{
    CsLock lock(linkLock_);
    CloseLocked(false);
}

bool MyWinsockBase::CreateSocket(MainLoop* window)
{
    CsLock lock(linkLock_);
    if (window == nullptr)
        return false;
    CloseLocked(false);
    auto tcp = std::make_unique<boost::asio::ip::tcp::socket>(window->IoContext());
    boost::system::error_code ec;
    tcp->open(boost::asio::ip::tcp::v4(), ec);
    if (ec)
        return false;
    window_ = window;
    socket_ = tcp->native_handle();
    tcp_ = std::move(tcp);
    return true;
}

void MyWinsockBase::CloseSocket()
{
    CsLock lock(linkLock_);
    CloseLocked(false);
}

void MyWinsockBase::Close(int /*socket*/)
{
    CsLock lock(linkLock_);
    CloseLocked(true);
}

void MyWinsockBase::CloseLocked(bool shutdownReceive)
{
    ++generation_;
    connecting_ = 0;
    resolver_.reset();
    connectTimer_.reset();
    if (tcp_)
    {
        boost::system::error_code ec;
        if (shutdownReceive)
            tcp_->shutdown(boost::asio::socket_base::shutdown_receive, ec);
        tcp_->close(ec);
        tcp_.reset();
    }
    socket_ = -1;
    connected_ = 0;
}
