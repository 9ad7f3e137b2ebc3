// The commands players use: moves, posts, stat points, character services, boxes, coins and small services.
#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/economy/mine_system.h"
#include "world/events/siege/tvt_event.h"
#include "world/base/client_engine.h"
#include "world/wire/client/color_message.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/items/pexi_inventory.h"
#include "world/wire/links/account_value_requests.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/item_create.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/minimap.h"
#include "world/objects/money.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/objects/warp_rules.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/skills/master_level_system.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/command_behaviours.h"
#include "world/social/command_manager.h"
#include "world/handlers/commands/command_rows.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
using Outcome = CommandOutcome;
constexpr Outcome Completed = CommandOutcome::Completed;
constexpr Outcome Stopped = CommandOutcome::Stopped;

constexpr int kSwearKickCount = 3;
constexpr size_t kMostPostText = 89;
constexpr int kDarkLord = 4;

// ---- moves

Outcome Warp(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const std::string name = call.manager.GetNextToken();
    if (name.empty())
        return SyntaxError(u);
    if (BusyForMoveCommand(u, false))
    {
        CommandText(u, 153);
        return Stopped;
    }
    if (u.PkLevel >= 5)
        return Stopped;
    gMoveCommand.WarpByName(&u, name.c_str());
    return Completed;
}

// A married user may go to his spouse (the spouse's map, his level and flight, his outlaw level).
bool CheckMarryTeleport(OBJECT_DATA* user, OBJECT_DATA* spouse);

Outcome WarpToSpouse(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (u.Married == 0 || u.MarryName[0] == '\0')
        return Stopped;
    const int spouse = gObjFindUserIndexByName(u.MarryName);
    if (!gObjIndexInRange(spouse) || !CheckMarryTeleport(&u, &gObj[spouse]))
        return Stopped;
    const int before = u.MapNumber;
    const OBJECT_DATA& s = gObj[spouse];
    gObjTeleport(u.m_Index, s.MapNumber, s.X, s.Y);
    if (before != s.MapNumber)
    {
        gSendNPCInfo.SendTypeOneObjects(u.m_Index, s.MapNumber);
        gSendNPCInfo.SendTypeTwoObjects(u.m_Index, s.MapNumber);
    }
    return Completed;
}

// The move of the security-code commands to a fixed place of map 0, here or on the server that hosts it.
void MoveToFixedPlace(OBJECT_DATA& u, int x, int y)
{
    const int16_t server = g_MapServerManager.CheckMoveMapSvr(u.m_Index, 0, static_cast<int16_t>(gConfigread.ServerCode));
    if (u.MapNumber != 0 && server != gConfigread.ServerCode)
    {
        if (server == -1)
        {
            gLog.LogAdd("[MapServerMng] Map Server Move Fail : CheckMoveMapSvr() == -1 [%s][%s] (%d)", u.AccountID,
                        u.Name, u.m_Index);
            return;
        }
        GJMapServerMoveSend(u.m_Index, server, 0, static_cast<uint8_t>(x), static_cast<uint8_t>(y), u.m_Index);
        return;
    }
    g_MineSystem.CancelMining(u.m_Index);
    gObjTeleport(u.m_Index, 0, x, y);
    u.RegenMapNumber = 0;
    u.RegenOk = 1;
}

Outcome SetSecurityCode(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const int code = call.manager.GetNextNumber();
    GDReqSetSecurityCode(u.m_Index, code);
    if (u.lpUserData != nullptr)
        u.lpUserData->SecurityCode = code;
    CommandText(u, 477, {NumberText(code)});
    MoveToFixedPlace(u, 118, 108);
    return Completed;
}

Outcome UnlockAccount(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const int code = call.manager.GetNextNumber();
    if (u.lpUserData == nullptr || code != u.lpUserData->SecurityCode)
    {
        CommandText(u, 476);
        return Completed;
    }
    CommandText(u, 475);
    u.lpUserData->AccountUnlocked = 1;
    MoveToFixedPlace(u, 125, 125);
    return Completed;
}

// ---- posts

