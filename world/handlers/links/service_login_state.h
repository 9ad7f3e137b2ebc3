#pragma once
// What the service links' log-in answers leave for the start-up: which services accepted this server, and the
// status datagram's socket that a renewed login acceptance restarts.
#include "common/yx_udp.h"

#include <cstdint>

// Set by the login-service and storage links' log-in answers; each answer also counts one up.
extern int32_t PellamAuthenticated;
extern int32_t KestrinAuthenticated;
extern int32_t AuthenticatedServiceCount;

// The status datagram's socket; its target is set by every full data load.
extern YxUdp gUdpSoc;
