// The obelisk war's settings file, its state machine with every timing and notice, and its state reports.
#include "world/events/siege/arca_battle.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/client_engine.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/gate.h"
#include "world/objects/map.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/data/value_ranges.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

CArcaBattle g_ArcaBattle;

namespace
{
constexpr uint32_t kStateColour = 0xFF0000;
constexpr int kResultMs = 30000;
constexpr int kReturnGate = 426;
constexpr int kTownGate = 27;

void StateChange(const char* name)
{
    gLog.LogAddColor(kStateColour, "[ArcaBattle] [State Change] -> STATE: %s", name);
}

void StorageRequest(uint8_t sub)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0xF8, sub};
    arca::SendToStorage(frame, sizeof(frame));
}

void GroupRequest(uint8_t sub)
{
    const auto group = static_cast<uint16_t>(arca::ServerGroup());
    const uint8_t frame[6] = {0xC1, 0x06, 0xF8, sub, static_cast<uint8_t>(group & 0xFF),
                              static_cast<uint8_t>(group >> 8)};
    arca::SendToStorage(frame, sizeof(frame));
}

// Whole minutes or seconds left.
int Minutes(int64_t ms)
{
    return static_cast<int>(ms / 60000);
}

int Seconds(int64_t ms)
{
    return static_cast<int>(ms / 1000);
}

// The load stops at the first bad row; what was read before it stays.
struct LoadStop
{
};

void Refuse(const char* line)
{
    gLog.LogAdd("%s", line);
    throw LoadStop{};
}
} // namespace

CArcaBattle::CArcaBattle()
{
    PrintedGuilds.fill(-1);
}

// ---- the settings file