Outcome Post(CommandCall& call, bool group)
{
    OBJECT_DATA& u = call.user;
    USER_DATA* d = u.lpUserData;
    if (d == nullptr)
        return Stopped;
    // Each post takes the fine and the cool-down of its own section; the time stamp is shared.
    const int32_t cost = group ? gConfigread.GlobalPostCost : gConfigread.PostCost;
    const int32_t coolDown = group ? gConfigread.GlobalPostCoolDown : gConfigread.PostCoolDown;
    if (u.ChatLimitTime != 0)
    {
        CommandText(u, 139, {NumberText(u.ChatLimitTime)});
        return Stopped;
    }
    const std::string text = CommandRestText(call);
    if (text.size() > kMostPostText)
    {
        CommandText(u, 642);
        return Stopped;
    }
    if (g_AntiSwear.HasProhibitedWord(text))
    {
        ++d->SwearCount;
        if (d->SwearCount >= kSwearKickCount)
        {
            GCAntiHackKickSend(u.m_Index);
            CommandText(u, 431);
            return Stopped;
        }
        CommandText(u, 432, {NumberText(d->SwearCount)});
        u.Money = std::max<int64_t>(0, static_cast<int64_t>(u.Money) - 2LL * cost);
        GCMoneySend(u.m_Index, static_cast<uint32_t>(u.Money));
        return Stopped;
    }
    const uint32_t now = GetTickCount();
    const uint32_t cooldownMs = static_cast<uint32_t>(std::max(0, coolDown)) * 1000;
    if (d->PostTick != 0 && now - d->PostTick < cooldownMs)
    {
        CommandText(u, 601, {NumberText(coolDown)});
        return Stopped;
    }
    d->PostTick = now == 0 ? 1 : now;
    if (group)
    {
        GDReqGlobalPostMultiCast(g_MapServerManager.GetMapSvrGroup(), u.m_Index, text.c_str());
        return Completed;
    }
    const char* title = gLanguage.GetText(334);
    ColorMessageSendAll(u, gConfigread.PostColorRed, gConfigread.PostColorGreen, gConfigread.PostColorBlue, title,
                        text.c_str());
    return Completed;
}

Outcome ServerPost(CommandCall& call)
{
    return Post(call, false);
}

Outcome GroupPost(CommandCall& call)
{
    return Post(call, true);
}

// ---- stat points

struct StatRow
{
    int stat; // 0 strength, 1 dexterity, 2 vitality, 3 energy, 4 command
    int32_t CustomWorldSettings::*maximum;
};

constexpr StatRow kStats[] = {
    {0, &CustomWorldSettings::MaxStatStrength}, {1, &CustomWorldSettings::MaxStatDexterity},
    {2, &CustomWorldSettings::MaxStatVitality}, {3, &CustomWorldSettings::MaxStatEnergy},
    {4, &CustomWorldSettings::MaxStatCommand},
};

uint16_t& StatOf(OBJECT_DATA& u, int stat)
{
    switch (stat)
    {
    case 0:
        return u.Strength;
    case 1:
        return u.Dexterity;
    case 2:
        return u.Vitality;
    case 3:
        return u.Energy;
    default:
        return u.Leadership;
    }
}

void SendStatAnswer(const OBJECT_DATA& u, int stat, int value)
{
    uint8_t frame[13] = {0xC1, 0x0D, 0xFA, 0x90, static_cast<uint8_t>(stat)};
    PutLE16(frame + 5, static_cast<uint16_t>(value));
    PutLE16(frame + 7, static_cast<uint16_t>(u.LevelUpPoint));
    int32_t figure = 0;
    if (stat == 2)
        figure = static_cast<int32_t>(u.MaxLife + u.AddLife);
    else if (stat == 3)
        figure = static_cast<int32_t>(u.MaxMana + u.AddMana);
    PutLE32(frame + 9, static_cast<uint32_t>(figure));
    ClientPacketSend(u.m_Index, frame, sizeof(frame));
}

