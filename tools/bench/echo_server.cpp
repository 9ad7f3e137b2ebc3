// The baseline of the engine benchmark: a plain Boost.Asio server doing the least a game server's engine must
// do. It greets each connection with 12 bytes, cuts the byte stream into C1/C2 frames, undoes the clients' XOR
// step, answers every F3 15 frame with 15 bytes (as the world server answers its name echo) and drops the
// others; what it answers for one read goes out in one write. With --locked the handler of a read (framing
// and answers) runs under one process-wide lock, as the world server's handlers run under its world lock.
//   echo_server --port P [--threads 16] [--locked] [--xor HEX64]
#include "world/base/packet_cipher.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace
{
bool gLocked = false;
std::mutex gHandlerLock;
FrameXorTableBytes gXor = kDefaultFrameXorTable;

class Connection : public std::enable_shared_from_this<Connection>
{
public:
    explicit Connection(tcp::socket s) : socket_(std::move(s)) {}

    void Start()
    {
        socket_.set_option(tcp::no_delay(true));
        const uint8_t greeting[12] = {0xC1, 0x0C, 0xF1, 0x00, 0x01, 0x00, 0x00, '1', '0', '4', '0', '5'};
        pending_.assign(greeting, greeting + sizeof greeting);
        Write();
        Read();
    }

private:
    void Read()
    {
        socket_.async_read_some(asio::buffer(in_.data() + held_, in_.size() - held_),
                                [self = shared_from_this()](const boost::system::error_code& ec, size_t n) {
                                    if (ec)
                                        return;
                                    self->held_ += n;
                                    if (gLocked)
                                    {
                                        std::lock_guard<std::mutex> guard(gHandlerLock);
                                        self->Handle();
                                    }
                                    else
                                        self->Handle();
                                    if (!self->pending_.empty() && !self->writing_)
                                        self->Write();
                                    self->Read();
                                });
    }

    // Frames, the XOR step undone, and the answers queued.
    void Handle()
    {
        size_t at = 0;
        while (held_ - at >= 3)
        {
            uint8_t* f = in_.data() + at;
            const size_t h = f[0] == 0xC1 ? 2 : (f[0] == 0xC2 ? 3 : 0);
            if (h == 0)
            {
                held_ = 0;
                return;
            }
            const size_t size = h == 2 ? f[1] : ((f[1] << 8) | f[2]);
            if (size <= h || size > held_ - at)
                break;
            for (size_t i = size - 1; i > h; --i)
                f[i] = static_cast<uint8_t>(f[i] ^ f[i - 1] ^ gXor[i % 32]);
            if (f[h] == 0xF3 && size > h + 1 && f[h + 1] == 0x15)
            {
                const uint8_t answer[15] = {0xC1, 0x0F, 0xF3, 0x15};
                pending_.insert(pending_.end(), answer, answer + sizeof answer);
            }
            at += size;
        }
        std::memmove(in_.data(), in_.data() + at, held_ - at);
        held_ -= at;
    }

    void Write()
    {
        writing_ = true;
        sending_.swap(pending_);
        pending_.clear();
        asio::async_write(socket_, asio::buffer(sending_), [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
            self->writing_ = false;
            if (!ec && !self->pending_.empty())
                self->Write();
        });
    }

    tcp::socket socket_;
    std::array<uint8_t, 1 << 16> in_{};
    size_t held_ = 0;
    std::vector<uint8_t> pending_, sending_;
    bool writing_ = false;
};

// Each connection's handlers run one at a time on a strand of its own; connections run side by side.
void Accept(asio::io_context& io, tcp::acceptor& acceptor)
{
    acceptor.async_accept(asio::make_strand(io), [&io, &acceptor](const boost::system::error_code& ec, tcp::socket s) {
        if (!ec)
            std::make_shared<Connection>(std::move(s))->Start();
        Accept(io, acceptor);
    });
}
} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    int threads = 16;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (a == "--threads" && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else if (a == "--locked")
            gLocked = true;
        else if (a == "--xor" && i + 1 < argc)
        {
            const auto parsed = ParseHex32(argv[++i]);
            if (!parsed)
            {
                std::fprintf(stderr, "echo_server: --xor takes 64 hex digits\n");
                return 2;
            }
            gXor = *parsed;
        }
        else
        {
            std::fprintf(stderr, "usage: echo_server --port P [--threads 16] [--locked] [--xor HEX64]\n");
            return 2;
        }
    }
    // One context, many threads: the shape of the world server's engine (a pool of workers on one queue).
    asio::io_context io;
    tcp::acceptor acceptor(io);
    boost::system::error_code ec;
    acceptor.open(tcp::v4(), ec);
    acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    acceptor.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)), ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
    {
        std::fprintf(stderr, "echo_server: cannot listen on port %d: %s\n", port, ec.message().c_str());
        return 1;
    }
    std::printf("echo_server: listening on %d, %d threads, %s\n", acceptor.local_endpoint().port(), threads,
                gLocked ? "locked" : "unlocked");
    std::fflush(stdout);
    Accept(io, acceptor);
    asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&io] { io.run(); });
    for (std::thread& t : pool)
        t.join();
    return 0;
}
