#include "world/events/siege/tvt_event.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/buff_operations.h"
#include "world/social/guild_class.h"

#include <pugixml.hpp>

CTvTEvent g_TvTEvent;

namespace
{
constexpr int kLeaveGate = 17;
constexpr size_t kMaxName = 31;

bool InPlay(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

// The arena of a row; null (logged) for an Index outside 0-9.
TvTArena* ArenaOf(std::array<TvTArena, CTvTEvent::kArenas>& arenas, const pugi::xml_node& row)
{
    const int index = event_xml::Int(row, "Index", -1);
    if (index < 0 || index >= CTvTEvent::kArenas)
    {
        gLog.LogAddColor(LOG_RED, "[TvTEvent] row with Index %d refused (0-9)", index);
        return nullptr;
    }
    return &arenas[static_cast<size_t>(index)];
}
} // namespace

TvTPlayerSlot* TvTArena::Find(int index)
{
    for (TvTPlayerSlot& slot : Players)
        if (slot.Index == index)
            return &slot;
    return nullptr;
}

CTvTEvent::CTvTEvent()
{
    for (int i = 0; i < kArenas; ++i)
        Arenas[static_cast<size_t>(i)].Number = i;
}

void CTvTEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "Error - cannot load %s file (%s)"))
        return;
    for (TvTArena& arena : Arenas)
        arena.Frame.Schedule.clear();
    const pugi::xml_node root = doc.child("TvTEvent");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_TEAM_VS_TEAM);
    UseEventItemBag = event_xml::Int(root, "UseEventItemBag");
    TypeRewardPlayer = event_xml::Int(root, "TypeRewardPlayer");
    const pugi::xml_node npc = root.child("NPC");
    NpcClass = event_xml::Int(npc, "NpcID");
    for (const pugi::xml_node& row : event_xml::Rows(npc, "Info"))
    {
        NpcMap = event_xml::Int(row, "Map");
        NpcX = event_xml::Int(row, "CoordX");
        NpcY = event_xml::Int(row, "CoordY");
        NpcDir = event_xml::Int(row, "Dir");
        UseBlockZone = event_xml::Int(row, "UseBlockZone");
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Time"))
        if (TvTArena* arena = ArenaOf(Arenas, row))
            if (const auto entry = event_xml::ScheduleRow(row, "[TvTEvent]"))
                arena->Frame.Schedule.push_back(*entry);
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Reward"), "Info"))
        if (TvTArena* arena = ArenaOf(Arenas, row))
            arena->Coins = {event_xml::Int(row, "RewardQuellC"), event_xml::Int(row, "RewardQuellP"),
                            event_xml::Int(row, "RewardQuellG")};
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Event"), "Info"))
    {
        TvTArena* arena = ArenaOf(Arenas, row);
        if (arena == nullptr)
            continue;
        const std::string name = row.attribute("Name").as_string();
        if (name.size() > kMaxName)
        {
            gLog.LogAddColor(LOG_RED, "[TvTEvent] arena %d refused: Name longer than 31 characters", arena->Number);
            continue;
        }
        arena->Name = name;
        arena->AlarmTime = event_xml::Int(row, "AlarmTime");
        arena->StandTime = event_xml::Int(row, "StandTime");
        arena->EventTime = event_xml::Int(row, "EventTime");
        arena->CloseTime = event_xml::Int(row, "CloseTime");
        arena->EventMap = event_xml::Int(row, "EventMap");
        arena->WaitingGate = event_xml::Int(row, "WaitingGate");
        arena->BlueGate = event_xml::Int(row, "BluTeamGate");
        arena->RedGate = event_xml::Int(row, "RedTeamGate");
    }
    const pugi::xml_node requirement = root.child("Requirement");
    for (const pugi::xml_node& row : event_xml::Rows(requirement, "Info"))
    {
        TvTArena* arena = ArenaOf(Arenas, row);
        if (arena == nullptr)
            continue;
        arena->ReqItemID = event_xml::Int(requirement, "ReqItemID");
        arena->ReqItemLvl = event_xml::Int(requirement, "ReqItemLvl");
        arena->ReqItemCount = event_xml::Int(requirement, "ReqItemCount");
        const char* const names[6] = {"MinLevel", "MaxLevel", "MinReset", "MaxReset", "MinGrandReset", "MaxGrandReset"};
        for (size_t i = 0; i < arena->Limits.size(); ++i)
            arena->Limits[i] = event_xml::Int(row, names[i]);
    }
}