Outcome AddPoints(CommandCall& call, int stat)
{
    OBJECT_DATA& u = call.user;
    if (stat == 4 && u.Class != kDarkLord)
    {
        CommandText(u, 441);
        return Stopped;
    }
    const int n = call.manager.GetNextNumber();
    if (n == 0)
    {
        CommandText(u, 434);
        return Stopped;
    }
    if (n < 1 || n > u.LevelUpPoint)
    {
        CommandText(u, 435);
        return Stopped;
    }
    uint16_t& value = StatOf(u, stat);
    const int maximum = gConfigArdo.*kStats[stat].maximum;
    if (value + n > maximum)
    {
        CommandText(u, 436);
        return Stopped;
    }
    if (stat == 1 && u.lpUserData != nullptr)
    {
        const CsLock guard(u.lpUserData->Lock1);
        value = static_cast<uint16_t>(value + n);
        u.lpUserData->DexterityChangeTick = GetTickCount();
    }
    else
    {
        value = static_cast<uint16_t>(value + n);
    }
    u.LevelUpPoint -= n;
    if (stat == 2)
    {
        u.MaxLife += n * u.VitalityToLife;
        gObjRecalcClassVitalityValue(u.m_Index);
    }
    else if (stat == 3)
    {
        u.MaxMana += n * u.EnergyToMana;
    }
    CommandText(u, 858 + stat, {NumberText(n), NumberText(u.LevelUpPoint)});
    SendStatAnswer(u, stat, value);
    gMomentFiguresDue.Raise(u.m_Index);
    // The prices only act as required balances here.
    return Stopped;
}

Outcome RemovePoints(CommandCall& call, int stat)
{
    OBJECT_DATA& u = call.user;
    if (stat == 4 && u.Class != kDarkLord)
    {
        CommandNotice(u, "This command is only for DarkLord.!");
        return Stopped;
    }
    const int n = call.manager.GetNextNumber();
    if (n <= 0)
    {
        CommandNotice(u, "Please enter a number greater than 0.!");
        return Stopped;
    }
    uint16_t& value = StatOf(u, stat);
    if (n > value)
    {
        CommandNotice(u, "You do not have enough points.!");
        return Stopped;
    }
    value = static_cast<uint16_t>(value - n);
    u.LevelUpPoint += n;
    if (stat == 2 || stat == 3)
    {
        if (stat == 2)
        {
            u.MaxLife -= n * u.VitalityToLife;
            gObjRecalcClassVitalityValue(u.m_Index);
            u.Life = u.MaxLife + u.AddLife;
        }
        else
        {
            u.MaxMana -= n * u.EnergyToMana;
            u.Mana = u.MaxMana + u.AddMana;
        }
        gObjCalcMaxSD(&u);
        u.Shield = u.MaxShield + u.AddShield;
        GCReFillSend(u.m_Index, static_cast<int>(u.Life), 0xFF, 0, u.Shield);
    }
    gMomentFiguresDue.Raise(u.m_Index);
    GJSetCharacterInfo(&u, u.m_Index, 0);
    GCLevelUpSend(&u);
    CommandNotice(u, "You have removed " + NumberText(n) + " Points!");
    return Completed;
}

template <int Stat>
Outcome AddStat(CommandCall& call)
{
    return AddPoints(call, Stat);
}

template <int Stat>
Outcome RemoveStat(CommandCall& call)
{
    return RemovePoints(call, Stat);
}

// ---- character services

Outcome ClearOwnPk(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (!gConfigread.PKClearCommandEnable)
        return Completed;
    if (g_TvTEvent.IsPlayingTvTUser(u.m_Index) != 0)
        return Stopped;
    if (u.PkLevel <= 0)
    {
        CommandText(u, 501);
        return Stopped;
    }
    int64_t cost = gConfigread.PKClearCommandCost;
    if (gConfigread.CostMultiplyByKillCount)
        cost *= u.PkCount;
    cost = std::clamp<int64_t>(cost, 0, 2000000000);
    if (u.Money < cost)
    {
        CommandText(u, 450, {NumberText(cost)});
        return Completed;
    }
    u.Money -= static_cast<int32_t>(cost);
    GCMoneySend(u.m_Index, static_cast<uint32_t>(u.Money));
    u.PkLevel = 3;
    u.PkCount = 0;
    GCPkLevelSend(u.m_Index, u.PkLevel);
    return Completed;
}

