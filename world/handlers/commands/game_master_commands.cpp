// The commands of game masters and operators: account and character control, item creation and appearance,
// and moving other characters.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/events/world/raklion.h"
#include "world/base/client_engine.h"
#include "world/base/topic_logs.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/block_code_requests.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/item_create.h"
#include "world/objects/boss_entrance.h"
#include "world/objects/death_penalty.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/minimap.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/objects/buff_operations.h"
#include "world/social/command_behaviours.h"
#include "world/social/command_manager.h"
#include "world/handlers/commands/command_rows.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using Outcome = CommandOutcome;
constexpr Outcome Completed = CommandOutcome::Completed;
constexpr Outcome Stopped = CommandOutcome::Stopped;

constexpr int32_t kMaskAccountControl = 0x200;
constexpr int32_t kMaskSetPositionA = 4;
constexpr int32_t kMaskSetPositionB = 8;
constexpr int kBuffInvisible = 18;
constexpr int kBagFirst = 12;
constexpr int kBagLast = 203;
constexpr int kMostItemsMade = 20;
constexpr int kHighestItemLevel = 15;

// The account-control test: no game-master bit completes without effect, no mask bit answers text 467.
bool PassesAccountControlTest(const OBJECT_DATA& user, Outcome& outcome)
{
    if (!IsGameMaster(user))
    {
        outcome = Completed;
        return false;
    }
    if ((user.GMAuthorityMask & kMaskAccountControl) == 0)
    {
        CommandText(user, 467);
        outcome = Stopped;
        return false;
    }
    return true;
}

void CloseConnectionOf(const OBJECT_DATA& target)
{
    CloseClient(target.m_Index);
}

Outcome BlockCharacter(CommandCall& call)
{
    Outcome outcome = Completed;
    if (!PassesAccountControlTest(call.user, outcome))
        return outcome;
    const std::string name = call.manager.GetNextToken();
    if (name.empty())
        return SyntaxError(call.user);
    OBJECT_DATA* target = gObjFindUserByName(name.c_str());
    if (target == nullptr)
    {
        CommandText(call.user, 471, {name});
        return Stopped;
    }
    GDReqSetBlockCode(target->m_Index, BLOCK_KIND_CHARACTER);
    CommandText(call.user, 472, {name});
    CloseConnectionOf(*target);
    return Completed;
}

Outcome Unblock(CommandCall& call, int kind, int text)
{
    Outcome outcome = Completed;
    if (!PassesAccountControlTest(call.user, outcome))
        return outcome;
    const std::string name = call.manager.GetNextToken();
    if (name.empty())
        return Stopped;
    GDReqSetBlockCodeByName(kind, 0, name.c_str());
    CommandText(call.user, text, {name});
    return Completed;
}

Outcome UnblockCharacter(CommandCall& call)
{
    return Unblock(call, BLOCK_KIND_CHARACTER, 473);
}

Outcome UnblockAccount(CommandCall& call)
{
    return Unblock(call, BLOCK_KIND_ACCOUNT, 470);
}

Outcome BlockAccount(CommandCall& call)
{
    Outcome outcome = Completed;
    if (!PassesAccountControlTest(call.user, outcome))
        return outcome;
    const std::string account = call.manager.GetNextToken();
    if (account.empty())
        return Stopped;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected < PLAYER_LOGGED || std::strncmp(o.AccountID, account.c_str(), sizeof(o.AccountID)) != 0)
            continue;
        GDReqSetBlockCode(i, BLOCK_KIND_ACCOUNT);
        CommandText(call.user, 468, {account});
        CloseConnectionOf(o);
        return Stopped;
    }
    CommandText(call.user, 469, {account});
    return Completed;
}

Outcome Disconnect(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    GCAntiHackKickSend(target->m_Index);
    return Completed;
}

// A target and a number after it (the number read before the name is looked up); null when the behaviour stops:
// either is missing, the number is below the least allowed, or no one plays under the name.
OBJECT_DATA* TargetAndNumber(CommandCall& call, int& value, int least = -1)
{
    const std::string name = call.manager.GetNextToken();
    value = call.manager.GetNextNumber();
    if (name.empty() || value == -1 || value < least)
    {
        SyntaxError(call.user);
        return nullptr;
    }
    return call.manager.GetTargetUser(&call.user, name);
}

