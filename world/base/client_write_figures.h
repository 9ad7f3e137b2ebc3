#pragma once
// What the client engine's writes carry, for the log: the frames queued, the writes handed to the sockets, and
// what was dropped for connections whose peer had already closed.
#include <atomic>
#include <cstdint>

struct ClientWriteFigures
{
    // Frames taken into a connection's queue, under the world lock: a plain count, since a locked add after each
    // frame's copy made the holder wait for the copy's store to a cold queue.
    uint64_t frames = 0;
    // The others on lines of their own, counted by every writing thread: sharing the holder's line, each write
    // took it away from him.
    alignas(64) std::atomic<uint64_t> writes{0}; // writes handed to the sockets
    // Connections found closed by their peer with frames for them, and the bytes queued for them and the frames
    // sent to them afterwards, dropped.
    alignas(64) std::atomic<uint64_t> goneConnections{0};
    std::atomic<uint64_t> goneBytes{0};
};

ClientWriteFigures& ClientWrites();

// Under the world lock, once a second (the per-second pass): once a minute logs the writes a second and the
// frames a write of that minute ("[Perf] client writes N a second, F frames a write"); in a second that
// dropped what was queued for connections their peers had closed, one line with their count, not one a
// connection.
void ReportClientWrites();
