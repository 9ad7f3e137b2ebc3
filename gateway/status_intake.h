#pragma once
// The UDP intake of the world servers' status datagrams.
#include "common/yx_udp.h"

#include <cstdint>
#include <string>

extern YxUdp gTvUdp;

// Opens, binds and starts the receive thread on the port; false (with the reason) when any step fails.
bool TvStartStatusIntake(uint16_t port, std::string* reason = nullptr);
// The frame callback: head code 0x01 is a status datagram, anything else is ignored.
void TvStatusCallback(uint8_t headCode, const uint8_t* frame, int size, const char* sender);
