#pragma once
// The world server's start-up and shutdown: everything between the window and the service links in its
// fixed order, the connection to the three services, the opening of the client port once both the login
// service and the storage service have accepted this server, and the release of the tables.
#include "common/yx_udp.h"
#include "world/handlers/links/service_login_state.h"

#include <cstdint>
#include <functional>
#include <span>

class MainLoop;
class wsPellamCli;


struct ServerInitStep
{
    const char* name;
    bool (*run)(); // false ends the start-up here
};
std::span<const ServerInitStep> ServerInitSteps();

// The start-up steps in order; a failing step ends it early.
void ServerInit();
// Connects the login link, then the storage links, each once the one before has connected; false when
// one fails at once, and the first that fails (at once or by its connect notice) shows its box.
bool ConnectServices();
// A link's connect notice: the start-up's connects go on with the next link, or stop at a failure.
void ServiceLinkConnectDone(const wsPellamCli& link, bool connected);
// ConnectServices, then the reconnect timer at once (not only with the client port), so that the server
// comes up by itself once the services do.
void ConnectServicesAtStartUp(MainLoop& window);
// On message 1029 with AuthenticatedServiceCount at 2: the client port, the window timers, the game timers.
// A port that cannot be opened ends the program with kListenFailedExitCode.
void StartClientListener();
constexpr int kListenFailedExitCode = 1;
// The client engine, the game timers, the status thread and the links stop first, outside the world lock;
// then ServerShutdown frees the tables.
void ServerStopThreads();
void ServerShutdown();

// What the start-up reaches outside: the links and the engine. Tests put fakes in; empty fields use the real.
struct ServerStartHooks
{
    std::function<bool(const char* address)> connectPellam;
    std::function<bool(const char* address)> connectKestrin;
    std::function<bool(const char* address)> connectQuorin;
    std::function<bool(uint16_t port)> startEngine;
    std::function<void()> startGameTimers;
};
void SetServerStartHooks(ServerStartHooks hooks);
const ServerStartHooks& ActiveServerStartHooks();