Outcome MasterReset(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const int v = call.column;
    const COMMAND_DATA& c = call.command;
    if (u.mLevel < c.NeedMinML[v])
    {
        CommandText(u, 855, {NumberText(c.NeedMinML[v])});
        return Stopped;
    }
    if (c.ResetML[v] == 1)
        u.mLevel = 0;
    if (c.ResetMP[v] == 1)
        u.mlPoint = 0;
    u.mlPoint += c.AddMP[v];
    u.mlExperience = u.mlNextExp;
    const int next = std::clamp<int>(u.mLevel + 1, 0, MAX_MASTER_EXP);
    u.mlNextExp = gMasterLevelSystem.MasterExpTable[next];
    gMomentFiguresDue.Raise(u.m_Index);
    GCMasterLevelUpSend(&u);
    if (c.MoveGate[v] == 1 && u.Class <= 7)
        gObjMoveGate(u.m_Index, u.Class == 2 ? 27 : u.Class == 5 ? 267 : 17);
    CommandText(u, 856);
    return Completed;
}

Outcome ThirdClass(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    if (u.ChangeUp == 2)
    {
        CommandNotice(u, "You are already 3class.");
        return Stopped;
    }
    if (u.m_IfState.use != 0 || u.Teleport != 0 || u.RegenOk != 0 || u.PersonalShopOpen != 0 || u.OffTrade != 0 ||
        u.OffLevel != 0)
        return Stopped;
    uint8_t frame[18] = {0xC1, 18, 0x0F, 0x02};
    PutLE16(frame + 4, static_cast<uint16_t>(u.m_Index));
    std::memcpy(frame + 6, u.Name, std::min<size_t>(11, sizeof(u.Name)));
    wsKestrinLink.SendPacket(frame, sizeof(frame));
    return Completed;
}

// ---- boxes and money

// Deletes every item of a box and reports each position with C1 06 <head> 04 (position, 1).
Outcome EmptyBox(OBJECT_DATA& u, const CItem* box, int positions, bool (*remove)(int, int), uint8_t head)
{
    if (box == nullptr)
        return Completed;
    for (int position = 0; position < positions; ++position)
    {
        if (!box[position].IsItem())
            continue;
        remove(u.m_Index, position);
        const uint8_t frame[6] = {0xC1, 0x06, head, 0x04, static_cast<uint8_t>(position), 1};
        ClientPacketSend(u.m_Index, frame, sizeof(frame));
    }
    return Completed;
}

Outcome EmptyEventInventory(CommandCall& call)
{
    return EmptyBox(call.user, call.user.pEventInventory, 32, gObjEventInventoryDeleteItem, 0x4D);
}

Outcome EmptyCompanionInventory(CommandCall& call)
{
    return EmptyBox(call.user, call.user.pPexiInventory, 102, PexiInventoryDeleteItem, 0x4E);
}

Outcome EmptyOwnBag(CommandCall& call)
{
    gObjEmptyBag(call.user);
    return Completed;
}

Outcome PartyWord(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const std::string word = call.manager.GetNextToken();
    if (word.empty())
        return CommandText(u, 552), Stopped;
    if (word.size() < 4)
        return CommandText(u, 553), Stopped;
    if (word.size() > 10)
        return CommandText(u, 554), Stopped;
    if (g_GensSystem.IsMapBattleZone(u.MapNumber))
        return CommandText(u, 533), Stopped;
    if (u.lpUserData == nullptr)
        return Stopped;
    std::memset(u.lpUserData->PartyPassword, 0, sizeof(u.lpUserData->PartyPassword));
    std::memcpy(u.lpUserData->PartyPassword, word.data(), std::min<size_t>(10, word.size()));
    u.lpUserData->PartyPasswordOn = 1;
    CommandText(u, 555, {word});
    return Completed;
}

Outcome GiveRuud(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const int amount = call.manager.GetNextNumber();
    if (amount <= 0)
        return SyntaxError(u);
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr || u.lpUserData == nullptr || target->lpUserData == nullptr)
        return Stopped;
    if (u.lpUserData->Ruud < amount)
    {
        CommandText(u, 778);
        return Stopped;
    }
    if (!AmountFits(target->lpUserData->Ruud, amount, BALANCE_MAX))
    {
        gLog.LogAdd("[%s][%s] Ruud gift refused: [%s] cannot hold %d more", u.AccountID, u.Name, target->Name, amount);
        return Stopped;
    }
    u.lpUserData->Ruud -= amount;
    target->lpUserData->Ruud += amount;
    GCRuudAmountSend(&u, u.lpUserData->Ruud, 0, 0);
    GCRuudAmountSend(target, target->lpUserData->Ruud, amount, 1);
    CommandText(u, 776, {NumberText(amount)});
    CommandText(*target, 777, {NumberText(amount)});
    return Completed;
}

