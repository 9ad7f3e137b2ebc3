// The benchmark's clients, two kinds of load:
//   players  N game clients of the world server: each logs in with its bench account, enters the world
//            with its character, then stands, walks a step a second and chats, or strikes the nearest monster of
//            a class once a second, and at the end all leave at once. Reports the walks answered, the chat round
//            trips (a line to the speaker's own echo) and the attack round trips (a blow to its damage message).
//   pump     C connections that each keep W frames in flight to a server (the world server's engine, or
//            the echo server of the baseline) and count the answers a second.
// It writes "STEP <name> <monotonic seconds> ..." when a step begins and "RESULT <phase> key=value ..." at
// the end of a phase, for run_bench.py. Every connection is one file descriptor: raise ulimit -n.
#include "tools/bench/process_cpu.h"
#include "world/base/packet_cipher.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/uio.h>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

namespace
{
// ---- options ----------------------------------------------------------------------------------------------

struct Options
{
    std::string mode;
    std::string host = "127.0.0.1";
    int port = 0;
    int threads = 8;
    // players
    int first = 1;
    int count = 0;
    std::string accountPrefix = "bench";
    std::string namePrefix = "bn";
    std::string password = "bench123";
    std::string version = "10405";
    std::string serial = "TestSerial012345";
    uint8_t accountKey[3] = {0x4B, 0xD2, 0x19};
    int connectRate = 200; // connections started a second
    int inFlight = 300;    // log-ins under way at once
    double stand = 0;
    double walk = 0;
    double fight = 0;
    int fightClass = -1; // the class of the monsters the players strike
    int fighters = -1;   // in the fight phase, the first this many players fight and the others walk (-1: all)
    double chatEvery = 5;
    bool leave = true;
    int closers = 0;        // in the walk phase, this many of the last players close at once (a mass close)
    double closeAfter = 0;  // seconds into the walk phase when they close
    // pump
    int connections = 64;
    int window = 16;
    int answeredEvery = 1; // 1: every frame answered; k: k - 1 dropped frames before each answered one
    double seconds = 20;
    bool greeting = true;
    PacketCipherKeyBytes key = kDefaultPacketCipherKey;
    FrameXorTableBytes xorTable = kDefaultFrameXorTable;
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr,
                 "bench_client: %s\n"
                 "  bench_client players --port P --first K --count N [--stand S] [--walk S] [--chat-every S]\n"
                 "               [--account-prefix bench] [--name-prefix bn] [--password PW] [--version 10405]\n"
                 "               [--serial SERIAL] [--key HEX64] [--xor HEX64] [--threads T] [--connect-rate R]\n"
                 "               [--fight S --fight-class C [--fighters K]] [--stay] [--close K --close-after S]\n"
                 "  bench_client pump --port P [--connections C] [--window W] [--answered-every K] [--seconds S]\n"
                 "               [--no-greeting] [--xor HEX64] [--threads T]\n",
                 why);
    std::exit(2);
}

Options Parse(int argc, char** argv)
{
    if (argc < 2)
        Usage("no mode");
    Options o;
    o.mode = argv[1];
    if (o.mode != "players" && o.mode != "pump")
        Usage("the mode is players or pump");
    for (int i = 2; i < argc; ++i)
    {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(("no value for " + a).c_str());
            return argv[++i];
        };
        auto hex = [&](std::array<uint8_t, 32>& out) {
            const auto parsed = ParseHex32(value());
            if (!parsed)
                Usage(("64 hex digits for " + a).c_str());
            out = *parsed;
        };
        if (a == "--host")
            o.host = value();
        else if (a == "--port")
            o.port = std::stoi(value());
        else if (a == "--threads")
            o.threads = std::max(1, std::stoi(value()));
        else if (a == "--first")
            o.first = std::stoi(value());
        else if (a == "--count")
            o.count = std::stoi(value());
        else if (a == "--account-prefix")
            o.accountPrefix = value();
        else if (a == "--name-prefix")
            o.namePrefix = value();
        else if (a == "--password")
            o.password = value();
        else if (a == "--version")
            o.version = value();
        else if (a == "--serial")
            o.serial = value();
        else if (a == "--connect-rate")
            o.connectRate = std::max(1, std::stoi(value()));
        else if (a == "--stand")
            o.stand = std::stod(value());
        else if (a == "--walk")
            o.walk = std::stod(value());
        else if (a == "--fight")
            o.fight = std::stod(value());
        else if (a == "--fight-class")
            o.fightClass = std::stoi(value());
        else if (a == "--fighters")
            o.fighters = std::stoi(value());
        else if (a == "--chat-every")
            o.chatEvery = std::stod(value());
        else if (a == "--stay")
            o.leave = false;
        else if (a == "--close")
            o.closers = std::max(0, std::stoi(value()));
        else if (a == "--close-after")
            o.closeAfter = std::stod(value());
        else if (a == "--connections")
            o.connections = std::max(1, std::stoi(value()));
        else if (a == "--window")
            o.window = std::max(1, std::stoi(value()));
        else if (a == "--answered-every")
            o.answeredEvery = std::max(1, std::stoi(value()));
        else if (a == "--seconds")
            o.seconds = std::stod(value());
        else if (a == "--no-greeting")
            o.greeting = false;
        else if (a == "--key")
            hex(o.key);
        else if (a == "--xor")
            hex(o.xorTable);
        else
            Usage(("unknown option " + a).c_str());
    }
    if (o.port <= 0)
        Usage("no --port");
    if (o.mode == "players" && o.count <= 0)
        Usage("no --count");
    return o;
}

// ---- frames -------------------------------------------------------------------------------------------------

