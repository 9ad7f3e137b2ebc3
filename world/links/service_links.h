#pragma once
// The three links of the world server to the services of the storage server: the login link, the storage
// link and the extended storage link, their connect steps, socket notices and answer dispatchers.
// TODO(build): the log-in messages, the answers and the close handling come with the service links; until
// then a connect only opens the socket.
#include "world/frame/ws_pellam_cli.h"

#include <cstdint>

extern wsPellamCli wsPellamLink;  // login service, notices as message 1027
extern wsPellamCli wsKestrinLink; // storage service, notices as message 1034
extern wsPellamCli wsQuorinLink;  // extended storage service, notices as message 1038

// Each returns true at once when its link is up; the extended storage link also on a ServerType 3 world.
bool PellamLinkConnect(const char* address);
bool KestrinLinkConnect(const char* address);
bool QuorinLinkConnect(const char* address);

// The socket notices of the main window's messages 1027, 1034 and 1038 (1 read, 2 write, 32 close).
void PellamLinkSocketNotice(intptr_t event);
void KestrinLinkSocketNotice(intptr_t event);
void QuorinLinkSocketNotice(intptr_t event);

// The dispatchers of the three links, once per whole received frame.
void PellamProtocolCore(uint8_t headCode, const uint8_t* frame, int size);
void KsProtocolCore(uint8_t headCode, const uint8_t* frame, int size);
void QuorinProtocolCore(uint8_t headCode, const uint8_t* frame, int size);

// Closes the three sockets; the shutdown calls it while the window's loop still exists.
void CloseServiceLinks();
