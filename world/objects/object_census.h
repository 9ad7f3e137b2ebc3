#pragma once
// The census of the object table, once a second: the users (the server's user count, which the status
// datagram, the accept and the status bar read) and every other occupied slot.
#include <atomic>
#include <cstdint>

// Occupied slots that are not counted as users: monsters, NPCs, summons and bots. Read without a lock.
extern std::atomic<int32_t> gObjOtherObjectCount;

// Recounts ConnectedUserCount and gObjOtherObjectCount; the window's display refresh calls it.
void gObjCountObjects();
