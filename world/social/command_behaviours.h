#pragma once
// What the behaviour of a command ID sees of the line being run, and how it ends: a completed behaviour
// takes the command's prices, a stopped one takes nothing.
#include "world/base/moment_list.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OBJECT_DATA;
struct COMMAND_DATA;
class CommandManager;

enum class CommandOutcome
{
    Completed,
    Stopped,
};

struct CommandCall
{
    CommandManager& manager;
    OBJECT_DATA& user;
    const COMMAND_DATA& command;
    int column;            // the user's VIP type, the index of every five-column field
    std::string_view rest; // the line as typed after the command word
};

using CommandBehaviour = CommandOutcome (*)(CommandCall&);

struct CommandRow
{
    int id;
    CommandBehaviour run;
    bool gameMasterOnly = false; // refused to users without the administrator or event game-master bit
};

// The VIP purchase.
std::span<const CommandRow> VipCommandRows();
// The command table is built: every row set adds itself, in the order a later row of an ID wins (the game
// masters', the players', the VIP purchase, the services' and the events' commands). The start-up layer's moment
// table lists them: most behaviours lie above the social features.
using CommandRowSets = std::vector<std::span<const CommandRow>>;
extern NotifyMoment<CommandRowSets&> gMomentCommandRowsWanted;

// Helpers the behaviours share.
// A notice of type 1 to the user alone.
void CommandNotice(const OBJECT_DATA& user, std::string_view text);
// Language text `number` with its fields filled in order by the values (never through printf).
void CommandText(const OBJECT_DATA& user, int number, std::initializer_list<std::string_view> values = {});
// Language text `number` as a colour notice.
void CommandColorText(const OBJECT_DATA& user, int number);
// "Syntax error in command", and the behaviour stops.
CommandOutcome SyntaxError(const OBJECT_DATA& user);
// The map of the event-map set (several commands refuse there).
bool IsCommandEventMap(int map);
// The target named by the next token: null (the behaviour stops) when the token is missing or no one plays
// under it.
OBJECT_DATA* NextTarget(CommandCall& call);
// The text after the command word and, when one follows, one blank.
std::string CommandRestText(const CommandCall& call);
// Authority bit 2 (administrator) or 32 (event game master).
bool IsGameMaster(const OBJECT_DATA& user);
// A teleporting user, or one whose interface is in use, may not be moved by a command. An interface of kind 3 is
// cleared first and then does not count: in any use state, or else only in use states 2 and 3.
bool BusyForMoveCommand(OBJECT_DATA& user, bool anyUseState);
// A number as the text that fills a field of a notice.
inline std::string NumberText(int64_t value)
{
    return std::to_string(value);
}
// The user's reset count (0 without a per-user record).
int UserResets(const OBJECT_DATA& user);