void CTvTEvent::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_TEAM_VS_TEAM))
    {
        Enable = 0;
        return;
    }
    for (TvTArena& arena : Arenas)
    {
        if (Enable != 0)
        {
            arena.Frame.State = TVT_STATE_CLOSED;
            ResetArena(arena);
        }
        else
            arena.Frame.State = TVT_STATE_OFF;
    }
}

void CTvTEvent::Run()
{
    for (TvTArena& arena : Arenas)
    {
        switch (arena.Frame.TickState())
        {
        case TVT_STATE_CLOSED:
            TickClosed(arena);
            break;
        case TVT_STATE_STANDING:
            TickStand(arena);
            break;
        case TVT_STATE_PLAYING:
            TickPlaying(arena);
            break;
        case TVT_STATE_CLOSING:
            DropAbsentPlayers(arena);
            if (arena.Frame.SecondsLeft < 1)
                SetArenaState(arena, TVT_STATE_CLOSED);
            break;
        default:
            break;
        }
    }
}

void CTvTEvent::TickClosed(TvTArena& arena)
{
    const int seconds = arena.Frame.SecondsLeft;
    if (seconds > 0 && seconds <= arena.AlarmTime * 60)
    {
        CreateNpc();
        DropAbsentPlayers(arena);
        arena.RegistrationOpen = 1;
        if (UseBlockZone == 1)
            SendBlockZone(arena, 0);
        arena.MinutesLeft = seconds / 60 - (seconds % 60 == 0 ? 1 : 0);
        if (arena.MinutesLeft != arena.LastAnnouncedMinutes)
        {
            arena.LastAnnouncedMinutes = arena.MinutesLeft;
            NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", FormatLanguageText(805, arena.Name, arena.MinutesLeft + 1).c_str());
            const char* mapName = gLanguage.GetMapName(NpcMap);
            NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", FormatLanguageText(806, arena.Name, mapName != nullptr ? mapName : "", NpcX, NpcY).c_str());
        }
    }
    if (seconds > 0)
        return;
    DeleteEventObject(NpcIndex);
    NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", FormatLanguageText(807, arena.Name).c_str());
    for (const TvTPlayerSlot& slot : arena.Players)
        if (slot.Index >= 0)
            NoticeSendToUser(slot.Index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(808, arena.Name, arena.StandTime).c_str());
    arena.Frame.State = TVT_STATE_STANDING;
    arena.RegistrationOpen = 0;
    arena.MinutesLeft = -1;
    arena.Frame.Arm(arena.StandTime * 60);
}

void CTvTEvent::TickStand(TvTArena& arena)
{
    DropAbsentPlayers(arena);
    if (ValidPlayers(arena) < 2)
    {
        NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", FormatLanguageText(809, arena.Name).c_str());
        SetArenaState(arena, TVT_STATE_CLOSED);
        return;
    }
    if (arena.Frame.SecondsLeft > 0)
        return;
    if (arena.PlayerCount > 1)
    {
        if (UseBlockZone == 1)
            SendBlockZone(arena, 1);
        SplitTeams(arena);
        ToPlayers(arena, 810, 0);
        arena.Frame.State = TVT_STATE_PLAYING;
        arena.Frame.Arm(arena.EventTime * 60);
    }
    else
    {
        ToPlayers(arena, 811, 0);
        SetArenaState(arena, TVT_STATE_CLOSED);
    }
}

void CTvTEvent::TickPlaying(TvTArena& arena)
{
    DropAbsentPlayers(arena);
    const int players = ValidPlayers(arena);
    if (players == 0)
    {
        SetArenaState(arena, TVT_STATE_CLOSED);
        return;
    }
    if (players == 1)
    {
        arena.Frame.State = TVT_STATE_CLOSING;
        FinishMatch(arena);
        return;
    }
    if (arena.Frame.SecondsLeft > 0)
        return;
    ToPlayers(arena, 812, 0);
    arena.Frame.State = TVT_STATE_CLOSING;
    FinishMatch(arena);
}