Outcome Mute(CommandCall& call)
{
    int value = 0;
    OBJECT_DATA* target = TargetAndNumber(call, value);
    if (target == nullptr)
        return Stopped;
    target->ChatLimitTime = static_cast<int16_t>(value);
    return Completed;
}

void SendPkChange(OBJECT_DATA& target)
{
    gObjUpdatePartyPkLevel(target);
    GCPkLevelSend(target.m_Index, target.PkLevel);
}

Outcome SetPkLevel(CommandCall& call)
{
    int level = 0;
    OBJECT_DATA* target = TargetAndNumber(call, level);
    if (target == nullptr)
        return Stopped;
    target->PkLevel = static_cast<uint8_t>(level);
    SendPkChange(*target);
    return Completed;
}

Outcome ClearPkForZen(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    const int64_t cost = static_cast<int64_t>(call.command.PriceZen[call.column]) * std::max(0, target->PkCount);
    if (call.user.Money < cost)
    {
        CommandNotice(call.user, "You are short of money");
        return Stopped;
    }
    call.user.Money -= static_cast<int32_t>(cost);
    GCMoneySend(call.user.m_Index, static_cast<uint32_t>(call.user.Money));
    target->PkCount = 0;
    target->PkTime = 0;
    target->PkLevel = PK_LEVEL_COMMONER;
    SendPkChange(*target);
    return Completed;
}

Outcome SetZen(CommandCall& call)
{
    int amount = 0;
    // A negative balance is no amount of zen.
    OBJECT_DATA* target = TargetAndNumber(call, amount, 0);
    if (target == nullptr)
        return Stopped;
    target->Money = amount;
    GCMoneySend(target->m_Index, static_cast<uint32_t>(target->Money));
    return Completed;
}

bool AlwaysFullyExcellent(int code)
{
    return code == 0 * 512 + 19 || code == 2 * 512 + 13 || code == 4 * 512 + 18 || code == 5 * 512 + 10;
}

uint8_t ItemOption(int code, int option)
{
    if (code == 13 * 512 + 3)
        return option >= 0 && option < 8 ? static_cast<uint8_t>(option) : 0;
    return option >= 4 ? static_cast<uint8_t>(option / 4) : 0;
}

uint8_t SetOptionByte(int setFlag, int setKind)
{
    if (setFlag <= 0)
        return 0;
    if (setKind == 1)
        return static_cast<uint8_t>(setFlag | 4);
    // A missing set kind reads -1, another kind than 0.
    if (setKind != 0)
        return static_cast<uint8_t>(setFlag | 8);
    return static_cast<uint8_t>(setFlag | (platform::rand() % 100 < 80 ? 4 : 8));
}

Outcome MakeItem(CommandCall& call)
{
    int v[16];
    for (int& value : v)
        value = call.manager.GetNextNumber();
    const int count = std::clamp(v[0], 1, kMostItemsMade);
    const int category = v[1];
    const int index = v[2];
    // A missing category or index reads -1: no item code.
    if (category < 0 || index < 0 || category > 16 || index > 512 || category * 512 + index > 8704)
        return SyntaxError(call.user);
    if (index == 512)
        return Completed;
    const int code = category * 512 + index;
    if (ItemAttribute[code].Loaded == 0)
        return SyntaxError(call.user);
    // Missing figures read -1; they make a plain item, never a level or durability byte of 255.
    const auto level = static_cast<uint8_t>(std::clamp(v[3], 0, kHighestItemLevel));
    const auto durability = static_cast<uint8_t>(std::clamp(v[4], 0, 255));
    const uint8_t skill = v[5] > 0 ? 1 : 0;
    const uint8_t luck = v[6] > 0 ? 1 : 0;
    const uint8_t option = ItemOption(code, v[7]);
    const int setFlag = v[8];
    const int setKind = v[9];
    uint8_t excellent = 0;
    for (int i = 0; i < 6; ++i)
        if (v[10 + i] > 0)
            excellent |= static_cast<uint8_t>(32 >> i);
    if (AlwaysFullyExcellent(code))
        excellent = 63;
    const OBJECT_DATA& u = call.user;
    for (int i = 0; i < count; ++i)
        ItemCreate(u.m_Index, u.MapNumber, static_cast<uint8_t>(u.X), static_cast<uint8_t>(u.Y), code, level,
                   durability, skill, luck, option, static_cast<int16_t>(u.m_Index), excellent,
                   SetOptionByte(setFlag, setKind), 0, nullptr, 0);
    return Completed;
}

