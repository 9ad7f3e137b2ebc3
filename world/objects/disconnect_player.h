#pragma once
// "Disconnect Selected Player": a user found by account or character name is kicked, optionally with a ban.
// At the console: disconnect_player account|character NAME [ban]. The kick is logged at once, the disconnection
// when the slot is freed (gObjDel).
#include <string>
#include <vector>

enum class DisconnectBy
{
    Account,   // the dialog's "Account" button
    Character, // the dialog's "Character" button
};

// The dialog's work: the name (only its first 10 characters are read) and the "Ban" box.
void DisconnectPlayer(DisconnectBy by, const std::string& name, bool ban);
// The console form; false (with a usage line) when the arguments do not fit.
bool DisconnectPlayerCommand(const std::vector<std::string>& args);