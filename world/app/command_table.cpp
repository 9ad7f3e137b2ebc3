// The command rows whose behaviours lie above the social features, handed down to the command table.
#include "world/events/world/event_commands.h"
#include "world/social/command_behaviours.h"

constinit const std::span<const CommandRow> gUpperCommandRows = kEventCommandRows;
