// The commands that hand the line to another subsystem (parties, marriage, guild wars, the offline modes, resets,
// quests and pets), the warehouse commands and the gift. The events' own commands lie with the events.
#include "common/log.h"
#include "platform/ticks.h"
#include "world/data/world_state.h"
#include "world/economy/char_update_full.h"
#include "world/economy/multi_warehouse.h"
#include "world/economy/custom_gift_item.h"
#include "world/economy/custom_attack.h"
#include "world/economy/grand_reset.h"
#include "world/economy/offline_trade.h"
#include "world/economy/reset_system.h"
#include "world/wire/client/color_message.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/wire/service_link_sockets.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/monsters/make_monster.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/handlers/client/guild_war.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/moments.h"
#include "world/quests/custom_quest.h"
#include "world/social/command_behaviours.h"
#include "world/social/command_manager.h"
#include "world/handlers/commands/command_rows.h"
#include "world/social/marry.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <string>

namespace
{
using Outcome = CommandOutcome;
constexpr Outcome Completed = CommandOutcome::Completed;
constexpr Outcome Stopped = CommandOutcome::Stopped;

constexpr uint32_t kKindWarehouse = 6;
constexpr uint32_t kKindCashShop = 18;

bool IsVip(const OBJECT_DATA& u)
{
    return u.lpUserData != nullptr && u.lpUserData->VipType != 0;
}

int VipColumn(const OBJECT_DATA& u)
{
    const int v = u.lpUserData != nullptr ? u.lpUserData->VipType : 0;
    return v >= 0 && v < kCommandColumns ? v : 0;
}

// The index of the user named by the next token, -1 when none is named or none plays under the name.
int NamedUserIndex(CommandCall& call, bool& named)
{
    const std::string name = call.manager.GetNextToken();
    named = !name.empty();
    if (!named)
        return -1;
    const OBJECT_DATA* target = call.manager.GetTargetUser(&call.user, name);
    return target != nullptr ? target->m_Index : -1;
}

// ---- parties, marriage and guild wars

Outcome ChangeLeader(CommandCall& call)
{
    bool named = false;
    const int target = NamedUserIndex(call, named);
    if (!named)
        return Stopped;
    return gParty.ChangeLeaderCommand(call.user.m_Index, target) == 0 ? Stopped : Completed;
}

Outcome Propose(CommandCall& call)
{
    bool named = false;
    const int target = NamedUserIndex(call, named);
    if (!named)
        return Stopped;
    Marry.MarryRequestCommand(call.user.m_Index, target);
    return Completed;
}

Outcome AcceptMarriage(CommandCall& call)
{
    Marry.AcceptMarriageCommand(call.user.m_Index);
    return Completed;
}

Outcome Divorce(CommandCall& call)
{
    Marry.DivorceCommand(call.user.m_Index);
    return Completed;
}

Outcome DeclareWar(CommandCall& call, int type)
{
    const std::string guild = call.manager.GetNextToken();
    if (type == 1 && gEnableBattleSoccer == 0)
        return Completed;
    if (!guild.empty())
        GuildWarRequest(guild.c_str(), call.user.m_Index, type);
    return Completed;
}

Outcome GuildWar(CommandCall& call)
{
    return DeclareWar(call, 0);
}

Outcome SoccerWar(CommandCall& call)
{
    return DeclareWar(call, 1);
}

// ---- offline modes

Outcome OfflineShop(CommandCall& call)
{
    const std::string coin = call.manager.GetNextToken();
    if (coin.empty())
    {
        CommandNotice(call.user, "[OFFTRADE] Syntax error in command");
        return Stopped;
    }
    OfflineTrade::OffTradeCommand(&call.user, coin.c_str());
    return Completed;
}

Outcome OfflineMode(CommandCall& call, const uint8_t (&enabled)[5], const uint8_t (&disabledOnMap)[256], int offText,
                    void (CCustomAttack::*command)(OBJECT_DATA*))
{
    OBJECT_DATA& u = call.user;
    if (enabled[VipColumn(u)] == 0)
    {
        CommandText(u, offText);
        return Stopped;
    }
    if (u.MapNumber < 256 && disabledOnMap[u.MapNumber] != 0)
    {
        CommandText(u, 769);
        return Stopped;
    }
    (g_CustomAttack.*command)(&u);
    return Completed;
}

Outcome OfflineLevelling(CommandCall& call)
{
    return OfflineMode(call, g_CustomAttack.OffLevelEnable, g_CustomAttack.OffLevelDisable, 770,
                       &CCustomAttack::OffLevelCommand);
}

Outcome AutomaticAttack(CommandCall& call)
{
    return OfflineMode(call, g_CustomAttack.AutoAttackEnable, g_CustomAttack.AutoAttackDisable, 768,
                       &CCustomAttack::AutoAttackCommand);
}

// ---- resets

bool BusyForReset(const OBJECT_DATA& u)
{
    return u.m_IfState.use != 0 || u.RegenOk != 0 || u.Teleport != 0 || u.OffTrade != 0 || u.OffLevel != 0;
}

int PassesResetLevel(const OBJECT_DATA& u)
{
    return g_ResetSystem.IncludeMasterLevel == 1 ? g_ResetSystem.CheckResetLevelWithMaster(u)
                                                 : g_ResetSystem.CheckResetLevel(u);
}

// The reset and the grand reset keep their refusals with the reset system; the command adds the event maps.
Outcome Reset(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (IsCommandEventMap(u.MapNumber))
        return CommandText(u, 510), Stopped;
    return g_ResetSystem.ResetCommand(u.m_Index) ? Completed : Stopped;
}

Outcome GrandReset(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (IsCommandEventMap(u.MapNumber))
        return CommandText(u, 510), Stopped;
    return g_GrandReset.Command(u.m_Index) ? Completed : Stopped;
}

bool IsOrdinaryWorld()
{
    return gConfigread.ServerType == 0;
}

Outcome SwitchAutoReset(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (!IsOrdinaryWorld())
        return Stopped;
    if (!g_ResetSystem.AutoResetEnable)
    {
        CommandColorText(u, 756);
        return Stopped;
    }
    u.AutoReset = u.AutoReset != 0 ? 0 : 1;
    CommandColorText(u, u.AutoReset != 0 ? 757 : 758);
    return Completed;
}

// ---- warehouses and the gift

Outcome SwitchWarehouse(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    USER_DATA* d = u.lpUserData;
    const int v = VipColumn(u);
    if (d == nullptr || gConfigArdo.WareEnable[v] == 0)
        return CommandText(u, 706), Stopped;
    const uint32_t now = GetTickCount();
    if (gConfigArdo.DelayEnable[v] != 0 && d->WarehouseSwitchTick != 0 &&
        now - d->WarehouseSwitchTick < static_cast<uint32_t>(gConfigArdo.DelayTime[v]))
    {
        CommandNotice(u, "[Multi-Warehouse] wait a few seconds.");
        return Stopped;
    }
    d->WarehouseSwitchTick = now == 0 ? 1 : now;
    const int number = call.manager.GetNextNumber();
    if (number < 0 || number > gConfigArdo.WareCount[v])
        return CommandText(u, 708, {std::to_string(gConfigArdo.WareCount[v])}), Stopped;
    if (d->WarehouseByCommand != 0 || (u.m_IfState.use != 0 && u.m_IfState.type != 0) || d->WarehouseSwitching != 0)
        return Stopped;
    d->WarehouseSwitching = 1;
    GDReqSwitchMultiWarehouse(u.m_Index, u.AccountID, number);
    return Completed;
}

Outcome OpenWarehouse(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (u.lpUserData == nullptr)
        return Stopped;
    if (u.MapServerMoveFlag != 0)
    {
        gLog.LogAdd("[Command Openware] MapServerMove User. Can't Open WhareHouse. return!! [%s], IP [%s] ",
                    u.AccountID, u.lpUserData->IpAddress);
        return Stopped;
    }
    // Another window open under the warehouse is a road to copied items: the command waits until it is closed.
    if (u.m_IfState.use != 0)
    {
        if (u.m_IfState.type == kKindCashShop)
            gLog.LogAdd("[Command Openware][SHOPITEMCOPY][InGameShop Interface Using].[Can't Open WhareHouse] return!! "
                        "AccID:[%s], IP:[%s], Name :[%s]",
                        u.AccountID, u.lpUserData->IpAddress, u.Name);
        return Stopped;
    }
    if (IsCommandEventMap(u.MapNumber))
        return Stopped;
    u.lpUserData->WarehouseByCommand = 1;
    u.m_IfState.use = 1;
    u.m_IfState.type = kKindWarehouse;
    u.m_IfState.state = 0;
    GetWarehouseList(u.m_Index, u.AccountID);
    return Completed;
}

Outcome Gift(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (!IsOrdinaryWorld())
        return Stopped;
    if (!gObjInventoryHasRoom(u.m_Index, 4, 8))
    {
        ColorMessageSend(u.m_Index, 255, 255, 255, "[GIFTITEM]", g_CustomGiftItem.NoRoomText.c_str());
        return Stopped;
    }
    uint8_t frame[18] = {0xC1, 18, 0x0F, 0x00};
    PutLE16(frame + 4, u.m_Index);
    std::memcpy(frame + 6, u.AccountID, std::min<size_t>(11, sizeof(u.AccountID)));
    wsKestrinLink.SendPacket(frame, sizeof(frame));
    return Completed;
}

// ---- quests, pets, event answers and the full update

Outcome CustomQuestStep(CommandCall& call)
{
    g_CustomQuest.ProcessQuestCommand(&call.user);
    return Completed;
}

Outcome SummonPet(CommandCall& call)
{
    MakeMonsterSummonPet(call.user.m_Index, call.manager.GetNextNumber());
    return Completed;
}

Outcome FullUpdate(CommandCall& call)
{
    if (call.user.Type != OBJ_USER)
        return Completed;
    g_CharUpdateFull.ApplyToCharacter(&call.user);
    gMomentFiguresDue.Raise(call.user.m_Index);
    return Completed;
}

constexpr CommandRow kRows[] = {
    {37, ChangeLeader},       {46, OfflineShop},       {47, SwitchWarehouse},   {48, GuildWar},
    {49, SoccerWar},          {50, Reset},             {51, GrandReset},        {52, OfflineLevelling},
    {59, Propose},            {60, AcceptMarriage},    {66, OpenWarehouse},     {67, CustomQuestStep},
    {68, SummonPet},          {69, Gift},              {75, SwitchAutoReset},   {77, AutomaticAttack},
    {83, Divorce},            {84, FullUpdate},
};
} // namespace

std::span<const CommandRow> ServiceCommandRows()
{
    return kRows;
}

void CommandAutoResetTick()
{
    if (!IsOrdinaryWorld() || !g_ResetSystem.AutoResetEnable || gObj == nullptr)
        return;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& u = gObj[i];
        if (u.Connected != PLAYER_PLAYING || u.Type != OBJ_USER || u.AutoReset != 1 || u.OffLevel != 0)
            continue;
        // A busy user ends the pass: the users after him wait for a later tick.
        if (BusyForReset(u) || (u.MapNumber == 30 && gWorldState.castleSiege.State == 7))
            return;
        if (PassesResetLevel(u) == 0)
            continue;
        ColorMessageSend(i, 37, 190, 255, IsVip(u) ? "[RESET SYSTEM VIP]" : "[RESET SYSTEM]",
                         g_ResetSystem.AutoResetMessage.c_str());
        // The sequence tells the user the text of a refusal itself.
        if (g_ResetSystem.RunResetSequence(i) != 0)
            return;
    }
}
