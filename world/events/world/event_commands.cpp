#include "world/events/world/event_commands.h"

#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"
#include "world/events/world/cupons.h"
#include "world/events/world/scramble_word.h"
#include "world/data/object_data.h"
#include "world/social/command_manager.h"

#include <string>

namespace
{
using Outcome = CommandOutcome;
constexpr Outcome Completed = CommandOutcome::Completed;

// ---- castle siege and the defence event

template <int Command>
Outcome SiegeCommand(CommandCall& call)
{
    std::string word;
    if (Command == 0 || Command == 8 || Command == 9)
        word = call.manager.GetNextToken();
    g_CastleSiege.AdminCommand(call.user.m_Index, Command, word.empty() ? nullptr : word.c_str());
    return Completed;
}

template <int Command>
Outcome DefenceCommand(CommandCall& call)
{
    g_Crywolf.AdminCommand(call.user.m_Index, Command);
    return Completed;
}

Outcome ScrambleAnswer(CommandCall& call)
{
    g_ScrambleWorld.CheckAnswer(&call.user, CommandRestText(call).c_str());
    return Completed;
}

Outcome CouponCode(CommandCall& call)
{
    g_Cupons.CheckCuponCode(&call.user, CommandRestText(call).c_str());
    return Completed;
}

constexpr bool GM = true;
} // namespace

constinit const std::array<CommandRow, 16> kEventCommandRows = {{
    {21, SiegeCommand<0>, GM}, {22, SiegeCommand<1>, GM}, {23, SiegeCommand<2>, GM}, {24, SiegeCommand<3>, GM},
    {25, SiegeCommand<4>, GM}, {26, SiegeCommand<5>, GM}, {27, SiegeCommand<6>, GM}, {28, SiegeCommand<7>, GM},
    {29, SiegeCommand<8>, GM}, {30, SiegeCommand<9>, GM}, {31, DefenceCommand<1>, GM}, {32, DefenceCommand<2>, GM},
    {33, DefenceCommand<3>, GM}, {34, DefenceCommand<0>, GM},
    {78, ScrambleAnswer},     {79, CouponCode},
}};
