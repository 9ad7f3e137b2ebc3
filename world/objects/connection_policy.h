#pragma once
// Who may hold the world server's user slots: at most MaxConnectionsPerIP connections from one address (the
// launcher proxy's LauncherProxyWhiteListIP aside), and, before log-in, no connection that has sent nothing for
// IdleFirstFrameSeconds after its greeting. The silent ones closed are counted in one log line a minute.
#include <cstdint>

struct OBJECT_DATA;

// Under the world lock: whether a new connection from the address may take a slot.
bool ConnectionAddressAdmitted(const char* address);
// The per-second pass of a user slot before log-in: closes a connection that has had no frame dispatched and has
// been silent longer than the bound since its greeting (or an ignored frame).
void CloseSilentConnection(OBJECT_DATA& o, int index);
// After the pass: the minute's count of those closes.
void TellSilentConnectionCloses();
