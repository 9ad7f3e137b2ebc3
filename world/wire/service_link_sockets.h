#pragma once
// The sockets of the world server's three links to the storage server, as every sender of a link request
// sees them: the request goes out with DataSend, and a load waits for the link to be ready. Connecting,
// the log-in and the dispatch of the answers live with the links themselves (world/handlers/links/service_links.h).
#include "world/base/ws_pellam_cli.h"

#include <optional>

extern wsPellamCli wsPellamLink;  // login service, notices as message 1027
extern wsPellamCli wsKestrinLink; // storage service, notices as message 1034
extern wsPellamCli wsQuorinLink;  // extended storage service, notices as message 1038

// The log-in of the current connection of each link was accepted (the links' log-in answers set it).
extern bool gPellamLoggedIn;
extern bool gKestrinLoggedIn;
extern bool gQuorinLoggedIn;

// True while the storage link is connected and the storage service accepted the log-in of this
// connection: loads and saves reach it. A player is let into the world only then.
bool KestrinLinkReady();
// Tests of what a ready storage link allows without a link: set, KestrinLinkReady says so; nullopt ends it.
void SetKestrinLinkReadyForTest(std::optional<bool> ready);
bool PellamLinkReady();
bool QuorinLinkReady();
