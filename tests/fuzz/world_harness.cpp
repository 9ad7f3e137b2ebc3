#include "tests/fuzz/world_harness.h"

#include "tests/fuzz/fuzz_support.h"

#include "platform/console.h"
#include "platform/main_loop.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/client_engine_framing.h"
#include "world/base/config_read.h"
#include "world/app/main_window.h"
#include "world/base/packet_cipher.h"
#include "world/app/server_init.h"
#include "world/base/world_lock.h"
#include "world/handlers/links/character_answers.h"
#include "world/handlers/links/service_links.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/stored_character.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace fuzz
{
namespace
{
namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why)
{
    fuzz::Fail("world", why);
}

int ListenOnLoopback(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
        Fail("no loopback port for a stand-in service");
    port = ntohs(a.sin_port);
    return fd;
}

// The three services: each accepts its link, answers a log-in (head 0x00) with "accepted" and reads away
// everything else, on a thread of its own.
class StandInServices
{
public:
    StandInServices()
    {
        for (Service& s : services_)
            s.listen = ListenOnLoopback(s.port);
        thread_ = std::thread([this] { Run(); });
    }
    uint16_t Port(int i) const { return services_[static_cast<size_t>(i)].port; }

private:
    struct Service
    {
        int listen = -1;
        uint16_t port = 0;
        int peer = -1;
        std::vector<uint8_t> held;
    };

    void Run()
    {
        std::array<uint8_t, 65536> chunk{};
        while (true)
        {
            std::array<pollfd, 6> fds{};
            for (size_t i = 0; i < services_.size(); ++i)
            {
                fds[i * 2] = {services_[i].listen, POLLIN, 0};
                fds[i * 2 + 1] = {services_[i].peer, POLLIN, 0};
            }
            if (::poll(fds.data(), fds.size(), 1000) <= 0)
                continue;
            for (size_t i = 0; i < services_.size(); ++i)
            {
                Service& s = services_[i];
                if ((fds[i * 2].revents & POLLIN) != 0)
                {
                    // A link connected again: its earlier connection is over.
                    if (s.peer >= 0)
                        ::close(s.peer);
                    s.peer = ::accept4(s.listen, nullptr, nullptr, SOCK_CLOEXEC);
                    s.held.clear();
                    continue;
                }
                if (s.peer < 0 || (fds[i * 2 + 1].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                const ssize_t n = ::recv(s.peer, chunk.data(), chunk.size(), 0);
                if (n <= 0)
                {
                    ::close(s.peer);
                    s.peer = -1;
                    continue;
                }
                s.held.insert(s.held.end(), chunk.begin(), chunk.begin() + n);
                AnswerLogIns(s);
            }
        }
    }
    static void AnswerLogIns(Service& s)
    {
        size_t at = 0;
        while (s.held.size() - at >= 3)
        {
            const uint8_t* p = s.held.data() + at;
            const bool c2 = p[0] == 0xC2;
            if (p[0] != 0xC1 && !c2)
            {
                at = s.held.size();
                break;
            }
            const size_t size = c2 ? (static_cast<size_t>(p[1]) << 8 | p[2]) : p[1];
            if (size < 3 || size > s.held.size() - at)
                break;
            if (p[c2 ? 3 : 2] == 0x00)
            {
                const uint8_t accepted[8] = {0xC1, 0x08, 0x00, 0x01, 0, 0, 0, 0};
                (void)::send(s.peer, accepted, sizeof accepted, MSG_NOSIGNAL);
            }
            at += size;
        }
        s.held.erase(s.held.begin(), s.held.begin() + static_cast<long>(at));
    }

    std::array<Service, 3> services_;
    std::thread thread_;
};

void ReplaceKey(const fs::path& file, const std::string& key, const std::string& value)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string out;
    std::string line;
    bool found = false;
    while (std::getline(text, line))
    {
        std::string bare = line;
        if (!bare.empty() && bare[0] == ';')
            bare.erase(0, 1);
        if (bare.rfind(key + " ", 0) == 0 || bare.rfind(key + "=", 0) == 0)
        {
            line = key + " = " + value;
            found = true;
        }
        out += line + "\n";
    }
    if (!found)
        Fail("no key " + key + " in " + file.string());
    std::ofstream(file, std::ios::trunc) << out;
}

struct World
{
    fs::path root;
    std::unique_ptr<StandInServices> services;
    MainLoop loop;
    std::thread loopThread;
    uint64_t ticks = 1000000;
};
World* gWorld = nullptr;

// At the process's end: the server's threads stop as at its shutdown, and the folder goes.
void StopWorld()
{
    if (gWorld == nullptr)
        return;
    ServerStopThreads();
    RemoveWorkFolder(gWorld->root);
}

bool LinksReady()
{
    return PellamLinkReady() && KestrinLinkReady() && QuorinLinkReady();
}

// Connects the links that are down, on the window thread as the reconnect timer does, and waits for the
// services' log-in answers.
void BringLinksUp()
{
    for (int attempt = 0; attempt < 3 && !LinksReady(); ++attempt)
    {
        gWorld->loop.Post([] {
            if (!PellamLinkReady())
                wsPellamLink.CloseSocket(), ConnectPellamLink(gConfigread.PellamIP);
            if (!KestrinLinkReady())
                wsKestrinLink.CloseSocket(), ConnectKsLink(gConfigread.KestrinIP);
            if (!QuorinLinkReady())
                wsQuorinLink.CloseSocket(), ConnectQuorinLink(gConfigread.QuorinIP);
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!LinksReady() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!LinksReady())
        Fail("the service links did not come up");
}

std::vector<uint8_t> CharacterLoad(int index, const char* account, const char* name, uint8_t x, uint8_t y)
{
    auto s = std::make_unique<StoredCharacterRecord>();
    std::memset(s.get(), 0, sizeof *s);
    s->h.set(0x06, sizeof *s);
    s->result = 1;
    s->index = static_cast<int16_t>(index);
    std::memcpy(s->AccountID, account, std::strlen(account));
    std::memcpy(s->Name, name, std::strlen(name));
    // A knight of the sample characters' kind with a sword in the first inventory cell.
    s->Class = 16;
    s->cLevel = 12;
    s->LevelUpPoint = 20;
    s->Money = 15000;
    s->Strength = 40;
    s->Dexterity = 28;
    s->Vitality = 35;
    s->Energy = 12;
    s->Life = s->MaxLife = 140;
    s->Mana = s->MaxMana = 30;
    std::memset(s->Inventory, 0xFF, sizeof s->Inventory);
    const uint8_t sword[20] = {0x01, 0x18, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x01, 0};
    std::memcpy(s->Inventory, sword, sizeof sword);
    std::memset(s->MagicList, 0xFF, sizeof s->MagicList);
    s->MapNumber = 0;
    s->MapPosX = x;
    s->MapPosY = y;
    const auto* raw = reinterpret_cast<const uint8_t*>(s.get());
    return std::vector<uint8_t>(raw, raw + sizeof *s);
}

// The slot given back and taken by a new connection, as the engine's accept does.
int Reconnect(int index, const char* address)
{
    CsLock world(WorldLock());
    // An input may have closed the server to players (a lost login service, a mass disconnect).
    gServerClosing = 0;
    gObjDel(index);
    if (gObjAdd(100 + index, address, index) != index)
        Fail("a user slot could not be taken");
    // The engine's part of an accept: nothing held or queued, not closing (there is no socket: the
    // sends go to the observer, and a close only marks the slot, see Closed).
    ClientIoContext* ctx = gObj[index].ConnectionContext;
    if (ctx == nullptr)
        Fail("a user slot without its connection context");
    ctx->Recv.Done = 0;
    ctx->Send.Total = ctx->Send.Done = ctx->Send.SecondFill = ctx->Send.Pending = 0;
    ctx->Closing = ctx->SendShut = false;
    ctx->Index = index;
    ++ctx->Generation;
    return index;
}

void Enter(int index, const char* account, const char* name, uint8_t x, uint8_t y)
{
    Reconnect(index, "10.20.30.40");
    CsLock world(WorldLock());
    std::strncpy(gObj[index].AccountID, account, sizeof gObj[index].AccountID - 1);
    // The personal code as the login service's answer carries it: a field of 20 bytes.
    const char personalCode[20] = "1234567";
    if (gObjAcceptAccountAuth(index, account, 1, 2, personalCode) != 1)
        Fail("the account was not accepted");
    const std::vector<uint8_t> load = CharacterLoad(index, account, name, x, y);
    JGGetCharacterInfo(load.data(), static_cast<int>(load.size()));
    if (gObj[index].Connected != PLAYER_PLAYING)
        Fail(std::string("the character ") + name + " did not enter the world");
}
} // namespace

void StartWorld()
{
    if (gWorld != nullptr)
        return;
    gWorld = new World;
    gWorld->root = CopyToWorkFolder("valdor-fuzz", SourceDir() / "data");
    fs::current_path(gWorld->root / "Valdor");

    gWorld->services = std::make_unique<StandInServices>();
    const fs::path ini = gWorld->root / "Valdor" / "Valdor.ini";
    ReplaceKey(ini, "PellamPort", std::to_string(gWorld->services->Port(0)));
    ReplaceKey(ini, "KestrinPort", std::to_string(gWorld->services->Port(1)));
    ReplaceKey(ini, "QuorinPort", std::to_string(gWorld->services->Port(2)));
    ReplaceKey(ini, "TavishPort", "9"); // the status datagram goes nowhere
    ReplaceKey(ini, "LogCreate", "0");
    ReplaceKey(ini, "RandomSeed", "1"); // drops and rolls repeat: a finding replays

    // Quiet and fast: the lines go nowhere; the server's clock moves only when a target moves it.
    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    platform::SetTickCountForTest(gWorld->ticks);
    SetClientPacketObserverForTest([](int, const uint8_t*, int) {});
    ServerStartHooks hooks;
    hooks.startEngine = [](uint16_t) { return true; };
    hooks.startGameTimers = [] {};
    SetServerStartHooks(hooks);

    MainLoop& loop = gWorld->loop;
    loop.SetDispatchLock(&WorldLock());
    // The real window procedure without its timers: nothing but the targets' inputs moves the world.
    loop.SetWindowProc([&loop](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
        if (msg == WM_TIMER)
            return 0;
        return MainWndProc(loop, msg, w, l);
    });
    SetMainWindow(&loop);
    {
        CsLock world(WorldLock());
        ServerInit();
    }
    if (gObj == nullptr || ObjectTableCount() <= ObjectFirstUserIndex() + 1)
        Fail("the start-up did not build the object table");
    // After the start-up: its threads and the statics that hold them exist now, and stop before those go.
    std::atexit(StopWorld);
    gWorld->loopThread = std::thread([&loop] { loop.Run(); });
    gWorld->loopThread.detach();
    loop.Post([] { ConnectServices(); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LinksReady() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    BringLinksUp();
}

int FreshConnection()
{
    StartWorld();
    const int index = ObjectFirstUserIndex();
    Reconnect(index, "10.20.30.40");
    AdvanceTicks(1000);
    return index;
}

Characters EnterCharacters()
{
    StartWorld();
    if (!LinksReady())
        BringLinksUp();
    const Characters c{ObjectFirstUserIndex(), ObjectFirstUserIndex() + 1};
    // The sender comes in afresh for every input; the bystander only when an input moved it out of play
    // (the set-up of a character is most of the cost of an input).
    const OBJECT_DATA& bystander = gObj[c.bystander];
    if (bystander.Connected != PLAYER_PLAYING || bystander.MapNumber != 0 || Closed(c.bystander))
        Enter(c.bystander, kBystanderAccount, kBystanderName, 127, 125);
    Enter(c.sender, kSenderAccount, kSenderName, 125, 125);
    AdvanceTicks(1000);
    return c;
}

void Leave(int index)
{
    CsLock world(WorldLock());
    gObjDel(index);
}

bool Closed(int index)
{
    CsLock world(WorldLock());
    return gObj[index].Connected == PLAYER_EMPTY || gObj[index].Socket == -1 || ClientClosing(index);
}

void OnWindowThread(const std::function<void()>& work)
{
    std::promise<void> done;
    gWorld->loop.Post([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

void AdvanceTicks(uint32_t ms)
{
    gWorld->ticks += ms;
    platform::SetTickCountForTest(gWorld->ticks);
}

std::vector<uint8_t> EncipherAsClient(std::span<const uint8_t> plain)
{
    const FrameAt at = WholeFrame(plain);
    if (at.size == 0 || (plain[0] != 0xC1 && plain[0] != 0xC2))
        return {};
    std::vector<uint8_t> scrambled(plain.begin(), plain.begin() + at.size);
    for (int i = at.head + 1; i < at.size; ++i)
        scrambled[static_cast<size_t>(i)] ^= static_cast<uint8_t>(scrambled[static_cast<size_t>(i - 1)] ^
                                                                  FrameXorTable[static_cast<size_t>(i % 32)]);
    const int body = at.size - at.head;
    if (body < 1 || body > CPacketEncrypt::kMaxPlainLength)
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(at.head + body + 17), 0);
    int written = 0;
    {
        CsLock world(WorldLock());
        written = g_PacketEncrypt.Encrypt(out.data() + at.head, scrambled.data() + at.head, body);
    }
    const int total = written + at.head;
    if (plain[0] == 0xC1)
    {
        if (total > 255)
            return {};
        out[0] = 0xC3;
        out[1] = static_cast<uint8_t>(total);
    }
    else
    {
        out[0] = 0xC4;
        out[1] = static_cast<uint8_t>(total >> 8);
        out[2] = static_cast<uint8_t>(total & 0xFF);
    }
    out.resize(static_cast<size_t>(total));
    return out;
}

FrameAt WholeFrame(std::span<const uint8_t> bytes)
{
    FrameAt at;
    if (bytes.size() < 3 || !ReadFrameHead(bytes.data(), at.size, at.head))
        return {};
    if (at.size <= at.head || static_cast<size_t>(at.size) > bytes.size())
        return {};
    return at;
}
} // namespace fuzz

// Every world target's: its arguments prepared, then the world started. The log ring keeps an input's
// lines until later ones push them out, so nearly every input ends with more allocations than frees and
// would get the per-input leak check, a scan of the whole world's heap; leaks are still looked for when
// the run ends.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::PrepareArguments(argc, argv, {"-detect_leaks=0"});
    fuzz::StartWorld();
    return 0;
}