void CArcaBattle::LoadData(const std::string& path)
{
    if (path.empty())
    {
        gLog.MsgBox("[ArcaBattle] file load error - File Name Error");
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("[ArcaBattle] file load error - load_file() : %s (%s)", path.c_str(), parsed.description());
        return;
    }
    const pugi::xml_node root = doc.child("ArcaBattleEvent");
    Enable = EventSwitchOn(EVENT_SWITCH_OBELISK_WAR) ? static_cast<uint8_t>(root.attribute("Enable").as_int()) : 0;
    MinGuildMember = root.attribute("MinGuildMember").as_int();
    MasterRegTime = root.attribute("MasterRegTime").as_int();
    MemberRegTime = root.attribute("MemberRegTime").as_int();
    ProgressWait = root.attribute("ProgressWait").as_int();
    PartyWait = root.attribute("PartyWait").as_int();
    Duration = root.attribute("Duration").as_int();
    ChannelClose = root.attribute("ChannelClose").as_int();
    DiePenaltyOn = static_cast<uint8_t>(root.attribute("DiePenalty").as_int() != 0);

    arca::ReadActiveDays(root.child("ActiveDay"), ActiveDay);

    m_vtArcaBattleOpenTime.clear();
    for (const pugi::xml_node row : root.child("Schedule").children("Start"))
        m_vtArcaBattleOpenTime.push_back({row.attribute("Hour").as_int(), row.attribute("Minute").as_int(),
                                          static_cast<uint8_t>(row.attribute("Unk").as_int())});

    try
    {
        ObeliskCount = 0;
        for (auto& o : Obelisks)
            o = ArcaObeliskInfo{};
        for (const pugi::xml_node row : root.child("ObeliskInformation").children("Obelisk"))
        {
            const int index = row.attribute("Index").as_int();
            if (index < 1 || index > ARCA_OBELISKS)
                Refuse("[ArcaBattle][MonsterGroupRegen] Invalid Obelisk groupNumber");
            ArcaObeliskInfo& o = Obelisks[static_cast<size_t>(index - 1)];
            o.Group = index;
            o.Map = row.attribute("MapNumber").as_int();
            o.Attribute = row.attribute("Type").as_int();
            o.X = row.attribute("PosX").as_int();
            o.Y = row.attribute("PosY").as_int();
            o.Life = row.attribute("HP").as_int();
            o.OccupyLife = row.attribute("OccupyHP").as_int();
            o.RegenTime = row.attribute("RegenTime").as_llong();
            ++ObeliskCount;
        }
        ShuffleObeliskAttributes();

        int previous = -1;
        int slot = 0;
        for (const pugi::xml_node row : root.child("AuraPositionSettings").children("Aura"))
        {
            const int index = row.attribute("Index").as_int();
            if (index < 1 || index > ARCA_OBELISKS)
                Refuse("[ArcaBattle][MonsterGroupRegen] Invalid Aura groupNumber");
            slot = index == previous ? slot + 1 : 0;
            previous = index;
            if (slot >= ARCA_AURAS)
                continue;
            ArcaObeliskInfo& o = Obelisks[static_cast<size_t>(index - 1)];
            ArcaAura& aura = o.Auras[static_cast<size_t>(slot)];
            aura = {index, row.attribute("MapNumber").as_int(), row.attribute("PosX").as_int(),
                    row.attribute("PosY").as_int()};
            if (aura.Map != o.Map)
                gLog.LogAdd("[ArcaBattle] file load error - Not Match MapIndex");
        }

        for (auto& g : Groups)
            g = ArcaMonsterGroup{};
        for (const pugi::xml_node row : root.child("MonsterGroupInformation").children("Monster"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ARCA_MONSTER_GROUPS)
                Refuse("[ArcaBattle][MonsterGroupRegen] Invalid Monster groupNumber");
            ArcaMonsterGroup& g = Groups[static_cast<size_t>(group)];
            g.Group = group;
            g.Map = row.attribute("MapNumber").as_int();
            g.Count = std::min(row.attribute("Count").as_int(), ARCA_GROUP_MEMBERS);
            g.RegenMinutes = row.attribute("RegenTime").as_int();
        }
        for (const pugi::xml_node row : root.child("MonsterGroupSpot").children("Spot"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ARCA_MONSTER_GROUPS)
                Refuse("[ArcaBattle][MonsterGroupRegen] Invalid Monster groupNumber");
            auto& boxes = Groups[static_cast<size_t>(group)].Boxes;
            if (boxes.size() < ARCA_GROUP_BOXES)
                boxes.push_back(arca::ReadBox(row));
        }
        for (const pugi::xml_node row : root.child("MonsterGroupMember").children("Monster"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ARCA_MONSTER_GROUPS || Groups[static_cast<size_t>(group)].Boxes.empty())
            {
                gLog.LogAdd("[ArcaBattle][MonsterGroupRegen] Invalid groupNumber(%d)", group);
                throw LoadStop{};
            }
            auto& classes = Groups[static_cast<size_t>(group)].Classes;
            if (classes.size() >= ARCA_GROUP_CLASSES)
                Refuse("[ArcaBattle][MonsterGroupRegen] Out of Max MonsterKindIndex");
            classes.push_back(row.attribute("Index").as_int());
        }
        for (auto& areas : SpawnAreas)
            areas.clear();
        for (const pugi::xml_node row : root.child("PlayerSpawnSettings").children("Spawn"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ARCA_SPAWN_GROUPS)
                Refuse("[ArcaBattle][MonsterGroupRegen] Invalid Monster groupNumber");
            auto& areas = SpawnAreas[static_cast<size_t>(group)];
            if (areas.size() < ARCA_SPAWN_AREAS)
                areas.push_back({row.attribute("MapNumber").as_int(), arca::ReadBox(row)});
        }
    }
    catch (const LoadStop&)
    {
    }
}

// ---- enable, state and reports

void CArcaBattle::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_OBELISK_WAR))
        Enable = 0;
    const int state = Enable != 0 ? 1 : 0;
    SetState(state);
    ReqStateMulticast(state);
}

void CArcaBattle::SetState(int state)
{
    State = state;
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR)
        return;
    SendStateToAll(state);
    if (state == 5)
    {
        const auto group = static_cast<uint16_t>(arca::ServerGroup());
        const uint8_t frame[8] = {0xC1, 0x08, 0xF8, 0x43, static_cast<uint8_t>(MinGuildMember), 0,
                                  static_cast<uint8_t>(group & 0xFF), static_cast<uint8_t>(group >> 8)};
        arca::SendToStorage(frame, sizeof(frame));
    }
}

void CArcaBattle::ReqStateMulticast(int state)
{
    const auto group = static_cast<uint16_t>(arca::ServerGroup());
    const uint8_t frame[8] = {0xC1, 0x08, 0xF8, 0x3E, static_cast<uint8_t>(group & 0xFF),
                              static_cast<uint8_t>(group >> 8), static_cast<uint8_t>(state), 0};
    arca::SendToStorage(frame, sizeof(frame));
}

