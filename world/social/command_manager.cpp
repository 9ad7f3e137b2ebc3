#include "world/social/command_manager.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/status_senders.h"
#include "world/social/command_behaviours.h"

#include <pugixml.hpp>

#include <array>
#include <cstring>

CommandManager g_CommandManager;

namespace
{
constexpr int kBehaviourIds = 101; // 0-84 and 100 have behaviours

// The five columns of a per-column field, as the file names them.
constexpr std::array<const char*, kCommandColumns> kColumnNames = {"Free", "Vip1", "Vip2", "Vip3", "Vip4"};

struct ColumnField
{
    const char* element;
    int32_t (COMMAND_DATA::*field)[kCommandColumns];
};

constexpr ColumnField kColumnFields[] = {
    {"EnableCmd", &COMMAND_DATA::EnableCmd}, {"MinLevel", &COMMAND_DATA::MinLevel},
    {"MaxLevel", &COMMAND_DATA::MaxLevel},   {"MinReset", &COMMAND_DATA::MinReset},
    {"MaxReset", &COMMAND_DATA::MaxReset},   {"PriceZen", &COMMAND_DATA::PriceZen},
    {"PriceQL", &COMMAND_DATA::PriceQL},     {"PriceGP", &COMMAND_DATA::PriceGP},
    {"PriceRuud", &COMMAND_DATA::PriceRuud}, {"ResetML", &COMMAND_DATA::ResetML},
    {"ResetMP", &COMMAND_DATA::ResetMP},     {"NeedMinML", &COMMAND_DATA::NeedMinML},
    {"AddMP", &COMMAND_DATA::AddMP},         {"MoveGate", &COMMAND_DATA::MoveGate},
};

template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

COMMAND_DATA ReadCommand(const pugi::xml_node& node)
{
    COMMAND_DATA c;
    c.ID = node.attribute("ID").as_int(0);
    c.Authority = static_cast<uint8_t>(node.attribute("Authority").as_int(0));
    CopyText(c.Text, node.attribute("Text").as_string(""));
    for (const ColumnField& f : kColumnFields)
    {
        const pugi::xml_node element = node.child(f.element);
        for (int v = 0; v < kCommandColumns; ++v)
            (c.*f.field)[v] = element.attribute(kColumnNames[static_cast<size_t>(v)]).as_int(0);
    }
    return c;
}

// The VIP type as a column; a type the table has no column for reads as a free user.
int UserColumn(const OBJECT_DATA& user)
{
    const int v = user.lpUserData != nullptr ? user.lpUserData->VipType : 0;
    return v >= 0 && v < kCommandColumns ? v : 0;
}

std::array<CommandRow, kBehaviourIds> BuildBehaviours()
{
    std::array<CommandRow, kBehaviourIds> table{};
    CommandRowSets sets;
    gMomentCommandRowsWanted.Raise(sets);
    for (auto rows : sets)
        for (const CommandRow& row : rows)
            if (row.id >= 0 && row.id < kBehaviourIds)
                table[static_cast<size_t>(row.id)] = row;
    return table;
}

// The row of a command ID; an ID without a behaviour has none to run.
const CommandRow* FindBehaviour(int id)
{
    static const std::array<CommandRow, kBehaviourIds> table = BuildBehaviours();
    if (id < 0 || id >= kBehaviourIds || table[static_cast<size_t>(id)].run == nullptr)
        return nullptr;
    return &table[static_cast<size_t>(id)];
}

std::vector<std::string> SplitAtBlanks(std::string_view line)
{
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end > at)
            tokens.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

void TakePrices(OBJECT_DATA& user, const COMMAND_DATA& c, int v)
{
    USER_DATA* data = user.lpUserData;
    if (c.PriceZen[v] > 0)
    {
        user.Money -= c.PriceZen[v];
        GCMoneySend(user.m_Index, static_cast<uint32_t>(user.Money));
    }
    if (data == nullptr)
        return;
    if (c.PriceQL[v] > 0)
    {
        data->QuellC -= c.PriceQL[v];
        GDReqAddCoin(user.m_Index, 0, static_cast<float>(-c.PriceQL[v]));
    }
    if (c.PriceGP[v] > 0)
    {
        data->DuziriPoint -= c.PriceGP[v];
        GDReqAddCoin(user.m_Index, 1, static_cast<float>(-c.PriceGP[v]));
    }
    if (c.PriceRuud[v] > 0)
    {
        data->Ruud -= c.PriceRuud[v];
        GCRuudAmountSend(&user, data->Ruud, 0, 0);
    }
}

// The notice of a refused check; none for the results that stay silent.
const char* RefusalNotice(COMMAND_CHECK_RESULT result, int id)
{
    switch (result)
    {
    case COMMAND_AUTHORITY:
        return "Your access code is wrong for this command";
    case COMMAND_SHORT_ZEN:
        return id == 7 ? nullptr : "You are short money for this command";
    case COMMAND_SHORT_QUELL:
    case COMMAND_SHORT_GOBLIN_POINTS:
    case COMMAND_SHORT_RUUD:
        return "You are short money for this command";
    case COMMAND_NOT_ENABLED:
        return "Your premium access code is wrong for this command";
    case COMMAND_LEVEL_LOW:
        return "Your level is small for use this command";
    case COMMAND_RESET_LOW:
        return "Your reset is small for use this command";
    default:
        return nullptr;
    }
}
} // namespace

