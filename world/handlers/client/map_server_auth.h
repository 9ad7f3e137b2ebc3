#pragma once
// The authentication of a client that arrives from another world server of the group with the move codes
// the login service handed out (C3 B1 01), instead of a log-in.
#include <cstdint>

void CGMapServerAuthRecv(const uint8_t* packet, int length, int index);
// C1 05 B1 01 with the result (2: the account is not on the member list).
void GCMapServerAuthResultSend(int index, uint8_t result);

// The object message that runs the deferred map-server join, and its delay.
constexpr int MAP_SERVER_JOIN_MESSAGE = 1001;
constexpr int MAP_SERVER_JOIN_DELAY_MS = 5000;