int CArcaBattle::IsActiveToday() const
{
    return arca::ActiveToday(ActiveDay);
}

bool ObeliskEventsShareToday()
{
    return g_ArcaBattle.IsActiveToday() == 1 && g_AcheronGuardianEvent.IsActiveToday() == 1;
}

// ---- the handlers

void CArcaBattle::SyncStartTime()
{
    if (IsActiveToday() != 1 || ObeliskEventsShareToday())
        return;
    if (m_vtArcaBattleOpenTime.empty())
    {
        gLog.LogAdd("[ArcaBattle] No Schedule Time Data -  (m_vtArcaBattleOpenTime.empty())");
        SetState(0);
        ReqStateMulticast(0);
        return;
    }
    const ArcaOpenTime* next = nullptr;
    const arca::StartFound found = arca::NextStart(m_vtArcaBattleOpenTime, Remaining, next);
    if (found == arca::StartFound::None)
    {
        gLog.LogAdd("[ArcaBattle] No Schedule Time Data - Arca War Terminated (bTIME_CHANGED=%d)", 0);
        SetState(0);
        ReqStateMulticast(0);
        return;
    }
    if (found == arca::StartFound::PassedToday)
        return;
    SetState(2);
    ReqStateMulticast(2);
    LastTick = GetTickCount64();
    gLog.LogAdd("[ArcaBattle] Sync Start Time. [%lld] min remain (START HOUR:%d, MIN:%d)",
                static_cast<long long>(Remaining / 60000), next->Hour, next->Minute);
}

bool CArcaBattle::SecondPassed()
{
    return arca::SecondPassed(Remaining, LastTick);
}

void CArcaBattle::Run()
{
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR)
        return;
    switch (State)
    {
    case 1: return SyncStartTime();
    case 2: return ProcState_Standby();
    case 3: return ProcState_MasterReg();
    case 4: return ProcState_MemberReg();
    case 5: return ProcState_Ready();
    case 6: return ProcState_Party();
    case 7: return ProcState_Playing();
    case 8: return ProcState_Result();
    case 9: return ProcState_ChannelClose();
    default: return;
    }
}

void CArcaBattle::ProcState_Standby()
{
    if (Remaining == -100 || !SecondPassed() || Remaining >= 1)
        return;
    StorageRequest(0x3D);
    ReqRemoveAllRewardGuildBuff();
    arca::GroupTextPlain(587);
    Remaining = static_cast<int64_t>(MasterRegTime) * 60000;
    StateChange("MASTER_REG");
    StorageRequest(0xFB);
    MinuteNoticeTick = 0;
    SetState(3);
    ReqStateMulticast(3);
}

void CArcaBattle::ProcState_MasterReg()
{
    if (!SecondPassed())
        return;
    const uint64_t now = GetTickCount64();
    if (Remaining > 0 && Remaining <= static_cast<int64_t>(MasterRegTime) * 60000 &&
        (MinuteNoticeTick == 0 || now - MinuteNoticeTick > 60000))
    {
        MinuteNoticeTick = now;
        const int left = Minutes(Remaining) + 1;
        if (Remaining > 900000)
        {
            if (left % 5 == 0)
                arca::GroupText(326, left);
        }
        else
            arca::GroupText(327, left);
        gLog.LogAddColor(kStateColour, "[ArcaBattle] [State Notify] STATE: MASTER_REG (Left Time:%d)", left);
    }
    if (Remaining > 0)
        return;
    Remaining = static_cast<int64_t>(MemberRegTime) * 60000;
    MinuteNoticeTick = 0;
    SetState(4);
    ReqStateMulticast(4);
    StateChange("MEMBER_REG");
}

void CArcaBattle::ProcState_MemberReg()
{
    if (!SecondPassed())
        return;
    const uint64_t now = GetTickCount64();
    if (Remaining > 0 && (MinuteNoticeTick == 0 || now - MinuteNoticeTick > 60000))
    {
        MinuteNoticeTick = now;
        const int left = Minutes(Remaining) + 1;
        arca::GroupText(328, left);
        gLog.LogAdd("[ArcaBattle] Registration to Arca War of guild members is open for %d minutes", left);
        if (left == MemberRegTime || Minutes(Remaining) == MemberRegTime / 2 - 1)
            GroupRequest(0x41);
    }
    if (Remaining > 0)
        return;
    Remaining = static_cast<int64_t>(ProgressWait) * 60000;
    MinuteNoticeTick = 0;
    SetState(5);
    ReqStateMulticast(5);
    StateChange("READY");
}