void CommandManager::LoadCommandFiles()
{
    LoadCommandManager(gConfigread.BuildDataPath("Character\\CommandManager.xml"));
    LoadBuyVip(gConfigread.BuildDataPath("Character\\BuyVip.xml"));
}

void CommandManager::LoadCommandManager(const std::string& path)
{
    commands_.clear();
    commands_.shrink_to_fit();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[CommandManager] File %s not found! %d", path.c_str(), static_cast<int>(result.status));
        return;
    }
    const pugi::xml_node first = doc.child("CommandManager").child("Command").child("List");
    for (pugi::xml_node node = first; node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            commands_.push_back(ReadCommand(node));
}

const COMMAND_DATA* CommandManager::FindCommand(const char* word) const
{
    if (word == nullptr)
        return nullptr;
    for (const COMMAND_DATA& c : commands_)
        if (std::strcmp(c.Text, word) == 0)
            return &c;
    return nullptr;
}

COMMAND_CHECK_RESULT CommandManager::CheckCommand(OBJECT_DATA* user, const char* word) const
{
    const COMMAND_DATA* c = FindCommand(word);
    if (c == nullptr || user == nullptr)
        return COMMAND_NOT_FOUND;
    const int v = UserColumn(*user);
    const USER_DATA* data = user->lpUserData;
    const int64_t quell = data != nullptr ? data->QuellC : 0;
    const int64_t goblin = data != nullptr ? data->DuziriPoint : 0;
    const int64_t ruud = data != nullptr ? data->Ruud : 0;
    if (static_cast<uint32_t>(user->Authority) < c->Authority)
        return COMMAND_AUTHORITY;
    if (c->PriceZen[v] > 0 && user->Money < c->PriceZen[v])
        return COMMAND_SHORT_ZEN;
    if (c->PriceQL[v] > 0 && quell < c->PriceQL[v])
        return COMMAND_SHORT_QUELL;
    if (c->PriceGP[v] > 0 && goblin < c->PriceGP[v])
        return COMMAND_SHORT_GOBLIN_POINTS;
    if (c->PriceRuud[v] > 0 && ruud < c->PriceRuud[v])
        return COMMAND_SHORT_RUUD;
    if (c->EnableCmd[v] == 0)
        return COMMAND_NOT_ENABLED;
    if (user->Level < c->MinLevel[v])
        return COMMAND_LEVEL_LOW;
    if (user->Level > c->MaxLevel[v])
        return COMMAND_LEVEL_HIGH;
    const int resets = UserResets(*user);
    if (resets < c->MinReset[v])
        return COMMAND_RESET_LOW;
    if (resets > c->MaxReset[v])
        return COMMAND_RESET_HIGH;
    return COMMAND_OK;
}

void CommandManager::ExecuteCommand(OBJECT_DATA* user, const char* line)
{
    if (user == nullptr || line == nullptr)
        return;
    const std::string_view text(line);
    tokens_ = SplitAtBlanks(text);
    nextToken_ = 0;
    const std::string word = GetNextToken();
    // The record is copied: a behaviour may reach a reload of the table.
    const COMMAND_DATA* found = FindCommand(word.c_str());
    if (found == nullptr)
        return;
    const COMMAND_DATA command = *found;
    const COMMAND_CHECK_RESULT result = CheckCommand(user, word.c_str());
    if (result != COMMAND_OK)
    {
        if (const char* notice = RefusalNotice(result, command.ID))
            CommandNotice(*user, notice);
        return;
    }
    const size_t wordEnd = text.find(word) + word.size();
    CommandCall call{*this, *user, command, UserColumn(*user), text.substr(wordEnd)};
    if (const CommandRow* row = FindBehaviour(command.ID))
    {
        if (row->gameMasterOnly && !IsGameMaster(*user))
        {
            CommandNotice(*user, RefusalNotice(COMMAND_AUTHORITY, command.ID));
            return;
        }
        if (row->run(call) == CommandOutcome::Stopped)
            return;
    }
    TakePrices(*user, command, call.column);
}

std::string CommandManager::GetNextToken()
{
    if (nextToken_ >= tokens_.size())
        return {};
    return tokens_[nextToken_++];
}

int CommandManager::GetNextNumber()
{
    if (nextToken_ >= tokens_.size())
        return -1;
    const std::string& token = tokens_[nextToken_++];
    size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '-' || token[at] == '+'))
        negative = token[at++] == '-';
    int64_t value = 0;
    for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (token[at] - '0'), INT32_MAX);
    return static_cast<int>(negative ? -value : value);
}

OBJECT_DATA* CommandManager::GetTargetUser(OBJECT_DATA* user, const std::string& name)
{
    if (gObj != nullptr && !name.empty())
        for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
            if (gObj[i].Connected == PLAYER_PLAYING && std::strncmp(gObj[i].Name, name.c_str(), sizeof(gObj[i].Name)) == 0)
                return &gObj[i];
    if (user != nullptr)
        CommandNotice(*user, "Target user not found");
    return nullptr;
}
