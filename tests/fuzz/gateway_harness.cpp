#include "tests/fuzz/gateway_harness.h"

#include "tests/fuzz/fuzz_support.h"

#include "common/log.h"
#include "common/server_status_packet.h"
#include "gateway/client_engine.h"
#include "gateway/protocol.h"
#include "gateway/server_data.h"
#include "gateway/status_intake.h"
#include "gateway/tavish_settings.h"
#include "gateway/tavish_window.h"
#include "platform/console.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fuzz
{
namespace
{
namespace fs = std::filesystem;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

[[noreturn]] void Fail(const char* why)
{
    fuzz::Fail("gateway", why);
}

struct Gateway
{
    fs::path root;
    asio::io_context io; // the connections' sends complete here
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<tcp::socket> client; // the game client's end
    int slot = -1;
    std::unique_ptr<YxUdp> intake;
};
Gateway* gGateway = nullptr;

void StopGateway()
{
    if (gGateway == nullptr)
        return;
    if (gGateway->intake)
        gGateway->intake->Close();
    RemoveWorkFolder(gGateway->root);
}

void ApplyStatus(uint16_t code, uint16_t users)
{
    ServerStatusPacket s{};
    s.h.set(SERVER_STATUS_HEADCODE, sizeof s);
    s.ServerCode = code;
    s.LoadPercent = 10;
    s.UserCount = users;
    s.MaxUserCount = 100;
    TvServerStatusUpdate(reinterpret_cast<const uint8_t*>(&s), sizeof s, "127.0.0.1");
}
} // namespace

void StartGateway()
{
    if (gGateway != nullptr)
        return;
    gGateway = new Gateway;
    gGateway->root = CopyToWorkFolder("tavish-fuzz", SourceDir() / "data" / "Tavish");
    std::atexit(StopGateway);
    fs::current_path(gGateway->root);

    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    gLog.Init(0, 256, TAVISH_NAME);
    TvReadSettings(gTvSettings, TAVISH_INI);
    if (!gServerData.Load(TAVISH_SERVER_LIST))
        Fail("the sample server list does not load");
    ApplyStatus(0, 12);
    ApplyStatus(1, 40);
    gTvIocpEngine.InitConnectionTable();
    gTvIocpEngine.SetHandlers(TvProtocolCore, TvSendHello);

    gGateway->acceptor = std::make_unique<tcp::acceptor>(gGateway->io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    gGateway->intake = std::make_unique<YxUdp>();
    if (!gGateway->intake->CreateSocket() || !gGateway->intake->Bind(0))
        Fail("no datagram socket for the status intake");
    gGateway->intake->SetCallback(TvStatusCallback);
}

int FreshGatewayConnection()
{
    StartGateway();
    Gateway& g = *gGateway;
    if (g.slot >= 0)
        gTvIocpEngine.CloseAndRelease(g.slot);
    g.io.restart();
    g.io.poll(); // the closed connection's cancelled sends
    // The fuzzer's timer signal may interrupt the connect and the accept: they are tried again.
    boost::system::error_code ec;
    g.client = std::make_unique<tcp::socket>(g.io);
    do
    {
        g.client->close(ec);
        g.client->connect(g.acceptor->local_endpoint(), ec);
    } while (ec == asio::error::interrupted);
    auto server = std::make_unique<tcp::socket>(g.io);
    do
        g.acceptor->accept(*server, ec);
    while (ec == asio::error::interrupted);
    if (ec)
        Fail("no loopback connection for the client");
    g.client->non_blocking(true, ec);
    // Not an exempt address: the per-address and per-second limits apply.
    g.slot = gTvIocpEngine.AddConnection(std::move(server), "10.1.2.3");
    if (g.slot < 0)
        Fail("no connection slot");
    TvSendHello(g.slot);
    DrainGatewayConnection();
    return g.slot;
}

void DrainGatewayConnection()
{
    Gateway& g = *gGateway;
    std::array<uint8_t, 65536> sink{};
    for (int round = 0; round < 64; ++round)
    {
        g.io.restart();
        const size_t ran = g.io.poll();
        boost::system::error_code ec;
        size_t read = 0;
        while (g.client && g.client->is_open())
        {
            const size_t n = g.client->read_some(asio::buffer(sink), ec);
            if (ec)
                break;
            read += n;
        }
        if (ran == 0 && read == 0)
            return;
    }
}

YxUdp& FreshStatusIntake()
{
    StartGateway();
    // A datagram from another sender drops what the last one left unfinished.
    const uint8_t nothing = 0;
    gGateway->intake->ProcessDatagram(&nothing, 1, "0.0.0.0");
    return *gGateway->intake;
}
} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::PrepareArguments(argc, argv);
    fuzz::StartGateway();
    return 0;
}
