#pragma once
// The gateway as its fuzz targets meet it: the sample settings and server list copied to a folder of
// its own and read as the start-up reads them, the status of two listed world servers applied, the
// client engine's connection table with the protocol's handlers, and the status intake's frame cutter.
// The harness holds the targets' LLVMFuzzerInitialize: the gateway is set up before the first input.
#include "common/yx_udp.h"

#include <cstdint>

namespace fuzz
{
// The first call sets the gateway up (once per process).
void StartGateway();

// A new client connection on a real loopback socket (the answers go out and are read away), the
// greeting sent: its slot. The connection of the input before is closed and released.
int FreshGatewayConnection();
// Completes the sends the handlers started and reads away what arrived at the client's end.
void DrainGatewayConnection();

// The status intake's cutter with the gateway's status callback, its held bytes dropped.
YxUdp& FreshStatusIntake();
} // namespace fuzz