void CArcaBattle::ProcState_Ready()
{
    if (!SecondPassed())
        return;
    const int left = Seconds(Remaining);
    if (left > 0)
    {
        arca::GroupText(329, left);
        gLog.LogAdd("[ArcaBattle] %d remaining seconds to warp to the Arca War Please wait in a safe area.", left);
    }
    if (Remaining > 0)
        return;
    Remaining = static_cast<int64_t>(PartyWait) * 60000;
    MinuteNoticeTick = 0;
    SetState(6);
    ReqStateMulticast(6);
    StateChange("PARTY");
}

void CArcaBattle::ProcState_Party()
{
    if (!SecondPassed())
        return;
    const uint64_t now = GetTickCount64();
    if (Remaining > 0 && Remaining <= static_cast<int64_t>(PartyWait) * 60000 &&
        (MinuteNoticeTick == 0 || now - MinuteNoticeTick > 60000))
    {
        MinuteNoticeTick = now;
        arca::GroupTextPlain(330);
        gLog.LogAdd("[ArcaBattle] Arca War is now accessible through the NPC named Lord Lesnar.");
        GCArcaBattleSendNotiMsg(11, Minutes(Remaining) + 1, nullptr);
    }
    if (Remaining > 0 && Remaining <= 30000)
        GCArcaBattleSendNotiMsg(12, Seconds(Remaining) + 1, nullptr);
    if (now - UserInfoTick >= 10000)
    {
        UserInfoTick = now;
        arca::ForEachPlayingUser([this](OBJECT_DATA& o) { GCArcaBattleUserInfo(o.m_Index); }, true);
    }
    if (Remaining > 0)
        return;
    Remaining = static_cast<int64_t>(Duration) * 60000;
    StartNoticeWindow = 3;
    StartNoticeTick = 0;
    MinuteNoticeTick = 0;
    SetState(7);
    ReqStateMulticast(7);
    CreateObelisks();
    RegisteredMemberCount = 0;
    const uint8_t ask[3] = {0xC1, 0x03, 0xE5};
    arca::SendToStorage(ask, sizeof(ask));
    UserInfoTick = now;
    StateChange("PLAYING");
}

void CArcaBattle::ProcState_Playing()
{
    if (!SecondPassed())
        return;
    const uint64_t now = GetTickCount64();
    const int64_t full = static_cast<int64_t>(Duration) * 60000;
    if (Remaining >= static_cast<int64_t>(Duration - StartNoticeWindow) * 60000 &&
        (StartNoticeTick == 0 || now - StartNoticeTick > 69999))
    {
        StartNoticeTick = now;
        GCArcaBattleSendNotiMsg(0, 0, nullptr);
    }
    if (Remaining > 0 && Remaining <= full && (MinuteNoticeTick == 0 || now - MinuteNoticeTick > 59999))
    {
        MinuteNoticeTick = now;
        GCArcaBattleSendNotiMsg(6, Minutes(Remaining) + 1, nullptr);
        gLog.LogAdd("[ArcaBattle] Event will end in %d minutes", Minutes(Remaining) + 1);
    }
    if (Remaining > 0 && Remaining <= 60000)
    {
        GCArcaBattleSendNotiMsg(7, Seconds(Remaining) + 1, nullptr);
        gLog.LogAdd("[ArcaBattle] Event will end in %d seconds", Seconds(Remaining) + 1);
    }
    ChkAuraUserHover();
    RegenMonsterGroups();
    SendObeliskLife();
    SendObeliskState();
    RegenObelisk();
    if (now - UserInfoTick >= 10000)
    {
        UserInfoTick = now;
        arca::ForEachPlayingUser([this](OBJECT_DATA& o) { GCArcaBattleUserInfo(o.m_Index); }, true);
    }
    if (Remaining > 0)
        return;
    Remaining = kResultMs;
    SetState(8);
    ReqStateMulticast(8);
    NoticeWarFinished();
    DeleteAllGroupMonsters();
    StateChange("RESULT");
}