Bytes C1(uint8_t head, const Bytes& body)
{
    Bytes f{0xC1, static_cast<uint8_t>(3 + body.size()), head};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

// The client's chaining step, upward from the byte after the head code.
void XorEncode(Bytes& f, const FrameXorTableBytes& table)
{
    const size_t h = f[0] == 0xC1 ? 2 : 3;
    for (size_t i = h + 1; i < f.size(); ++i)
        f[i] = static_cast<uint8_t>(f[i] ^ f[i - 1] ^ table[i % 32]);
}

void PutText(Bytes& b, size_t at, const std::string& text, size_t width)
{
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), width));
}

// The size of the whole frame at p, 0 while its head is incomplete, -1 for a broken head.
int FrameSize(const uint8_t* p, size_t held)
{
    if (held < 3)
        return 0;
    switch (p[0])
    {
    case 0xC1:
    case 0xC3:
        return p[1] >= 3 ? p[1] : -1;
    case 0xC2:
    case 0xC4:
    {
        const int size = (p[1] << 8) | p[2];
        return size >= 4 ? size : -1;
    }
    default:
        return -1;
    }
}

// Percentiles of a sample, in milliseconds.
struct Spread
{
    double p50 = 0, p99 = 0, max = 0;
    size_t n = 0;
};

Spread SpreadOf(std::vector<double> ms)
{
    Spread s;
    s.n = ms.size();
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    s.p50 = at(0.50);
    s.p99 = at(0.99);
    s.max = ms.back();
    return s;
}

// ---- players ------------------------------------------------------------------------------------------------

enum class Phase : int
{
    Entering,
    Standing,
    Walking,
    Fighting,
    Leaving,
};

std::atomic<int> gPhase{static_cast<int>(Phase::Entering)};

// The log-ins' counters, shared by all threads (a few events a player).
struct Counters
{
    std::atomic<uint64_t> entered{0}, failed{0}, kicked{0}, closed{0};
    std::atomic<int> loggingIn{0};
    std::mutex lock;
    std::map<std::string, uint64_t> failures;

    void Fail(const std::string& why)
    {
        ++failed;
        std::lock_guard<std::mutex> guard(lock);
        ++failures[why];
    }
};

Counters gCounters;

// What one thread's players sent and received in play, written by that thread alone and read on it at a phase's
// ends: hundreds of thousands of frames a second pass no counter or lock that the threads share.
struct Tally
{
    uint64_t walksSent = 0, walksAnswered = 0, chatsSent = 0, chatsAnswered = 0, framesIn = 0, bytesIn = 0;
    uint64_t attacksSent = 0, attacksAnswered = 0;
    // Frames and bytes received in play, by kind (C1/C2 and head code).
    std::array<uint64_t, 512> kindFrames{}, kindBytes{};
    std::vector<double> chatMs, chatAt; // round trips, and when each was sent
    std::vector<double> attackMs, attackAt;
    std::vector<double> tickLagMs; // how late the thread's 10 ms tick ran: the thread's own delay
    double cpu = 0;                // the thread's CPU seconds when read

    void Add(const Tally& t)
    {
        walksSent += t.walksSent;
        walksAnswered += t.walksAnswered;
        chatsSent += t.chatsSent;
        chatsAnswered += t.chatsAnswered;
        framesIn += t.framesIn;
        bytesIn += t.bytesIn;
        attacksSent += t.attacksSent;
        attacksAnswered += t.attacksAnswered;
        for (size_t k = 0; k < kindBytes.size(); ++k)
        {
            kindFrames[k] += t.kindFrames[k];
            kindBytes[k] += t.kindBytes[k];
        }
        for (auto [to, from] : {std::pair{&chatMs, &t.chatMs}, {&chatAt, &t.chatAt}, {&attackMs, &t.attackMs},
                                {&attackAt, &t.attackAt}, {&tickLagMs, &t.tickLagMs}})
            to->insert(to->end(), from->begin(), from->end());
    }

    void ClearSamples()
    {
        for (auto* v : {&chatMs, &chatAt, &attackMs, &attackAt, &tickLagMs})
            v->clear();
    }
};

// The monotonic time of a read's kernel time stamp (the wall clock's, of the last segment the read took): when
// the data arrived, not when the thread came to it.
double ArrivalOf(const msghdr& m)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(const_cast<msghdr*>(&m), c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS && c->cmsg_len >= CMSG_LEN(sizeof(timespec)))
        {
            timespec stamp{};
            std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            timespec wall{};
            clock_gettime(CLOCK_REALTIME, &wall);
            const double now = SteadySeconds();
            const double ago = static_cast<double>(wall.tv_sec - stamp.tv_sec) +
                               static_cast<double>(wall.tv_nsec - stamp.tv_nsec) / 1e9;
            return now - std::clamp(ago, 0.0, 60.0);
        }
    return SteadySeconds();
}