Outcome MakeRandomSetItems(CommandCall& call)
{
    const int count = call.manager.GetNextNumber();
    if (count == -1)
        return SyntaxError(call.user);
    // Each item is a storage request: as many as one make-item command makes at most.
    for (int i = 0; i < std::min(count, kMostItemsMade); ++i)
        MakeRandomSetItem(call.user.m_Index);
    return Completed;
}

Outcome Hide(CommandCall& call)
{
    gObjAddBuffEffect(&call.user, kBuffInvisible, 0, -10, 0, 0, -1, 0, -1);
    gObjSendDisappearToViewers(&call.user);
    return Completed;
}

Outcome Show(CommandCall& call)
{
    gObjRemoveBuffEffect(&call.user, kBuffInvisible);
    gObjViewportListProtocolCreate(&call.user);
    return Completed;
}

Outcome ClearGround(CommandCall& call)
{
    const int radius = call.manager.GetNextNumber();
    if (radius == -1 || !IsValidMapNumber(call.user.MapNumber))
        return SyntaxError(call.user);
    MapC[call.user.MapNumber].ClearItemsInRadius(call.user.m_Index, radius);
    return Completed;
}

Outcome EmptyBag(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    gObjEmptyBag(*target);
    return Completed;
}

Outcome SetLook(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    target->SkinClass = call.manager.GetNextNumber();
    gObjViewportListProtocolCreate(target);
    return Completed;
}

Outcome ShowParty(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    if (!gParty.IsParty(target->PartyNumber))
    {
        CommandNotice(call.user, "Party not found");
        return Stopped;
    }
    CommandNotice(call.user, "Party:");
    int members = 0;
    for (int slot = 0; slot < 5; ++slot)
        members += gParty.GetMemberIndex(target->PartyNumber, slot) >= 0 ? 1 : 0;
    std::string names;
    int written = 0;
    for (int slot = 0; slot < 5; ++slot)
    {
        const int member = gParty.GetMemberIndex(target->PartyNumber, slot);
        if (!gObjIndexInRange(member) || gObj[member].Connected != PLAYER_PLAYING)
            continue;
        names.append(gObj[member].Name, strnlen(gObj[member].Name, sizeof(gObj[member].Name) - 1));
        if (slot == 0)
            names += "(Leader)";
        if (++written < members)
            names += ", ";
    }
    CommandNotice(call.user, names);
    return Completed;
}

Outcome Fireworks(CommandCall& call)
{
    const OBJECT_DATA& u = call.user;
    for (int i = 0; i < 3; ++i)
    {
        const int x = u.X + 2 * (platform::rand() % 5) - 4;
        const int y = u.Y + 2 * (platform::rand() % 5) - 4;
        const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 0x00, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
        GCSendToViewportUsers(&u, frame, sizeof(frame));
        ClientPacketSend(u.m_Index, frame, sizeof(frame));
    }
    return Completed;
}

// Map, x and y after the name; false (syntax error) when one is missing or the map does not exist.
bool ReadPlace(CommandCall& call, int& map, int& x, int& y)
{
    map = call.manager.GetNextNumber();
    x = call.manager.GetNextNumber();
    y = call.manager.GetNextNumber();
    return IsValidMapNumber(map) && x >= 0 && x < 256 && y >= 0 && y < 256;
}

Outcome MoveTarget(CommandCall& call)
{
    const std::string name = call.manager.GetNextToken();
    int map = 0;
    int x = 0;
    int y = 0;
    if (name.empty() || !ReadPlace(call, map, x, y))
        return SyntaxError(call.user);
    OBJECT_DATA* target = call.manager.GetTargetUser(&call.user, name);
    if (target == nullptr)
        return Stopped;
    gObjTeleport(target->m_Index, map, x, y);
    return Completed;
}

Outcome Summon(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    gObjTeleport(target->m_Index, call.user.MapNumber, call.user.X, call.user.Y);
    return Completed;
}

Outcome GoTo(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    gObjTeleport(call.user.m_Index, target->MapNumber, target->X, target->Y);
    return Completed;
}