struct CoinKind
{
    int32_t USER_DATA::*balance;
    int least; // the smallest amount that may be given
    const char* name;
};

constexpr CoinKind kCoins[] = {
    {&USER_DATA::QuellC, 1, "Quell"},
    {&USER_DATA::DuziriPoint, 1, "DuziriPoint"},
};

Outcome GiveCoins(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const int type = call.manager.GetNextNumber();
    const int amount = call.manager.GetNextNumber();
    if (type != 0 && type != 1)
        return Completed;
    const CoinKind& coin = kCoins[type];
    if (amount < coin.least)
        return SyntaxError(u);
    OBJECT_DATA* target = NextTarget(call);
    if (target == nullptr || u.lpUserData == nullptr || target->lpUserData == nullptr)
        return Stopped;
    if (u.lpUserData->*coin.balance < amount)
    {
        CommandNotice(u, std::string("You do not have enough ") + coin.name);
        return Stopped;
    }
    u.lpUserData->*coin.balance -= amount;
    target->lpUserData->*coin.balance += amount;
    GDReqAddCoin(u.m_Index, static_cast<uint8_t>(type), static_cast<float>(-amount));
    GDReqAddCoin(target->m_Index, static_cast<uint8_t>(type), static_cast<float>(amount));
    CommandNotice(u, std::string("[SendCoin] Discount ") + coin.name + ": " + NumberText(amount));
    CommandNotice(*target, std::string("[SendCoin] Received ") + coin.name + ": " + NumberText(amount));
    return Completed;
}

struct JewelBundle
{
    int jewel;
    int bundle;
};

constexpr int Code(int category, int index)
{
    return category * 512 + index;
}

constexpr JewelBundle kJewelBundles[] = {
    {Code(14, 13), Code(12, 30)},  {Code(14, 14), Code(12, 31)},  {Code(14, 16), Code(12, 136)},
    {Code(14, 22), Code(12, 137)}, {Code(14, 31), Code(12, 138)}, {Code(14, 41), Code(12, 139)},
    {Code(14, 42), Code(12, 140)}, {Code(12, 15), Code(12, 141)}, {Code(14, 43), Code(12, 142)},
    {Code(14, 44), Code(12, 143)},
};

Outcome BundleJewels(CommandCall& call)
{
    OBJECT_DATA& u = call.user;
    const int type = call.manager.GetNextNumber();
    const int level = call.manager.GetNextNumber();
    if (type < 0 || type > 9)
    {
        gLog.LogAdd("[CommandManager] [%s][%s] JewelType is out of bound : %d", u.AccountID, u.Name, type);
        return Stopped;
    }
    if (level < 0 || level > 2)
    {
        gLog.LogAdd("[CommandManager] [%s][%s] is out of bound : %d", u.AccountID, u.Name, level);
        return Stopped;
    }
    const JewelBundle& b = kJewelBundles[type];
    const int count = 10 * (level + 1);
    if (gObjCountItemsByCode(u.m_Index, b.jewel) < count || u.pInventory == nullptr)
        return Stopped;
    int deleted = 0;
    for (int position = 12; position <= 203 && deleted < count; ++position)
    {
        const CItem& item = u.pInventory[position];
        if (!item.IsItem() || item.m_Code != b.jewel)
            continue;
        gLog.LogAdd("[CommandManager] [%s][%s] Delete Jewel, Type:%d, Level:%d, Serial:%lld", u.AccountID, u.Name,
                    item.m_Code, item.m_Level, static_cast<long long>(item.m_Serial));
        gObjInventoryDeleteItem(u.m_Index, position);
        ++deleted;
    }
    GCInventoryListSend(u.m_Index);
    ItemCreate(u.m_Index, 216, static_cast<uint8_t>(u.X), static_cast<uint8_t>(u.Y), b.bundle,
               static_cast<uint8_t>(level), 0, 0, 0, 0, static_cast<int16_t>(u.m_Index), 0, 0, 0, nullptr, 0);
    return Completed;
}

// ---- other

