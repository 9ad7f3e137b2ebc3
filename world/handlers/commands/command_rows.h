#pragma once
// The chat commands that hand a typed line to any feature (the game masters', the players' and the services'):
// the start-up layer hands their rows to the command table.
#include "world/social/command_behaviours.h"

#include <span>

std::span<const CommandRow> GameMasterCommandRows();
std::span<const CommandRow> PlayerCommandRows();
// The IDs that hand the line to another subsystem, the warehouse commands and the gift.
std::span<const CommandRow> ServiceCommandRows();

// Deletes every item of the user's bag (positions 12-203) and sends him his inventory.
void gObjEmptyBag(OBJECT_DATA& user);

// Game timer 1004: the automatic resets of the users who switched them on.
void CommandAutoResetTick();
