#pragma once
// Who may hold the world server's user slots: at most MaxConnectionsPerIP connections from one address (the
// launcher proxy's LauncherProxyWhiteListIP aside), and, before log-in, no connection that has sent nothing for
// IdleFirstFrameSeconds after its greeting, nor one whose account is not accepted IdleLogInSeconds after it. The
// ones closed are counted in one log line a minute for each bound.
#include <cstdint>

struct OBJECT_DATA;

// Under the world lock: whether a new connection from the address may take a slot.
bool ConnectionAddressAdmitted(const char* address);
// The per-second pass of a user slot before log-in: closes a connection that has sent no whole frame since its
// greeting, longer ago than the bound.
void CloseSilentConnection(OBJECT_DATA& o, int index);
// The per-second pass of a user slot before log-in: closes a connection whose account has not been accepted within
// the bound since its greeting, whatever it sent meanwhile.
void CloseConnectionWithoutLogIn(OBJECT_DATA& o, int index);
// After the pass: the minute's count of the closes of each bound.
void TellIdleConnectionCloses();