Outcome Requests(CommandCall& call)
{
    const std::string word = call.manager.GetNextToken();
    if (word == "on" || word == "off")
    {
        gObjSetRequestOption(call.user.m_Index, word == "on");
        gObjSetUnionRequestOption(call.user.m_Index, word == "on");
    }
    return Completed;
}

Outcome OnlineCounts(CommandCall& call)
{
    int players = 0;
    int eventMasters = 0;
    int offLevel = 0;
    int offShops = 0;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING)
            continue;
        const bool offline = o.OffLevel != 0 || o.OffTrade != 0;
        players += !offline && o.Authority == 1 ? 1 : 0;
        eventMasters += !offline && o.Authority == 32 ? 1 : 0;
        offLevel += o.OffLevel != 0 ? 1 : 0;
        offShops += o.OffTrade != 0 ? 1 : 0;
    }
    CommandText(call.user, 454, {NumberText(players), NumberText(eventMasters), NumberText(offLevel), NumberText(offShops)});
    return Completed;
}

constexpr CommandRow kRows[] = {
    {36, Requests},
    {38, Warp},
    {39, ServerPost},
    {40, GroupPost},
    {41, AddStat<0>},
    {42, AddStat<1>},
    {43, AddStat<2>},
    {44, AddStat<3>},
    {45, AddStat<4>},
    {53, RemoveStat<0>},
    {54, RemoveStat<1>},
    {55, RemoveStat<2>},
    {56, RemoveStat<3>},
    {57, RemoveStat<4>},
    {58, ClearOwnPk},
    {61, WarpToSpouse},
    {62, EmptyEventInventory},
    {63, EmptyCompanionInventory},
    {64, EmptyOwnBag},
    {65, PartyWord},
    {70, GiveRuud},
    {71, SetSecurityCode},
    {72, UnlockAccount},
    {73, BundleJewels},
    {74, GiveCoins},
    {76, OnlineCounts},
    {80, MasterReset},
    {81, ThirdClass},
};
} // namespace

namespace
{
bool HoldsCode(const OBJECT_DATA& u, int position, std::initializer_list<int> codes)
{
    if (u.pInventory == nullptr || position < 0)
        return false;
    const int code = u.pInventory[position].m_Code;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Map 10 is reached flying: on a flying pet, or in wings or the cape, without the items that forbid it.
bool CanFly(const OBJECT_DATA& u)
{
    if (u.pInventory == nullptr)
        return false;
    const int pet = u.RidePetSlot != 0 ? u.pInventory[u.RidePetSlot].m_Code : -1;
    const int wings = u.pInventory[7].m_Code;
    const bool flyingPet = pet == Code(13, 3) || pet == Code(13, 4) || pet == Code(13, 37);
    const auto between = [&](int from, int to) { return wings >= Code(12, from) && wings <= Code(12, to); };
    const bool winged = between(0, 6) || between(36, 43) || between(130, 135) || between(262, 265) ||
                        wings == Code(13, 30);
    if (!flyingPet && !winged)
        return false;
    if (pet == Code(13, 2) || HoldsCode(u, 10, {Code(13, 10)}) || HoldsCode(u, 11, {Code(13, 10)}))
        return false;
    return !HoldsCode(u, 10, {Code(12, 269), Code(12, 270), Code(12, 278)});
}

bool CheckMarryTeleport(OBJECT_DATA* user, OBJECT_DATA* spouse)
{
    if (user == nullptr || spouse == nullptr || user->Married == 0 || user->MarryName[0] == '\0')
        return false;
    if (user->Level < 200 || spouse->Level < 200 || IsCommandEventMap(spouse->MapNumber))
        return false;
    const MOVE_COMMAND_DATA* warp = gMoveCommand.FindWarpToMap(spouse->MapNumber, spouse->MapNumber);
    if (warp == nullptr || user->Level < warp->MinLevel)
    {
        CommandText(*user, 612);
        return false;
    }
    if (spouse->MapNumber == 10 && !CanFly(*user))
        return false;
    const int pk = gParty.IsParty(user->PartyNumber) ? gParty.GetPartyPkLevel(user->PartyNumber) : user->PkLevel;
    return pk <= 4;
}
} // namespace

std::span<const CommandRow> PlayerCommandRows()
{
    return kRows;
}
