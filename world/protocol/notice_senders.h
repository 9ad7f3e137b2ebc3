#pragma once
// Notices and map-event states to the players in play.
#include <cstdint>

// A type-0 notice to every playing user.
void GCNoticeSendAll(const char* text);
// C1 05 0B (state, value) to every playing user on the map.
void GCMapEventStateSend(int map, uint8_t value, uint8_t state);
