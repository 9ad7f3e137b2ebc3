#pragma once
// The status thread: the world server's load sent to the gateway once a second as ServerStatusPacket.
#include "common/server_status_packet.h"

#include <atomic>
#include <cstdint>

class YxUdp;

// 1 once the client port is open; before that the datagram reports the server as not ready.
extern std::atomic<int32_t> ClientPortOpen;

// The datagram from the current values.
ServerStatusPacket BuildServerStatusPacket();

// Starts StatusBeaconThread on the UDP socket (its target set by the data load); false when running.
bool StatusBeaconStart(YxUdp& udp);
// The next datagram goes now, not at the end of the second: the gateway lists a server the moment its port opens.
void StatusBeaconSendNow();
// Ends the thread (shutdown and tests); it also ends by itself once gServerClosing is 1.
void StatusBeaconStop();
