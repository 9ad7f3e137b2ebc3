#pragma once
// Whether the server is closing its doors to players.
#include <atomic>
#include <cstdint>

// Set by gObjDisconnectAllUsers: the accept refuses, the per-second pass and the status thread stop.
extern std::atomic<int32_t> gServerClosing;
