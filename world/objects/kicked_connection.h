#pragma once
// A kicked user whose client stays connected: the kick message asks the client to leave, and a client that
// ignores it (a modified one, a banned player) is closed by the server once the grace of its first kick is over.
// Meanwhile the dispatcher takes only its leave from it.
#include "world/data/object_data.h"

#include <cstdint>

// How long a kicked client has to close on its own; then it is reminded once and closed.
constexpr uint64_t kKickGraceMs = 5000;

// The per-second pass's step for a user slot: closes the connection of a user kicked more than kKickGraceMs ago,
// once no close countdown runs (its notices go out first). The close saves the character as any close does.
void KickedConnectionStep(OBJECT_DATA& o, int index);
