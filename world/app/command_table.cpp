// The command table's row sets, in the order a later row of an ID wins: the behaviours of most lie above the
// social features.
#include "world/events/world/event_commands.h"
#include "world/social/command_behaviours.h"
#include "world/handlers/commands/command_rows.h"

namespace
{
const std::span<const CommandRow> kRowSets[] = {
    GameMasterCommandRows(), PlayerCommandRows(), VipCommandRows(), ServiceCommandRows(), kEventCommandRows,
};
} // namespace

constinit const std::span<const std::span<const CommandRow>> gCommandRowSets = kRowSets;
