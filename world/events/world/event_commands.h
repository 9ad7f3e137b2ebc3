#pragma once
// The commands that run an event: the castle siege's and the defence's administrator commands, the scrambled
// word's answer and the coupon code.
#include "world/social/command_behaviours.h"

#include <array>

extern const std::array<CommandRow, 16> kEventCommandRows;
