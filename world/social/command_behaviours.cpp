#include "world/social/command_behaviours.h"

#include "world/base/language_system.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/command_manager.h"
#include "world/social/gens_system.h"

#include "world/wire/client/notice.h"

#include <array>
#include <string>

namespace
{
constexpr uint32_t kColorNotice = 0x00FFC800; // the colour of the colour notices
}

void CommandNotice(const OBJECT_DATA& user, std::string_view text)
{
    // The text is data: it goes out as it stands, never as a format.
    const std::string notice(text);
    GCNoticeSend(notice.c_str(), user.m_Index, 1);
}

void CommandText(const OBJECT_DATA& user, int number, std::initializer_list<std::string_view> values)
{
    const char* text = gLanguage.GetText(number);
    CommandNotice(user, FillTextFields(text != nullptr ? text : "", values));
}

void CommandColorText(const OBJECT_DATA& user, int number)
{
    const char* text = gLanguage.GetText(number);
    NoticeSendToUser(user.m_Index, 0, 0, 0, 0, kColorNotice, 0, "%s", text != nullptr ? text : "");
}

CommandOutcome SyntaxError(const OBJECT_DATA& user)
{
    CommandNotice(user, "Syntax error in command");
    return CommandOutcome::Stopped;
}

bool IsCommandEventMap(int map)
{
    static constexpr std::array<int, 2> kSingles[] = {{9, 9},   {11, 32}, {34, 34}, {36, 36}, {39, 39}, {45, 50},
                                                      {52, 53}, {69, 72}, {82, 90}, {92, 92}, {96, 96}};
    for (const auto& range : kSingles)
        if (map >= range[0] && map <= range[1])
            return true;
    return g_GensSystem.IsMapBattleZone(map);
}

OBJECT_DATA* NextTarget(CommandCall& call)
{
    const std::string name = call.manager.GetNextToken();
    if (name.empty())
    {
        SyntaxError(call.user);
        return nullptr;
    }
    return call.manager.GetTargetUser(&call.user, name);
}

std::string CommandRestText(const CommandCall& call)
{
    std::string_view text = call.rest;
    if (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

bool BusyForMoveCommand(OBJECT_DATA& user, bool anyUseState)
{
    InterfaceState& i = user.m_IfState;
    if (i.use != 0 && i.type == 3 && (anyUseState || i.use == 2 || i.use == 3))
    {
        i.use = 0;
        i.type = 0;
        user.TargetNumber = -1;
    }
    return user.Teleport != 0 || i.use != 0;
}

bool IsGameMaster(const OBJECT_DATA& user)
{
    return (user.Authority & (2 | 32)) != 0;
}

int UserResets(const OBJECT_DATA& user)
{
    return user.lpUserData != nullptr ? user.lpUserData->Resets : 0;
}