void CArcaBattle::ProcState_Result()
{
    if (!SecondPassed())
        return;
    if (Remaining > 0)
    {
        GCArcaBattleSendNotiMsg(8, Seconds(Remaining) + 1, nullptr);
        gLog.LogAdd("[ArcaBattle] Arca War has ended after %d seconds users will be warped to village.",
                    Seconds(Remaining) + 1);
        return;
    }
    Remaining = static_cast<int64_t>(ChannelClose) * 60000;
    MinuteNoticeTick = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t map = 92;
    uint8_t dir = 0;
    int16_t level = 0;
    if (CGate::PickGateDestination(kReturnGate, x, y, map, dir, level) == -1)
        gLog.LogAdd("Gate information error: -1 (%s %d)", "Gate.cpp", 75);
    else
        arca::ForEachPlayingUser([&](OBJECT_DATA& o) { gObjTeleport(o.m_Index, map, x, y); });
    ReqWinGuildInfoInsert();
    SendPlayResult();
    GiveRewardBuffWinningGuild();
    SetState(9);
    ReqStateMulticast(9);
    StorageRequest(0x55);
    DeleteObelisks();
    StateChange("CHANNEL_CLOSE");
}

void CArcaBattle::ProcState_ChannelClose()
{
    if (!SecondPassed())
        return;
    const uint64_t now = GetTickCount64();
    if (Remaining > 0 && (MinuteNoticeTick == 0 || now - MinuteNoticeTick > 59999))
    {
        MinuteNoticeTick = now;
        GCArcaBattleSendNotiMsg(9, Minutes(Remaining) + 1, nullptr);
        gLog.LogAdd("%d minutes remaining to close Arca War Channel", Minutes(Remaining) + 1);
    }
    if (Remaining > 0 && Remaining <= 30000)
    {
        GCArcaBattleSendNotiMsg(10, Seconds(Remaining) + 1, nullptr);
        gLog.LogAdd("%d seconds remaining to close Arca War Channel,", Seconds(Remaining) + 1);
    }
    if (CloseWindowSent == 0 && Remaining >= 1 && Remaining <= 10000)
    {
        CloseWindowSent = 1;
        const uint8_t close[4] = {0xC1, 0x04, 0xF8, 0x4D};
        arca::SendToPlayingUsers(close, sizeof(close), false);
        gLog.LogAdd("[ArcaBattle] Send Close Window Sec[%d]", Seconds(Remaining));
    }
    if (Remaining > 0)
        return;
    ResetWarData();
    arca::ForEachPlayingUser([](OBJECT_DATA& o) { gObjMoveGate(o.m_Index, kTownGate); });
    SetState(1);
    ReqStateMulticast(1);
    StateChange("CHECK_SYNC");
}

void CArcaBattle::ResetWarData()
{
    JoinedUsers.clear();
    Remaining = 0;
    LastTick = 0;
    LeftCounter = 0;
    StartNoticeTick = 0;
    MinuteNoticeTick = 0;
    ShuffleObeliskAttributes();
    for (auto& gate : MasterGates)
        gate = ArcaMasterGate{};
    PrintedGuilds.fill(-1);
    CloseWindowSent = 0;
}

std::optional<DeathEndsHere> ArcaBattleOnMonsterDies(Death& death)
{
    constexpr int kObeliskWarState = 7;
    constexpr int kObeliskOwnerAttribute = 100;
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && g_ArcaBattle.State == kObeliskWarState)
    {
        g_ArcaBattle.IsOccupyObelisk(&k, v.Class);
        if (IsInRange(v.Class, 592, 596) || IsInRange(v.Class, 611, 615))
            g_ArcaBattle.AddContributePoint(&k, &v);
        g_ArcaBattle.AddKillPoint(&k, &v);
        if (a.Attribute == kObeliskOwnerAttribute &&
            !(gObjIndexInRange(a.SummonIndex) && gObj[a.SummonIndex].Type == OBJ_USER))
        {
            gLog.LogAdd("[ArcaBattle] Error gObjLifeCheck()");
            return DeathEndsHere{};
        }
    }
    return std::nullopt;
}

std::optional<PenaltySpared> ArcaBattleSparesDeath(OBJECT_DATA& v, OBJECT_DATA& k)
{
    constexpr int kObeliskWarState = 7;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && g_ArcaBattle.State == kObeliskWarState)
    {
        g_ArcaBattle.AddContributePoint(&k, &v);
        g_ArcaBattle.AddKillPoint(&k, &v);
        return PenaltySpared{};
    }
    return std::nullopt;
}