class Player : public std::enable_shared_from_this<Player>
{
public:
    Player(asio::io_context& io, const Options& o, int number, CPacketEncrypt& cipher, Tally& tally)
        : socket_(io), timeout_(io), o_(o), number_(number), cipher_(cipher), tally_(tally)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%s%05d", o.accountPrefix.c_str(), number);
        account_ = text;
        std::snprintf(text, sizeof text, "%s%05d", o.namePrefix.c_str(), number);
        name_ = text;
        in_.resize(1 << 16);
    }

    void Start()
    {
        ++gCounters.loggingIn;
        tcp::endpoint to(asio::ip::make_address(o_.host), static_cast<uint16_t>(o_.port));
        Deadline(60);
        socket_.async_connect(to, [self = shared_from_this()](const boost::system::error_code& ec) {
            if (ec)
                return self->Fail("connect: " + ec.message());
            self->socket_.set_option(tcp::no_delay(true));
            // Each read carries the kernel's time of its data's arrival: a thread that comes late to its
            // sockets does not lengthen the round trips it measures.
            const int on = 1;
            setsockopt(self->socket_.native_handle(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
            self->state_ = State::Greeting;
            self->Read();
        });
    }

    bool Playing() const { return state_ == State::Playing; }

    // Once a tick of its thread: the walk, the chat line and the sign of life that are due.
    void Tick(double now)
    {
        if (state_ != State::Playing)
            return;
        const Phase phase = static_cast<Phase>(gPhase.load());
        if (now >= nextLive_)
        {
            nextLive_ = now + 20;
            const uint32_t tick = static_cast<uint32_t>(now * 1000);
            Send(C1(0x0E, {static_cast<uint8_t>(tick >> 16), static_cast<uint8_t>(tick >> 24),
                           static_cast<uint8_t>(tick), static_cast<uint8_t>(tick >> 8)}));
        }
        if (phase == Phase::Fighting && Fighter())
            return Strike(now);
        if (phase != Phase::Walking && phase != Phase::Fighting)
            return;
        if (now >= nextWalk_)
        {
            nextWalk_ = std::max(nextWalk_ + 1.0, now + 0.5);
            const uint8_t dir = east_ ? 3 : 7; // a step east, then back west
            east_ = !east_;
            Send(C1(0xD7, {x_, y_, static_cast<uint8_t>((dir << 4) | 1), static_cast<uint8_t>(dir << 4)}));
            ++tally_.walksSent;
        }
        if (o_.chatEvery > 0 && now >= nextChat_)
        {
            nextChat_ = std::max(nextChat_ + o_.chatEvery, now + o_.chatEvery / 2);
            const std::string text = "c" + std::to_string(++chatSeq_);
            Bytes body(10);
            PutText(body, 0, name_, 10);
            body.insert(body.end(), text.begin(), text.end());
            body.push_back(0);
            // Stamped at its send, not at the tick's start: the players before it on this tick took their time.
            chatSent_[chatSeq_] = SteadySeconds();
            Send(C1(0x00, body));
            ++tally_.chatsSent;
        }
    }

    // Spreads the walks and chat lines over the second and the chat period.
    void Stagger(double now, double fraction)
    {
        nextWalk_ = now + fraction;
        nextChat_ = now + fraction * std::max(o_.chatEvery, 1.0);
        nextLive_ = now + 5 + fraction * 15;
        nextAttack_ = now + fraction;
        attackSentAt_ = 0;
    }

    // True when the player sees a monster of the fight class.
    bool HasTarget() const { return target_ >= 0; }
    // True for a player who fights in the fight phase (the others walk and chat meanwhile).
    bool Fighter() const { return o_.fighters < 0 || number_ < o_.first + o_.fighters; }
    // True for one of the players who close in the walk phase's mass close.
    bool Closer() const { return number_ >= o_.first + o_.count - o_.closers; }

    void Close()
    {
        boost::system::error_code ignored;
        timeout_.cancel();
        socket_.close(ignored);
        state_ = State::Closed;
    }

private:
    enum class State
    {
        Connecting,
        Greeting,
        LoggingIn,
        Listing,
        Selecting,
        Playing,
        Closed,
    };

    void Deadline(int seconds)
    {
        timeout_.expires_after(std::chrono::seconds(seconds));
        timeout_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            if (!ec && self->state_ != State::Playing && self->state_ != State::Closed)
                self->Fail("no answer in time while entering");
        });
    }

    void Fail(const std::string& why)
    {
        if (state_ == State::Closed)
            return;
        if (state_ != State::Playing)
            --gCounters.loggingIn;
        if (static_cast<Phase>(gPhase.load()) != Phase::Leaving)
        {
            if (state_ == State::Playing)
            {
                ++gCounters.closed;
                std::lock_guard<std::mutex> guard(gCounters.lock);
                ++gCounters.failures["closed in play: " + why];
            }
            else
                gCounters.Fail(why);
        }
        Close();
    }

    void Send(Bytes frame, bool encipher = false)
    {
        XorEncode(frame, o_.xorTable);
        if (encipher)
        {
            Bytes out(2 + frame.size() + 32);
            const int n = cipher_.Encrypt(out.data() + 2, frame.data() + 2, static_cast<int>(frame.size() - 2));
            out.resize(static_cast<size_t>(n) + 2);
            out[0] = 0xC3;
            out[1] = static_cast<uint8_t>(out.size());
            frame = std::move(out);
        }
        out_.push_back(std::move(frame));
        if (!writing_)
            Write();
    }

    void Write()
    {
        writing_ = true;
        asio::async_write(socket_, asio::buffer(out_.front()),
                          [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
                              if (ec)
                                  return self->Fail("write: " + ec.message());
                              self->out_.pop_front();
                              self->writing_ = false;
                              if (!self->out_.empty())
                                  self->Write();
                          });
    }

    void Read()
    {
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const boost::system::error_code& ec) {
            if (ec)
                return self->Fail("read: " + ec.message());
            self->Receive();
        });
    }

    // One read with its kernel time stamp (asio's reads do not hand the stamp on).
    void Receive()
    {
        if (state_ == State::Closed)
            return;
        iovec part{in_.data() + held_, in_.size() - held_};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        msghdr m{};
        m.msg_iov = &part;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(socket_.native_handle(), &m, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return Read();
        if (n < 0)
            return Fail(std::string("read: ") + std::strerror(errno));
        if (n == 0)
            return Fail("closed by the server");
        arrival_ = ArrivalOf(m);
        held_ += static_cast<size_t>(n);
        if (!Cut())
            return;
        if (state_ != State::Closed)
            Read();
    }

    bool Cut()
    {
        size_t at = 0;
        while (true)
        {
            const int size = FrameSize(in_.data() + at, held_ - at);
            if (size < 0)
            {
                Fail("broken frame head");
                return false;
            }
            if (size == 0 || static_cast<size_t>(size) > held_ - at)
                break;
            ++tally_.framesIn;
            tally_.bytesIn += static_cast<uint64_t>(size);
            if (state_ == State::Playing)
            {
                const uint8_t* f = in_.data() + at;
                const size_t kind = (f[0] == 0xC1 || f[0] == 0xC3 ? 0 : 256) + (f[0] == 0xC1 ? f[2] : f[0] == 0xC2 ? f[3] : 0);
                ++tally_.kindFrames[kind];
                tally_.kindBytes[kind] += static_cast<uint64_t>(size);
            }
            OnFrame(in_.data() + at, static_cast<size_t>(size));
            if (state_ == State::Closed)
                return false;
            at += static_cast<size_t>(size);
        }
        std::memmove(in_.data(), in_.data() + at, held_ - at);
        held_ -= at;
        return true;
    }

    // The plain frame of a C3 (from its size byte on, as the server enciphered it).
    bool Decipher(const uint8_t* f, size_t n, Bytes& plain)
    {
        plain.assign(n + 32, 0);
        const int got = cipher_.Decrypt(plain.data() + 1, f + 2, static_cast<int>(n - 2));
        if (got < 1)
            return false;
        plain.resize(static_cast<size_t>(got) + 1);
        plain[0] = 0xC3;
        return true;
    }

    void OnFrame(const uint8_t* f, size_t n)
    {
        const uint8_t type = f[0];
        const uint8_t head = type == 0xC1 ? f[2] : (type == 0xC2 ? f[3] : 0);
        if (type == 0xC1 && head == 0xFA && n >= 4 && f[3] == 0xA5)
        {
            ++gCounters.kicked;
            return Fail("kicked");
        }
        switch (state_)
        {
        case State::Greeting:
            if (type == 0xC1 && head == 0xF1 && n >= 12 && f[3] == 0x00)
            {
                index_ = (f[5] << 8) | f[6];
                SendLogin();
            }
            return;
        case State::LoggingIn:
            if (type == 0xC1 && head == 0xF1 && n >= 5 && f[3] == 0x01)
            {
                if (f[4] != 1 && f[4] != 15)
                    return Fail("log-in result " + std::to_string(f[4]));
                loggedInAt_ = SteadySeconds();
                state_ = State::Listing;
                Send(C1(0xF3, {0x00}));
            }
            return;
        case State::Listing:
            if ((type == 0xC1 || type == 0xC2) && head == 0xF3 && n >= 5 && f[type == 0xC1 ? 3 : 4] == 0x00)
            {
                state_ = State::Selecting;
                // The selection passes the 300 ms request gate that the log-in started.
                const double wait = std::max(0.0, loggedInAt_ + 0.35 - SteadySeconds());
                timeout_.expires_after(std::chrono::milliseconds(static_cast<int>(wait * 1000) + 1));
                timeout_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
                    if (ec || self->state_ != State::Selecting)
                        return;
                    Bytes body(12);
                    body[0] = 0x03;
                    PutText(body, 1, self->name_, 10);
                    self->Send(C1(0xF3, body));
                    self->Deadline(60);
                });
            }
            return;
        case State::Selecting:
            if (type == 0xC3)
            {
                Bytes plain;
                if (Decipher(f, n, plain) && plain.size() >= 9 && plain[2] == 0xF3 && plain[3] == 0x03)
                {
                    x_ = plain[4];
                    y_ = plain[5];
                    state_ = State::Playing;
                    timeout_.cancel();
                    --gCounters.loggingIn;
                    ++gCounters.entered;
                }
            }
            return;
        case State::Playing:
            OnPlayFrame(f, n, type, head);
            return;
        default:
            return;
        }
    }

    void OnPlayFrame(const uint8_t* f, size_t n, uint8_t type, uint8_t head)
    {
        if (type == 0xC2 && head == 0x13)
            return SeeMonsters(f, n);
        if (type != 0xC1)
            return;
        if (head == 0xDF)
            return SeeDamage(f, n);
        // A walk is answered with the walk message, or, when the server refuses the step, with the
        // position it keeps the character on (C1 07 10).
        if ((head == 0xD7 && n >= 8) || (head == 0x10 && n >= 7))
        {
            if (((f[3] << 8) | f[4]) != index_)
                return;
            x_ = f[5];
            y_ = f[6];
            ++tally_.walksAnswered;
        }
        else if (head == 0x00 && n >= 15 && std::strncmp(reinterpret_cast<const char*>(f + 3), name_.c_str(), 10) == 0 &&
                 f[13] == 'c')
        {
            const uint64_t seq = std::strtoull(reinterpret_cast<const char*>(f + 14), nullptr, 10);
            auto it = chatSent_.find(seq);
            if (it == chatSent_.end())
                return;
            const double sent = it->second;
            const double ms = std::max(0.0, arrival_ - sent) * 1000;
            chatSent_.erase(it);
            ++tally_.chatsAnswered;
            tally_.chatMs.push_back(ms);
            tally_.chatAt.push_back(sent);
        }
    }

    // One blow a second at the nearest monster of the fight class; a blow still unanswered when the next is due
    // stays unanswered.
    void Strike(double now)
    {
        if (now < nextAttack_)
            return;
        nextAttack_ = std::max(nextAttack_ + 1.0, now + 0.5);
        if (target_ < 0)
            return;
        const uint8_t dir = 3;
        Send(C1(0xDF, {static_cast<uint8_t>(target_ >> 8), static_cast<uint8_t>(target_), 120, dir}));
        attackSentAt_ = SteadySeconds();
        ++tally_.attacksSent;
    }

    // C2 13: the monsters coming into view; the nearest of the fight class becomes the target.
    void SeeMonsters(const uint8_t* f, size_t n)
    {
        if (o_.fightClass < 0 || n < 5)
            return;
        size_t at = 5;
        for (int k = 0; k < f[4] && at + 21 <= n; ++k)
        {
            const uint8_t* r = f + at;
            const size_t size = 21 + r[20];
            if (at + size > n)
                return;
            at += size;
            if (((r[2] << 8) | r[3]) != o_.fightClass)
                continue;
            const int distance = std::max(std::abs(r[4] - x_), std::abs(r[5] - y_));
            if (target_ < 0 || distance < targetDistance_)
            {
                target_ = ((r[0] & 0x3F) << 8) | r[1];
                targetDistance_ = distance;
            }
        }
    }

    // C1 14 DF: the damage message of a blow at the target (a miss has damage 0).
    void SeeDamage(const uint8_t* f, size_t n)
    {
        if (n < 20 || target_ < 0 || attackSentAt_ == 0 || (((f[3] & 0x7F) << 8) | f[4]) != target_)
            return;
        const double ms = std::max(0.0, arrival_ - attackSentAt_) * 1000;
        const double sent = attackSentAt_;
        attackSentAt_ = 0;
        ++tally_.attacksAnswered;
        tally_.attackMs.push_back(ms);
        tally_.attackAt.push_back(sent);
    }

    void SendLogin()
    {
        state_ = State::LoggingIn;
        Bytes body(156);
        body[0] = 0x01;
        const auto scrambled = [&](const std::string& text, size_t at, size_t width) {
            PutText(body, at, text, width);
            for (size_t i = 0; i < width; ++i)
                body[at + i] = static_cast<uint8_t>(body[at + i] ^ o_.accountKey[i % 3]);
        };
        scrambled(account_, 1, 10);
        scrambled(o_.password, 11, 20);
        PutText(body, 31, "BM-" + std::to_string(number_), 24);
        const uint32_t tick = static_cast<uint32_t>(SteadySeconds() * 1000);
        std::memcpy(body.data() + 131, &tick, 4);
        PutText(body, 135, o_.version, 5);
        PutText(body, 140, o_.serial, 16);
        Send(C1(0xF1, body), true);
    }

    tcp::socket socket_;
    asio::steady_timer timeout_;
    const Options& o_;
    int number_;
    CPacketEncrypt& cipher_;
    Tally& tally_;
    std::string account_;
    std::string name_;
    State state_ = State::Connecting;
    Bytes in_;
    size_t held_ = 0;
    double arrival_ = 0; // when the data of the last read arrived
    std::deque<Bytes> out_;
    bool writing_ = false;
    int index_ = -1;
    double loggedInAt_ = 0;
    uint8_t x_ = 0, y_ = 0;
    bool east_ = true;
    double nextWalk_ = 0, nextChat_ = 0, nextLive_ = 0, nextAttack_ = 0, attackSentAt_ = 0;
    int target_ = -1, targetDistance_ = 0;
    uint64_t chatSeq_ = 0;
    std::map<uint64_t, double> chatSent_;
};

