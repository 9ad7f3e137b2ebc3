#pragma once
// The three links of the world server to the services of the storage server: the login link, the storage
// link and the extended storage link. Each connect opens the socket and sends the link's log-in message;
// the socket notices arrive as window messages on the window thread, where every answer is dispatched;
// a lost link is connected again by window timer 1007.
#include "world/wire/service_link_sockets.h"

#include <cstddef>
#include <cstdint>

// Each returns true at once when its link is up or connecting; the extended storage link also on a
// ServerType 3 world, which has none. Otherwise each starts the connect without waiting for it: true when
// it started. Its outcome is the link's connect notice, which sends the link's log-in message first, logs
// the connect or its failure and tells ServiceLinkConnectDone.
bool ConnectPellamLink(const char* address);
bool ConnectKsLink(const char* address);
bool ConnectQuorinLink(const char* address);

// The socket notices of the main window's messages 1027, 1034 and 1038: the whole lParam (16 connect with
// its error in the high word, 1 read, 2 write, 32 close).
void OnPellamLinkEvent(intptr_t notice);
void OnKsLinkEvent(intptr_t notice);
void OnQuorinLinkEvent(intptr_t notice);

// The dispatchers of the three links, once per whole received frame.
void PellamProtocolCore(uint8_t headCode, const uint8_t* frame, int size);
void KsProtocolCore(uint8_t headCode, const uint8_t* frame, int size);
void QuorinProtocolCore(uint8_t headCode, const uint8_t* frame, int size);

// The log-in answer of the login service (login) or of the storage service (storage) accepted this
// server: the service's flag is set, the count goes up and message 1029 goes to the main window.
void PellamLoginAccepted();
void KestrinLoginAccepted();
// The extended storage service accepted the log-in on the current connection.
void QuorinLoginAccepted();

// Closes the three sockets; the shutdown calls it while the window's loop still exists.
void CloseServiceLinks();

// The stop has begun: the login service coming back no longer opens the server to players again.
void ServiceLinksBeginStop();
// The stop: what still waits to go out on the three links (the storage link's waiting saves too), in bytes.
size_t ServiceLinkBacklog();
// The stop's last step: no link connects again, and each link that is up shuts its sending side; the service
// closes its side once it ran every frame of the link, so a closed link means all that was sent is stored. The
// login link is shut apart (FinishLoginLink): its close frees this server's accounts at the login service, and
// that follows the storage service's confirmation of their saves.
void FinishServiceLinks();
void FinishLoginLink();
struct ServiceLinksFinish
{
    int waiting = 0; // shut, the service's close still to come
    int lost = 0;    // shut, and closed by an error of ours before the service's close: not confirmed
    bool storageWaiting = false;  // the storage link is among the waiting
};
ServiceLinksFinish ServiceLinksFinishState();