void CTvTEvent::DropAbsentPlayers(TvTArena& arena)
{
    for (TvTPlayerSlot& slot : arena.Players)
    {
        if (slot.Index < 0)
            continue;
        if (InPlay(slot.Index) && gObj[slot.Index].MapNumber == arena.EventMap)
            continue;
        slot = TvTPlayerSlot{};
        arena.PlayerCount -= 1;
    }
}

int CTvTEvent::ValidPlayers(const TvTArena& arena) const
{
    int count = 0;
    for (const TvTPlayerSlot& slot : arena.Players)
        if (slot.Index >= 0 && InPlay(slot.Index))
            ++count;
    return count;
}

void CTvTEvent::CreateNpc()
{
    if (InPlay(NpcIndex))
        return;
    NpcIndex = PutUpEventObject({NpcMap, NpcX, NpcY, NpcX, NpcY, NpcDir, NpcClass});
}

bool CTvTEvent::IsRegistrationNpc(const OBJECT_DATA& npc) const
{
    return npc.MapNumber == NpcMap && npc.X == NpcX && npc.Y == NpcY;
}

bool CTvTEvent::NpcTalk(int userIndex)
{
    if (!gObjIsUserIndex(userIndex) || gObj[userIndex].lpUserData == nullptr)
        return false;
    OBJECT_DATA& user = gObj[userIndex];
    TvTArena& arena = Arenas[0];
    const char* name = arena.Name.c_str();
    const GUILD_DATA* guild = user.lpUserData->lpGuild;
    int refusal = 0;
    if (user.PartyNumber >= 0)
        refusal = 815;
    else if (guild != nullptr && guild->WarState != 0)
        refusal = 816;
    else if (user.DuelPartner >= 0)
        refusal = 817;
    else if (user.PersonalShopOpen != 0)
        refusal = 818;
    else if (arena.RegistrationOpen == 0)
        refusal = 819;
    if (refusal != 0)
    {
        NoticeSendToUser(userIndex, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(refusal, name).c_str());
        return false;
    }
    if (arena.ReqItemCount > 0)
    {
        if (gObjInventoryCountItem(userIndex, arena.ReqItemID, arena.ReqItemLvl) < arena.ReqItemCount)
        {
            const ITEM_ATTRIBUTE* item = arena.ReqItemID >= 0 && arena.ReqItemID < MAX_ITEM_CODE
                                             ? &ItemAttribute[arena.ReqItemID]
                                             : nullptr;
            NoticeSendToUser(userIndex, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(828, item != nullptr ? item->Name : "").c_str());
            NoticeSendToUser(userIndex, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(820, name).c_str());
            return false;
        }
    }
    // The limits are tested before anything is taken, so that a refused player keeps his items.
    const int values[6] = {user.Level, user.Level, user.lpUserData->Resets, user.lpUserData->Resets,
                           user.GrandResets, user.GrandResets};
    for (int i = 0; i < 6; ++i)
    {
        const int limit = arena.Limits[static_cast<size_t>(i)];
        if (limit == -1)
            continue;
        const bool below = i % 2 == 0 && values[i] < limit;
        const bool above = i % 2 == 1 && values[i] > limit;
        if (below || above)
        {
            NoticeSendToUser(userIndex, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(822 + i, name, limit).c_str());
            return false;
        }
    }
    if (arena.ReqItemCount > 0)
        gObjInventoryDeleteItemCount(userIndex, arena.ReqItemID, arena.ReqItemLvl, arena.ReqItemCount);
    gObjRemoveBuffsByClearType(&user, 6);
    return AddPlayer(arena, userIndex);
}

bool CTvTEvent::AddPlayer(TvTArena& arena, int userIndex)
{
    if (arena.Find(userIndex) != nullptr)
        return false;
    TvTPlayerSlot* free = arena.Find(-1);
    if (free == nullptr)
        return false;
    *free = TvTPlayerSlot{};
    free->Index = userIndex;
    arena.PlayerCount += 1;
    gObjMoveGate(userIndex, arena.WaitingGate);
    return true;
}

