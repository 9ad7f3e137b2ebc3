#pragma once
// The notices and speech every subsystem puts on a client's screen, and the map-event state.
#include "platform/format.h"

#include <cstdint>

struct GUILD_DATA;

// One notice to one user.
void GCNoticeSend(const char* text, int index, uint8_t type);
// A type-0 notice to every playing user, in index order.
void GCNoticeSendAll(const char* text);
void GCNoticeSendAllType(const char* text, uint8_t type);
void GCNoticeSendAllFormat(uint8_t type, const char* format, ...) PRINTF_FORMAT(2, 3);
// Formats once; the result goes out as it is.
void GCNoticeSendFormat(int index, uint8_t type, const char* format, ...) PRINTF_FORMAT(3, 4);
// A type-1 notice to every member slot of the guild in use with an object index.
void GCNoticeSendToGuild(const GUILD_DATA* guild, const char* text);
// C1 05 0B (value, state) to every playing user on the map.
void GCMapEventStateSend(int map, uint8_t value, uint8_t state);
// Object speech (C1 01) of the object to one user, or to every user of its viewport; texts of 1-89
// characters only.
void GCChatTargetSend(int index, const char* text, int target);
void GCChatObjectViewportSend(int index, const char* text);
