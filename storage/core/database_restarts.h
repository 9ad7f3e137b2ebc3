#pragma once
// A restart of the database server ends the session of every pooled connection at once. The first connection to
// meet it opens again and says so in one line for the whole pool; every other connection sees that its session is
// older than the restart and opens again before its next statement, without a failed statement or a line of its own.
#include <cstdint>

namespace database_restarts
{
// Restarts met so far: a session opened at an older count predates the last restart.
uint64_t Count();
// A pooled connection opened (+1) or closed (-1).
void ConnectionOpened();
void ConnectionClosed();
// The pooled connections open now.
int OpenConnections();
// A connection whose session, opened at restart count `session`, the server ended has opened again. A session as
// new as the last restart met means a new restart: it is counted and logged with the connections open now (the
// others open again before their next statement). The count the connection's new session belongs to.
uint64_t Met(uint64_t session);
} // namespace database_restarts