void CTvTEvent::SplitTeams(TvTArena& arena)
{
    for (size_t i = 0; i < arena.Players.size(); ++i)
    {
        TvTPlayerSlot& slot = arena.Players[i];
        slot.Team = i % 2 == 0 ? TVT_TEAM_BLUE : TVT_TEAM_RED;
        if (slot.Index < 0)
            continue;
        gObjMoveGate(slot.Index, slot.Team == TVT_TEAM_BLUE ? arena.BlueGate : arena.RedGate);
        gObjViewportListProtocolCreate(&gObj[slot.Index]);
        const bool blue = slot.Team == TVT_TEAM_BLUE;
        NoticeSendToUser(slot.Index, 0, 0, 0, 0, 0, 0, "%s", FormatLanguageText(blue ? 829 : 830, arena.Name, blue ? arena.BlueScore : arena.RedScore, blue ? arena.RedScore : arena.BlueScore).c_str());
    }
}

void CTvTEvent::ProcessUserDie(OBJECT_DATA* victim, OBJECT_DATA* killer)
{
    if (Enable == 0 || victim == nullptr || killer == nullptr)
        return;
    for (TvTArena& arena : Arenas)
    {
        if (arena.Frame.State != TVT_STATE_PLAYING)
            continue;
        TvTPlayerSlot* v = arena.Find(victim->m_Index);
        TvTPlayerSlot* k = arena.Find(killer->m_Index);
        if (v == nullptr || k == nullptr)
            return;
        if (v->Team == TVT_TEAM_BLUE && k->Team == TVT_TEAM_RED)
            arena.RedScore += 1;
        else if (v->Team == TVT_TEAM_RED && k->Team == TVT_TEAM_BLUE)
            arena.BlueScore += 1;
        v->Deaths += 1;
        k->Kills += 1;
        NoticeSendToUser(v->Index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(831, arena.Name, v->Deaths).c_str());
        NoticeSendToUser(k->Index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(832, arena.Name, k->Kills).c_str());
        SendScores(arena);
        return;
    }
}

void CTvTEvent::SendScores(const TvTArena& arena) const
{
    for (const TvTPlayerSlot& slot : arena.Players)
    {
        if (slot.Index < 0)
            continue;
        const bool blue = slot.Team == TVT_TEAM_BLUE;
        NoticeSendToUser(slot.Index, 0, 0, 0, 0, 0, 0, "%s", FormatLanguageText(blue ? 829 : 830, arena.Name, blue ? arena.BlueScore : arena.RedScore, blue ? arena.RedScore : arena.BlueScore).c_str());
    }
}

void CTvTEvent::ToPlayers(const TvTArena& arena, int number, uint8_t type, int team) const
{
    for (const TvTPlayerSlot& slot : arena.Players)
        if (slot.Index >= 0 && (team == -1 || slot.Team == team))
            NoticeSendToUser(slot.Index, type, 0, 0, 0, 0, 0, "%s", FormatLanguageText(number, arena.Name).c_str());
}

void CTvTEvent::FinishMatch(TvTArena& arena)
{
    arena.RegistrationOpen = 0;
    arena.MinutesLeft = -1;
    int winner = -1;
    if (arena.BlueScore > arena.RedScore)
    {
        ToPlayers(arena, 813, 0);
        winner = TVT_TEAM_BLUE;
    }
    else if (arena.RedScore > arena.BlueScore)
    {
        ToPlayers(arena, 814, 0);
        winner = TVT_TEAM_RED;
    }
    for (const TvTPlayerSlot& slot : arena.Players)
    {
        if (slot.Index < 0)
            continue;
        gObjViewportListProtocolCreate(&gObj[slot.Index]);
        if (winner < 0 || slot.Team != winner)
            continue;
        if (UseEventItemBag == 1)
            GiveBagReward(slot.Index);
        GDCashShopPointAdd(slot.Index, static_cast<uint32_t>(arena.Coins[0]), static_cast<uint32_t>(arena.Coins[1]),
                           static_cast<uint32_t>(arena.Coins[2]));
    }
    arena.Frame.Arm(arena.CloseTime * 60);
}

void CTvTEvent::GiveBagReward(int userIndex)
{
    const int cls = gObj[userIndex].Class;
    int bag = 93;
    if (TypeRewardPlayer == 0)
    {
        if (cls < 0 || cls > 7)
            return;
        bag = 94 + cls;
    }
    CreateBagItemForUser(bag, userIndex);
}