struct PlayerThread
{
    asio::io_context io;
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work;
    CPacketEncrypt cipher;
    std::vector<std::shared_ptr<Player>> players;
    std::unique_ptr<asio::steady_timer> ticker;
    Tally tally;
    bool stopping = false; // a tick already due when the ticker is cancelled must not set the next one
    std::thread thread;
};

void Ticks(PlayerThread& t)
{
    t.ticker->expires_after(std::chrono::milliseconds(10));
    t.ticker->async_wait([&t](const boost::system::error_code& ec) {
        if (ec || t.stopping)
            return;
        const auto late = Clock::now() - t.ticker->expiry();
        t.tally.tickLagMs.push_back(std::chrono::duration<double, std::milli>(late).count());
        const double now = SteadySeconds();
        for (const auto& p : t.players)
            p->Tick(now);
        Ticks(t);
    });
}

void Step(const char* name, const std::string& extra = "")
{
    std::printf("STEP %s %.3f%s%s\n", name, SteadySeconds(), extra.empty() ? "" : " ", extra.c_str());
    std::fflush(stdout);
}

// Runs on each thread's own context: a wait there sees the others' players at rest.
template <class F>
void OnEachThread(std::vector<std::unique_ptr<PlayerThread>>& threads, F&& f)
{
    std::atomic<size_t> done{0};
    for (auto& t : threads)
        asio::post(t->io, [&, tp = t.get()] {
            f(*tp);
            ++done;
        });
    while (done.load() < threads.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The seconds (by local time of sending) with the slowest round trips: "hh:mm:ss=ms,..." for the five worst, to
// set beside the world server's log.
std::string WorstSeconds(const std::vector<double>& at, const std::vector<double>& ms)
{
    std::map<long, double> worst;
    const double offset = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
                          SteadySeconds();
    for (size_t i = 0; i < at.size() && i < ms.size(); ++i)
    {
        double& w = worst[static_cast<long>(at[i] + offset)];
        w = std::max(w, ms[i]);
    }
    std::vector<std::pair<double, long>> order;
    for (const auto& [second, m] : worst)
        order.emplace_back(m, second);
    std::sort(order.rbegin(), order.rend());
    std::string out;
    for (size_t i = 0; i < order.size() && i < 5; ++i)
    {
        const std::time_t t = static_cast<std::time_t>(order[i].second);
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::snprintf(text, sizeof text, "%s%02d:%02d:%02d=%.0f", out.empty() ? "" : ",", local.tm_hour, local.tm_min,
                      local.tm_sec, order[i].first);
        out += text;
    }
    return out.empty() ? "-" : out;
}

// Closes the closers' connections, all threads at one moment: the mass close of the walk phase.
void CloseAtOnce(std::vector<std::unique_ptr<PlayerThread>>& threads)
{
    std::atomic<bool> go{false};
    std::atomic<size_t> ready{0}, done{0};
    for (auto& t : threads)
        asio::post(t->io, [&, tp = t.get()] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            for (const auto& p : tp->players)
                if (p->Closer())
                    p->Close();
            ++done;
        });
    while (ready.load() < threads.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    go = true;
    while (done.load() < threads.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The threads' tallies summed, each read on its own thread; with clear, their samples then start afresh.
Tally SumOfThreads(std::vector<std::unique_ptr<PlayerThread>>& threads, bool clear)
{
    Tally sum;
    std::mutex lock;
    OnEachThread(threads, [&](PlayerThread& t) {
        std::lock_guard<std::mutex> guard(lock);
        sum.Add(t.tally);
        if (clear)
            t.tally.ClearSamples();
    });
    return sum;
}

// The players' threads' own CPU seconds at this moment, by thread (read on each).
std::vector<double> ThreadCpus(std::vector<std::unique_ptr<PlayerThread>>& threads)
{
    OnEachThread(threads, [](PlayerThread& t) { t.tally.cpu = ThreadCpuSeconds(); });
    std::vector<double> cpu;
    for (auto& t : threads)
        cpu.push_back(t->tally.cpu);
    return cpu;
}

void PlayPhase(const char* name, Phase phase, double seconds, std::vector<std::unique_ptr<PlayerThread>>& threads,
               const Options& o)
{
    if (seconds <= 0)
        return;
    const Tally before = SumOfThreads(threads, true);
    std::atomic<uint64_t> withoutTarget{0};
    OnEachThread(threads, [&](PlayerThread& t) {
        const double now = SteadySeconds();
        for (size_t i = 0; i < t.players.size(); ++i)
        {
            t.players[i]->Stagger(now, static_cast<double>((i * 7919) % 1000) / 1000.0);
            if (phase == Phase::Fighting && t.players[i]->Playing() && t.players[i]->Fighter() &&
                !t.players[i]->HasTarget())
                ++withoutTarget;
        }
    });
    const std::vector<double> cpu0 = ThreadCpus(threads);
    const double processCpu0 = ProcessCpuSeconds();
    gPhase = static_cast<int>(phase);
    Step(name);
    const double began = SteadySeconds();
    double closedAt = -1;
    Tally atClose;
    if (phase == Phase::Walking && o.closers > 0 && o.closeAfter < seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(o.closeAfter));
        closedAt = SteadySeconds();
        CloseAtOnce(threads);
        Step("mass-close", "count=" + std::to_string(o.closers));
        atClose = SumOfThreads(threads, false);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, began + seconds - SteadySeconds())));
    gPhase = static_cast<int>(Phase::Standing);
    Step((std::string(name) + "-end").c_str());
    // The client's own load in the phase: its CPU, its busiest thread's, and how late its threads' ticks ran.
    const std::vector<double> cpu1 = ThreadCpus(threads);
    const double processCores = (ProcessCpuSeconds() - processCpu0) / (SteadySeconds() - began);
    double busiest = 0;
    for (size_t i = 0; i < cpu1.size(); ++i)
        busiest = std::max(busiest, (cpu1[i] - cpu0[i]) / (SteadySeconds() - began));
    // Answers still on their way count: a few seconds for them to come.
    std::this_thread::sleep_for(std::chrono::seconds(phase == Phase::Standing ? 0 : 5));
    const Tally now = SumOfThreads(threads, false);
    const Spread chat = SpreadOf(now.chatMs);
    const Spread attack = SpreadOf(now.attackMs);
    const Spread lag = SpreadOf(now.tickLagMs);
    // The heaviest kinds of frames received, to see what the server spends its sends on.
    std::vector<std::pair<uint64_t, size_t>> kinds;
    for (size_t k = 0; k < now.kindBytes.size(); ++k)
        if (now.kindBytes[k] > before.kindBytes[k])
            kinds.emplace_back(now.kindBytes[k] - before.kindBytes[k], k);
    std::sort(kinds.rbegin(), kinds.rend());
    std::string heaviest;
    for (size_t i = 0; i < kinds.size() && i < 6; ++i)
    {
        char text[48];
        std::snprintf(text, sizeof text, ",%s%02X:%llu", kinds[i].second < 256 ? "C1-" : "C2-",
                      static_cast<unsigned>(kinds[i].second & 0xFF), static_cast<unsigned long long>(kinds[i].first));
        heaviest += text;
    }
    std::printf("RESULT %s-traffic bytes_in=%llu frames_in=%llu heaviest=%s\n", name,
                static_cast<unsigned long long>(now.bytesIn - before.bytesIn),
                static_cast<unsigned long long>(now.framesIn - before.framesIn),
                heaviest.empty() ? "-" : heaviest.c_str() + 1);
    std::printf("RESULT %s seconds=%.1f players=%llu walks=%llu walks_answered=%llu chats=%llu chats_answered=%llu "
                "chat_p50_ms=%.1f chat_p99_ms=%.1f chat_max_ms=%.1f closed=%llu kicked=%llu\n",
                name, seconds, static_cast<unsigned long long>(gCounters.entered.load()),
                static_cast<unsigned long long>(now.walksSent - before.walksSent),
                static_cast<unsigned long long>(now.walksAnswered - before.walksAnswered),
                static_cast<unsigned long long>(now.chatsSent - before.chatsSent),
                static_cast<unsigned long long>(now.chatsAnswered - before.chatsAnswered), chat.p50, chat.p99,
                chat.max, static_cast<unsigned long long>(gCounters.closed.load()),
                static_cast<unsigned long long>(gCounters.kicked.load()));
    std::printf("RESULT %s-client threads=%zu cores=%.2f busiest_thread=%.2f tick_lag_p50_ms=%.1f "
                "tick_lag_p99_ms=%.1f tick_lag_max_ms=%.1f\n",
                name, threads.size(), processCores, busiest, lag.p50, lag.p99, lag.max);
    std::printf("RESULT %s-slowest chat=%s attack=%s\n", name, WorstSeconds(now.chatAt, now.chatMs).c_str(),
                WorstSeconds(now.attackAt, now.attackMs).c_str());
    if (closedAt >= 0)
    {
        // The stayers from the close on: their lines sent after it (the closers send none), their walks.
        std::vector<double> after;
        for (size_t i = 0; i < now.chatMs.size() && i < now.chatAt.size(); ++i)
            if (now.chatAt[i] >= closedAt)
                after.push_back(now.chatMs[i]);
        const Spread stayers = SpreadOf(after);
        std::printf("RESULT %s-stayers closed=%d stayers=%d chats=%zu chat_p50_ms=%.1f chat_p99_ms=%.1f "
                    "chat_max_ms=%.1f walks=%llu walks_answered=%llu\n",
                    name, o.closers, o.count - o.closers, stayers.n, stayers.p50, stayers.p99, stayers.max,
                    static_cast<unsigned long long>(now.walksSent - atClose.walksSent),
                    static_cast<unsigned long long>(now.walksAnswered - atClose.walksAnswered));
    }
    if (phase == Phase::Fighting)
        std::printf("RESULT %s-attacks attacks=%llu attacks_answered=%llu attack_p50_ms=%.1f attack_p99_ms=%.1f "
                    "attack_max_ms=%.1f without_target=%llu\n",
                    name, static_cast<unsigned long long>(now.attacksSent - before.attacksSent),
                    static_cast<unsigned long long>(now.attacksAnswered - before.attacksAnswered), attack.p50,
                    attack.p99, attack.max, static_cast<unsigned long long>(withoutTarget.load()));
    std::fflush(stdout);
}

int RunPlayers(const Options& o)
{
    std::vector<std::unique_ptr<PlayerThread>> threads;
    for (int i = 0; i < o.threads; ++i)
    {
        auto t = std::make_unique<PlayerThread>();
        t->work = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(t->io.get_executor());
        t->cipher.SetKey(o.key);
        t->ticker = std::make_unique<asio::steady_timer>(t->io);
        threads.push_back(std::move(t));
    }
    for (auto& t : threads)
    {
        PlayerThread* tp = t.get();
        tp->thread = std::thread([tp] { tp->io.run(); });
        asio::post(tp->io, [tp] { Ticks(*tp); });
    }

    Step("entering", "count=" + std::to_string(o.count));
    const double start = SteadySeconds();
    for (int k = 0; k < o.count; ++k)
    {
        // Paced, and never more log-ins under way than the login service should queue.
        while (SteadySeconds() < start + static_cast<double>(k) / o.connectRate || gCounters.loggingIn.load() >= o.inFlight)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PlayerThread& t = *threads[static_cast<size_t>(k) % threads.size()];
        asio::post(t.io, [&t, &o, k] {
            auto p = std::make_shared<Player>(t.io, o, o.first + k, t.cipher, t.tally);
            t.players.push_back(p);
            p->Start();
        });
    }
    while (gCounters.entered + gCounters.failed < static_cast<uint64_t>(o.count))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string failures;
    {
        std::lock_guard<std::mutex> guard(gCounters.lock);
        for (const auto& [why, n] : gCounters.failures)
            failures += " [" + why + "]x" + std::to_string(n);
    }
    std::printf("RESULT entering seconds=%.1f players=%llu failed=%llu%s\n", SteadySeconds() - start,
                static_cast<unsigned long long>(gCounters.entered.load()),
                static_cast<unsigned long long>(gCounters.failed.load()), failures.c_str());
    std::fflush(stdout);
    gPhase = static_cast<int>(Phase::Standing);

    PlayPhase("stand", Phase::Standing, o.stand, threads, o);
    PlayPhase("walk", Phase::Walking, o.walk, threads, o);
    PlayPhase("fight", Phase::Fighting, o.fight, threads, o);

    if (o.leave)
    {
        gPhase = static_cast<int>(Phase::Leaving);
        // All at once: every connection of every thread closed in one go.
        std::atomic<bool> go{false};
        std::atomic<size_t> ready{0};
        for (auto& t : threads)
            asio::post(t->io, [&, tp = t.get()] {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                for (const auto& p : tp->players)
                    p->Close();
            });
        while (ready.load() < threads.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step("leaving", "count=" + std::to_string(gCounters.entered.load()));
        go = true;
    }
    else
    {
        Step("staying");
        std::getchar(); // until the orchestrator closes our standard input
        gPhase = static_cast<int>(Phase::Leaving);
    }
    for (auto& t : threads)
    {
        asio::post(t->io, [tp = t.get()] {
            tp->stopping = true;
            tp->ticker->cancel();
            for (const auto& p : tp->players)
                p->Close();
            tp->players.clear();
            tp->work.reset();
        });
    }
    for (auto& t : threads)
        t->thread.join();
    Step("done");
    return 0;
}

// ---- pump ---------------------------------------------------------------------------------------------------

std::atomic<uint64_t> gAnswers{0};
std::atomic<uint64_t> gPumpFailures{0};
std::atomic<bool> gPumpStop{false};

// NameEcho (C1 04 F3 15) is answered with 15 bytes (C1 0F F3 15 and the name); F3 10 is taken and dropped.
constexpr uint8_t kAnsweredSub = 0x15;
constexpr uint8_t kDroppedSub = 0x10;
constexpr size_t kAnswerSize = 15;

class Pump : public std::enable_shared_from_this<Pump>
{
public:
    Pump(asio::io_context& io, const Options& o, const Bytes& unit) : socket_(io), o_(o), unit_(unit) {}

    void Start()
    {
        tcp::endpoint to(asio::ip::make_address(o_.host), static_cast<uint16_t>(o_.port));
        socket_.async_connect(to, [self = shared_from_this()](const boost::system::error_code& ec) {
            if (ec)
            {
                ++gPumpFailures;
                return;
            }
            self->socket_.set_option(tcp::no_delay(true));
            if (self->o_.greeting)
                asio::async_read(self->socket_, asio::buffer(self->in_.data(), 12),
                                 [self](const boost::system::error_code& ec2, size_t) {
                                     if (ec2)
                                     {
                                         ++gPumpFailures;
                                         return;
                                     }
                                     self->Begin();
                                 });
            else
                self->Begin();
        });
    }

private:
    void Begin()
    {
        for (int i = 0; i < o_.window; ++i)
            pending_.insert(pending_.end(), unit_.begin(), unit_.end());
        Write();
        Read();
    }

    void Write()
    {
        writing_ = true;
        sending_.swap(pending_);
        pending_.clear();
        asio::async_write(socket_, asio::buffer(sending_), [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
            self->writing_ = false;
            if (ec)
            {
                ++gPumpFailures;
                return;
            }
            if (!self->pending_.empty())
                self->Write();
        });
    }

    void Read()
    {
        socket_.async_read_some(asio::buffer(in_.data() + held_, in_.size() - held_),
                                [self = shared_from_this()](const boost::system::error_code& ec, size_t n) {
                                    if (ec)
                                    {
                                        if (!gPumpStop)
                                            ++gPumpFailures;
                                        return;
                                    }
                                    self->held_ += n;
                                    const size_t answers = self->held_ / kAnswerSize;
                                    self->held_ -= answers * kAnswerSize;
                                    std::memmove(self->in_.data(), self->in_.data() + answers * kAnswerSize, self->held_);
                                    gAnswers += answers;
                                    if (gPumpStop)
                                        return;
                                    // A read's answers refilled with one write, not one for the first and a
                                    // second for the rest.
                                    for (size_t i = 0; i < answers; ++i)
                                        self->pending_.insert(self->pending_.end(), self->unit_.begin(),
                                                              self->unit_.end());
                                    if (!self->writing_ && !self->pending_.empty())
                                        self->Write();
                                    self->Read();
                                });
    }

    tcp::socket socket_;
    const Options& o_;
    const Bytes& unit_;
    std::array<uint8_t, 1 << 16> in_{};
    size_t held_ = 0;
    Bytes pending_, sending_;
    bool writing_ = false;
};

int RunPump(const Options& o)
{
    Bytes unit;
    for (int i = 0; i < o.answeredEvery; ++i)
    {
        Bytes f = C1(0xF3, {i + 1 == o.answeredEvery ? kAnsweredSub : kDroppedSub});
        XorEncode(f, o.xorTable);
        unit.insert(unit.end(), f.begin(), f.end());
    }
    std::vector<std::unique_ptr<asio::io_context>> ios;
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<Pump>> pumps;
    for (int i = 0; i < o.threads; ++i)
        ios.push_back(std::make_unique<asio::io_context>());
    for (int c = 0; c < o.connections; ++c)
    {
        auto p = std::make_shared<Pump>(*ios[static_cast<size_t>(c) % ios.size()], o, unit);
        pumps.push_back(p);
        p->Start();
    }
    for (auto& io : ios)
        threads.emplace_back([io = io.get()] { io->run(); });
    std::this_thread::sleep_for(std::chrono::seconds(2)); // connected and warm
    const uint64_t a0 = gAnswers;
    const double t0 = SteadySeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    const uint64_t a1 = gAnswers;
    const double t1 = SteadySeconds();
    gPumpStop = true;
    const double answersPerSecond = static_cast<double>(a1 - a0) / (t1 - t0);
    std::printf("RESULT pump connections=%d window=%d answered_every=%d seconds=%.1f answers_per_s=%.0f "
                "frames_per_s=%.0f failures=%llu\n",
                o.connections, o.window, o.answeredEvery, t1 - t0, answersPerSecond, answersPerSecond * o.answeredEvery,
                static_cast<unsigned long long>(gPumpFailures.load()));
    std::fflush(stdout);
    for (auto& io : ios)
        io->stop();
    for (auto& t : threads)
        t.join();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    return o.mode == "players" ? RunPlayers(o) : RunPump(o);
}