Outcome SetPosition(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const bool allowed = (u.GMAuthorityMask & kMaskSetPositionA) != 0 && (u.GMAuthorityMask & kMaskSetPositionB) != 0;
    if (!allowed || !IsGameMaster(u))
    {
        if (call.manager.GetNextToken().empty())
            return Completed;
        if (BusyForMoveCommand(u, true))
        {
            CommandText(u, 153);
            return Stopped;
        }
        return Completed;
    }
    const std::string name = call.manager.GetNextToken();
    int map = 0;
    int x = 0;
    int y = 0;
    if (name.empty() || !ReadPlace(call, map, x, y))
        return SyntaxError(u);
    OBJECT_DATA* target = gObjFindUserByName(name.c_str());
    if (target == nullptr)
        return Completed;
    const char* address = u.lpUserData != nullptr ? u.lpUserData->IpAddress : "";
    static constexpr const char* kLine = "Use GM Command -> [ %s ]\t[ %s ]\t[ %s ] / Target : [%s][%s] : %s";
    gLog.LogAdd(kLine, address, u.AccountID, u.Name, target->AccountID, target->Name, "User SetPosition");
    if (gGMLog)
        gGMLog->Output(kLine, address, u.AccountID, u.Name, target->AccountID, target->Name, "User SetPosition");
    const int before = target->MapNumber;
    gObjTeleport(target->m_Index, map, x, y);
    if (before != map)
    {
        gSendNPCInfo.SendTypeOneObjects(target->m_Index, map);
        gSendNPCInfo.SendTypeTwoObjects(target->m_Index, map);
    }
    if (map == 58)
        CRaklionBattleUserMng::AddUser(target->m_Index);
    if (map == LORD_SILVESTER_MAP)
        GCLordSilvesterEntranceStateSend(target->m_Index);
    return Completed;
}

Outcome PlayerInfo(CommandCall& call)
{
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr)
        return Stopped;
    const OBJECT_DATA& t = *target;
    const OBJECT_DATA& u = call.user;
    const USER_DATA* d = t.lpUserData;
    // The account password is never shown: the record does not keep it, and a game master has no need of it.
    const std::string lines[] = {
        "..::-[PLAYER INFO]-::..",
        "Account: " + std::string(t.AccountID, strnlen(t.AccountID, sizeof(t.AccountID))),
        "CharName: " + std::string(t.Name, strnlen(t.Name, sizeof(t.Name))),
        "VipType: " + NumberText(d != nullptr ? d->VipType : 0),
        "Map: " + NumberText(t.MapNumber) + ", X:" + NumberText(t.X) + ", Y:" + NumberText(t.Y),
        "Resets: " + NumberText(UserResets(t)),
        "GrandReset: " + NumberText(t.GrandResets),
        "Strength:" + NumberText(t.Strength),
        "Dexterity:" + NumberText(t.Dexterity),
        "Vitality:" + NumberText(t.Vitality),
        "Energy:" + NumberText(t.Energy),
    };
    for (const std::string& line : lines)
        CommandNotice(u, line);
    if (t.Class == 4)
        CommandNotice(u, "Leadership:" + NumberText(t.Leadership));
    return Completed;
}

// Account control (1-4) and the set-position command (35) test the rights themselves; every other row needs a
// game master whatever the table grants, since the table is data and these commands act on other players.
constexpr bool GM = true;
constexpr CommandRow kRows[] = {
    {0, Mute, GM},           {1, BlockCharacter},     {2, UnblockCharacter}, {3, BlockAccount},
    {4, UnblockAccount},     {5, Disconnect, GM},     {6, SetPkLevel, GM},   {7, ClearPkForZen, GM},
    {8, SetZen, GM},         {9, MakeItem, GM},       {10, MakeRandomSetItems, GM},
    {11, Hide, GM},          {12, Show, GM},          {13, ClearGround, GM}, {14, EmptyBag, GM},
    {15, SetLook, GM},       {16, ShowParty, GM},     {17, Fireworks, GM},   {18, MoveTarget, GM},
    {19, Summon, GM},        {20, GoTo, GM},          {35, SetPosition},     {100, PlayerInfo, GM},
};
} // namespace

void gObjEmptyBag(OBJECT_DATA& target)
{
    if (target.pInventory == nullptr)
        return;
    for (int position = kBagFirst; position <= kBagLast; ++position)
        if (target.pInventory[position].IsItem())
            gObjInventoryDeleteItem(target.m_Index, position);
    GCInventoryListSend(target.m_Index);
}

std::span<const CommandRow> GameMasterCommandRows()
{
    return kRows;
}