void CTvTEvent::ResetArena(TvTArena& arena)
{
    DeleteEventObject(NpcIndex);
    arena.RegistrationOpen = 0;
    arena.MinutesLeft = -1;
    for (TvTPlayerSlot& slot : arena.Players)
    {
        if (slot.Index < 0)
            continue;
        if (InPlay(slot.Index))
        {
            gObjMoveGate(slot.Index, kLeaveGate);
            gObjViewportListProtocolCreate(&gObj[slot.Index]);
        }
        slot = TvTPlayerSlot{};
        arena.PlayerCount -= 1;
    }
    arena.BlueScore = arena.RedScore = 0;
    arena.Frame.SyncStartTime();
}

void CTvTEvent::SetArenaState(TvTArena& arena, int state)
{
    arena.Frame.State = state;
    switch (state)
    {
    case TVT_STATE_CLOSED:
        ResetArena(arena);
        break;
    case TVT_STATE_STANDING:
    case TVT_STATE_PLAYING:
        arena.RegistrationOpen = 0;
        arena.MinutesLeft = -1;
        arena.Frame.Arm((state == TVT_STATE_STANDING ? arena.StandTime : arena.EventTime) * 60);
        break;
    case TVT_STATE_CLOSING:
        FinishMatch(arena);
        break;
    default:
        break;
    }
}

void CTvTEvent::SendBlockZone(const TvTArena& arena, uint8_t remove) const
{
    const uint8_t frame[31] = {0xC1, 0x1F, 0x46, 0x00, 4,   remove, 4,   101, 150, 102, 163, 101, 150, 120, 150, 120,
                               150,  120,  162,  102,  163, 120,    163, 0,   0,   0,   0,   0,   0,   0,   0};
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected >= PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].MapNumber == arena.EventMap)
            ClientPacketSend(i, frame, sizeof frame);
}

int CTvTEvent::IsPlayingTvTUser(int index)
{
    if (!gObjIndexInRange(index))
        return 0;
    for (TvTArena& arena : Arenas)
        if (arena.Frame.State == TVT_STATE_PLAYING && arena.EventMap == gObj[index].MapNumber &&
            arena.Find(index) != nullptr)
            return 1;
    return 0;
}

bool CTvTEvent::IsActiveTvTUser(int index)
{
    if (!gObjIndexInRange(index))
        return false;
    for (TvTArena& arena : Arenas)
        if (arena.Frame.State != TVT_STATE_OFF && arena.EventMap == gObj[index].MapNumber &&
            arena.Find(index) != nullptr)
            return true;
    return false;
}

bool CTvTEvent::CheckTeamAttack(int a, int b)
{
    for (TvTArena& arena : Arenas)
    {
        if (arena.Frame.State != TVT_STATE_PLAYING)
            continue;
        const TvTPlayerSlot* first = arena.Find(a);
        const TvTPlayerSlot* second = arena.Find(b);
        if (first != nullptr && second != nullptr)
            return first->Team == second->Team;
    }
    return false;
}

int CTvTEvent::GetRespawnGate(int index)
{
    for (TvTArena& arena : Arenas)
    {
        if (arena.Frame.State != TVT_STATE_PLAYING)
            continue;
        if (const TvTPlayerSlot* slot = arena.Find(index))
            return slot->Team == TVT_TEAM_BLUE ? arena.BlueGate : arena.RedGate;
    }
    return -1;
}

std::optional<DueBackClaim> TvTOnRespawnPlace(OBJECT_DATA& obj, int /*deathMap*/)
{
    const int index = obj.m_Index;
    if (!g_TvTEvent.IsPlayingTvTUser(index))
        return std::nullopt;
    gObjRespawnThroughGate(obj, g_TvTEvent.GetRespawnGate(index));
    return DueBackClaim::Taken;
}

void TvTOnPenaltyDue(OBJECT_DATA& v, OBJECT_DATA& k)
{
    if (g_TvTEvent.IsPlayingTvTUser(v.m_Index) != 0)
        g_TvTEvent.ProcessUserDie(&v, &k);
}

std::optional<EventSaysYes> TvTTakesKill(const OBJECT_DATA& killer, const OBJECT_DATA& victim)
{
    return YesWhen(g_TvTEvent.IsPlayingTvTUser(killer.m_Index) != 0 &&
                   g_TvTEvent.IsPlayingTvTUser(victim.m_Index) != 0);
}

std::optional<EventSaysYes> TvTFightsInMatch(const OBJECT_DATA& player, int)
{
    return YesWhen(g_TvTEvent.IsPlayingTvTUser(player.m_Index));
}
