#include "world/events/instanced/illusion_temple.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/minimap.h"
#include "world/data/object_data.h"
#include "world/data/object_grid.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <cstring>

CIllusionTempleEvent_Renewal g_IllusionTempleEvent;

namespace
{
constexpr const char* kFolder = "\\Events\\IllusionTemple_Renewal\\";
constexpr int kAlliedBaseGate = 148;
constexpr int kIllusionBaseGate = 154;
constexpr int kExitGate = 503;
constexpr int kAlliedShape = 404;
constexpr int kIllusionShape = 405;
constexpr int kMarketMap = 79;

#pragma pack(push, 1)
struct TempleStateMsg // C1 06 BF 60
{
    uint8_t head[4];
    uint8_t temple;
    uint8_t state;
};
static_assert(sizeof(TempleStateMsg) == 6);

struct TeamScoreMsg // C1 0A BF 62
{
    uint8_t head[4];
    uint16_t seconds;
    uint8_t allied;
    uint8_t illusion;
    uint8_t team;
    uint8_t reserved;
};
static_assert(sizeof(TeamScoreMsg) == 10);
#pragma pack(pop)

bool Playing(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected > 2;
}

int OwnGroup()
{
    return g_MapServerManager.OwnRecord() != nullptr ? g_MapServerManager.GetMapSvrGroup() : -1;
}

// Message 496 or 497 of the language table with the minutes, to every world server of the group.
void RelayMinutes(int number, int minutes)
{
    const std::string text = FillTextFields(gLanguage.GetText(number), {std::to_string(minutes)});
    GDReqMapSvrMsgMultiCast(OwnGroup(), text.c_str());
}

void SendCountdown(int index, uint8_t kind)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x92, kind};
    ClientPacketSend(index, frame, sizeof(frame));
}

int MinuteOfDay(const ITR_START_TIME& t)
{
    return t.Hour * 60 + t.Minute;
}

int NowMinuteOfDay()
{
    const std::tm now = platform::LocalNow();
    return now.tm_hour * 60 + now.tm_min;
}

uint32_t NextMinuteTick()
{
    return GetTickCount() + static_cast<uint32_t>(60 - platform::LocalNow().tm_sec) * 1000;
}
}

// ---- the event and its files ---------------------------------------------------------------------------------

CIllusionTempleEvent_Renewal::CIllusionTempleEvent_Renewal()
{
    for (CIllusionTempleProcess_Renewal& temple : temples_)
        temple.ResetStoneRecords();
}

void CIllusionTempleEvent_Renewal::LoadEventFiles()
{
    const std::string folder = gConfigread.BuildDataPath(kFolder);
    LoadNpcFile(folder + "IllusionTemple_Renewal_NPC.xml");
    LoadInfoFile(folder + "IllusionTemple_Renewal.xml");
}

void CIllusionTempleEvent_Renewal::LoadNpcFile(const std::string& path)
{
    if (!EventSwitchOn(EVENT_SWITCH_ILLUSION_TEMPLE))
        return;
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[ ITR ] IllusionTempleRenewalNpc.xml File Load Fail %s (%s)"))
        return;
    // A reload starts from an empty table: rows of an earlier, longer file must not stay behind.
    NpcTable.fill(ITR_NPC_POS{});
    NpcCount = 0;
    for (const pugi::xml_node& row : event_xml::Rows(doc.child("IllusionTempleRenewal"), "NPC"))
    {
        if (NpcCount >= ITR_NPC_ROWS)
        {
            gLog.LogAdd("[ ITR ] NPC row %d left out: the table holds %d rows", NpcCount + 1, ITR_NPC_ROWS);
            ++NpcCount;
            continue;
        }
        ITR_NPC_POS& npc = NpcTable[NpcCount++];
        npc.NpcClass = static_cast<uint16_t>(event_xml::Int(row, "Index"));
        npc.MapNumber = static_cast<uint8_t>(event_xml::Int(row, "MapNumber"));
        npc.Distance = static_cast<uint8_t>(event_xml::Int(row, "Distance"));
        npc.X = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
        npc.Y = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
        npc.Dir = static_cast<uint8_t>(event_xml::Int(row, "Dir"));
    }
    NpcCount = std::min(NpcCount, ITR_NPC_ROWS);
    FillStoneLists();
}

void CIllusionTempleEvent_Renewal::FillStoneLists()
{
    for (CIllusionTempleProcess_Renewal& temple : temples_)
    {
        temple.StoneNpcs.fill(ITR_NPC_POS{});
        temple.StoneNpcCount = 0;
    }
    for (int i = 0; i < NpcCount; ++i)
    {
        ITR_NPC_POS npc = NpcTable[i];
        CIllusionTempleProcess_Renewal* temple = TempleOfMap(npc.MapNumber);
        if (temple == nullptr || npc.NpcClass < 658 || npc.NpcClass > 668)
            continue;
        if (temple->StoneNpcCount >= ITR_STONE_LIST)
        {
            gLog.LogAdd("[ ITR ] NPC row %d (class %d) left out: map %d already has %d stones", i + 1, npc.NpcClass,
                        npc.MapNumber, ITR_STONE_LIST);
            continue;
        }
        // The file carries no tag: a stone's tag is its place in its temple's list.
        npc.Tag = static_cast<uint8_t>(temple->StoneNpcCount);
        temple->StoneNpcs[temple->StoneNpcCount++] = npc;
    }
}

void CIllusionTempleEvent_Renewal::LoadInfoFile(const std::string& path)
{
    StartTimes.clear();
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Illusion Temple] Info file Load Fail [%s] [%s]"))
        return;
    const pugi::xml_node root = doc.child("IllusionTempleRenewal");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_ILLUSION_TEMPLE);
    TypeReward = event_xml::Int(root, "TypeReward");
    const pugi::xml_node time = root.child("Time");
    StartIn = event_xml::Int(time, "StartIn");
    WaitingArea = event_xml::Int(time, "WaitingArea");
    Duration = event_xml::Int(time, "Duration");
    TownSpawn = event_xml::Int(time, "TownSpawn");
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EventSchedule"), "Start"))
        StartTimes.push_back({static_cast<uint8_t>(event_xml::Int(row, "Hour")),
                              static_cast<uint8_t>(event_xml::Int(row, "Minute"))});
}

int CIllusionTempleEvent_Renewal::IllusionTemple_EventInit()
{
    gLog.LogAdd("[ ITR ] IllusionTemple_EventInit");
    for (int k = 0; k < ITR_TEMPLE_COUNT; ++k)
        temples_[k].ITR_ProcessInit(k);
    return 1;
}

void CIllusionTempleEvent_Renewal::Run()
{
    if (Enable == 0)
        return;
    const uint32_t now = GetTickCount();
    CIllusionTempleProcess_Renewal& first = temples_[0];
    const bool resync = first.State == ITR_STATE_NONE && first.m_nRemainTimeMin == 10 && first.ResyncDone == 0;
    if (resync)
        first.ResyncDone = 1;
    for (CIllusionTempleProcess_Renewal& temple : temples_)
    {
        if (resync)
            temple.SyncOpenTime();
        temple.Proc(now);
    }
}

CIllusionTempleProcess_Renewal* CIllusionTempleEvent_Renewal::TempleOfMap(int map)
{
    return map >= ITR_FIRST_MAP && map < ITR_FIRST_MAP + ITR_TEMPLE_COUNT ? &temples_[map - ITR_FIRST_MAP] : nullptr;
}

const CIllusionTempleProcess_Renewal* CIllusionTempleEvent_Renewal::TempleOfMap(int map) const
{
    return map >= ITR_FIRST_MAP && map < ITR_FIRST_MAP + ITR_TEMPLE_COUNT ? &temples_[map - ITR_FIRST_MAP] : nullptr;
}

int CIllusionTempleEvent_Renewal::GetTempleState(int temple) const
{
    return temple >= 0 && temple < ITR_TEMPLE_COUNT ? temples_[temple].State : static_cast<int>(ITR_STATE_NONE);
}

// ---- one temple: schedule and states ------------------------------------------------------------------------

CIllusionTempleProcess_Renewal::CIllusionTempleProcess_Renewal()
{
    ResetStoneRecords();
}

bool CIllusionTempleProcess_Renewal::MinutesToStart(int& minutes, bool& abovePeriod) const
{
    const std::vector<ITR_START_TIME>& list = g_IllusionTempleEvent.StartTimes;
    if (list.empty())
        return false;
    const int now = NowMinuteOfDay();
    size_t chosen = 0;
    bool found = false;
    size_t previous = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const int entry = MinuteOfDay(list[i]);
        const int before = MinuteOfDay(list[previous]);
        if (entry == before)
        {
            if (now < entry)
            {
                chosen = i;
                found = true;
                break;
            }
        }
        else if (before <= now && now < entry)
        {
            chosen = i;
            found = true;
            break;
        }
        previous = i;
    }
    if (!found)
        chosen = 0;
    const int startIn = g_IllusionTempleEvent.StartIn;
    abovePeriod = false;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const int entry = MinuteOfDay(list[chosen]);
        minutes = entry - now;
        if (entry < now)
            minutes += 1440;
        if (minutes > startIn)
        {
            abovePeriod = true;
            return true;
        }
        chosen = (chosen + 1) % list.size();
    }
    return true;
}

void CIllusionTempleProcess_Renewal::SyncOpenTime()
{
    int minutes = 0;
    bool above = false;
    if (!MinutesToStart(minutes, above))
    {
        gLog.MsgBox("Error : Illusion Temple Renewal StartTime size is 0");
        return;
    }
    m_nRemainTimeMin = minutes;
    NextMinuteTick = ::NextMinuteTick();
    gLog.LogAdd("[ ITR ] (%d) Sync Open Time. [%d]min remain", TempleNumber + 1, minutes);
}

uint8_t CIllusionTempleProcess_Renewal::GetMinutesToNextStart()
{
    if (State == ITR_STATE_NONE)
        return static_cast<uint8_t>(EntryOpen == 1 ? 0 : m_nRemainTimeMin - g_IllusionTempleEvent.StartIn);
    int minutes = 0;
    bool above = false;
    if (!MinutesToStart(minutes, above))
    {
        gLog.MsgBox("Error : Illusion Temple StartTime size is 0");
        return 0;
    }
    NextMinuteTick = ::NextMinuteTick();
    return static_cast<uint8_t>(above ? minutes - g_IllusionTempleEvent.StartIn : minutes);
}

void CIllusionTempleProcess_Renewal::ITR_ProcessInit(int templeNumber)
{
    if (TempleNumber == 255)
        TempleNumber = static_cast<uint8_t>(templeNumber);
    gLog.LogAdd("ITR_ProcessInit - Temple Number:[%d]", TempleNumber);
    for (int slot = 0; slot < ITR_USER_SLOTS; ++slot)
        InitUserSlot(slot);
    AlliedMembers = IllusionMembers = 0;
    LastActTick = GetTickCount();
    m_nRemainTimeMSec = -1;
    WinTeam = LoseTeam = ITR_TEAM_NONE;
    EntryOpen = 0;
    UsersMovedOut = ClosingCountdownSent = PlayCountdownSent = 0;
    SyncOpenTime();
    ResyncDone = 0;
    ResultSent = 0;
    Draw = 0;
    Round = 1;
    AlliedScore = IllusionScore = 0;
    for (ITR_PARTY_SLOT& party : Parties)
    {
        if (gParty.IsParty(party.Party))
            ClearPartyAuthITR(party.Party);
        party.Party = -1;
    }
}

void CIllusionTempleProcess_Renewal::ClearPartyAuthITR(int party)
{
    if (PARTY_DATA* p = gParty.Get(party))
        std::fill(std::begin(p->AuthITR), std::end(p->AuthITR), 0);
    gLog.LogAdd("[ ITR ][ClearPartyAuthITR]PartyID:%d", party);
}

void CIllusionTempleProcess_Renewal::SendState(uint8_t state, int user)
{
    const TempleStateMsg frame{{0xC1, sizeof(TempleStateMsg), 0xBF, 0x60}, TempleNumber, state};
    if (user != -1)
    {
        ClientPacketSend(user, &frame, sizeof(frame));
        return;
    }
    for (const ITR_USER_SLOT& slot : Users)
        if (Playing(slot.User))
            ClientPacketSend(slot.User, &frame, sizeof(frame));
}

void CIllusionTempleProcess_Renewal::SendTeamScore(uint8_t team)
{
    if (m_nRemainTimeMSec < 0)
        m_nRemainTimeMSec = 0;
    uint8_t held[2] = {0, 0};
    for (const ITR_STONE& stone : OccupiedStones)
        if (stone.State <= ITR_TEAM_ILLUSION)
            ++held[stone.State];
    const TeamScoreMsg frame{{0xC1, sizeof(TeamScoreMsg), 0xBF, 0x62},
                             static_cast<uint16_t>(m_nRemainTimeMSec / 1000), held[0], held[1], team, 0};
    for (const ITR_USER_SLOT& slot : Users)
        if (slot.Team == team && Playing(slot.User))
            ClientPacketSend(slot.User, &frame, sizeof(frame));
}

void CIllusionTempleProcess_Renewal::SendToTemple(const void* frame, int size)
{
    for (const ITR_USER_SLOT& slot : Users)
        if (IsTempleUser(slot.User))
            ClientPacketSend(slot.User, frame, size);
}

bool CIllusionTempleProcess_Renewal::IsTempleUser(int user) const
{
    return Playing(user) && gObj[user].MapNumber == Map();
}

bool CIllusionTempleProcess_Renewal::Act(uint32_t now, bool onlyWhilePositive)
{
    if (now - LastActTick < 1000)
        return false;
    if (!onlyWhilePositive || m_nRemainTimeMSec > 0)
        m_nRemainTimeMSec -= static_cast<int32_t>(now - LastActTick);
    LastActTick = now;
    return true;
}

void CIllusionTempleProcess_Renewal::Proc(uint32_t now)
{
    switch (State)
    {
    case ITR_STATE_NONE:
        ProcState_None(now);
        break;
    case ITR_STATE_READY:
        ProcState_Ready(now);
        break;
    case ITR_STATE_PLAYING:
        ProcState_Playing(now);
        break;
    case ITR_STATE_END:
        ProcState_End(now);
        break;
    case ITR_STATE_ROUNDBREAK:
        ProcState_RoundBreak(now);
        break;
    default:
        break;
    }
}

void CIllusionTempleProcess_Renewal::ProcState_None(uint32_t now)
{
    // Without start times there is no start to count down to: the temple waits instead of starting at once.
    if (g_IllusionTempleEvent.StartTimes.empty())
        return;
    const int startIn = g_IllusionTempleEvent.StartIn;
    if (static_cast<int32_t>(now - NextMinuteTick) > 0)
    {
        --m_nRemainTimeMin;
        NextMinuteTick = now + 60000;
        if (TempleNumber == 0)
        {
            if (m_nRemainTimeMin > 0 && m_nRemainTimeMin <= startIn)
                RelayMinutes(496, m_nRemainTimeMin);
            if (m_nRemainTimeMin == startIn)
                g_EventMapPointIntegration.VD_SendEventMapInfo(EVENT_MAP_ILLUSION_TEMPLE, 1);
        }
    }
    if (Act(now, true))
    {
        if (m_nRemainTimeMin <= startIn + 1 && m_nRemainTimeMSec == -1)
            m_nRemainTimeMSec = (startIn + 1) * 60000;
        if (m_nRemainTimeMin <= startIn && m_nRemainTimeMSec > 5000 && EntryOpen == 0)
            EntryOpen = 1;
        if (TempleNumber == 0 && m_nRemainTimeMSec > 0 && m_nRemainTimeMSec <= 30000 && ClosingCountdownSent == 0)
        {
            ClosingCountdownSent = 1;
            gObjForEachInPlayOnMap(kMarketMap, ObjectFirstUserIndex(), ObjectTableCount(), [](int i) {
                if (gObj[i].Type == OBJ_USER)
                    SendCountdown(i, 0x1C);
            });
            g_EventMapPointIntegration.VD_SendEventMapInfo(EVENT_MAP_ILLUSION_TEMPLE, 2);
        }
        if (m_nRemainTimeMSec <= 5000 && EntryOpen == 1)
        {
            EntryOpen = 0;
            if (TempleNumber == 0)
                RelayMinutes(497, m_nRemainTimeMin);
        }
    }
    if (m_nRemainTimeMin > 0 || m_nRemainTimeMSec > 0)
        return;
    EntryOpen = 0;
    CountUsers();
    int allied = 0;
    int illusion = 0;
    const bool canStart = CanStartITRBattle(allied, illusion);
    if (UserCount > 1 && canStart)
    {
        gLog.LogAdd("[IllusionTempleRenewal] (%d) IllusionTempleRenewal Quest Start (UserCount:%d)", TempleNumber + 1,
                    UserCount);
        for (int i = 0; i < ITR_USER_SLOTS; ++i)
        {
            ITR_USER_SLOT& slot = Users[i];
            if (!gObjIndexInRange(slot.User) || gObj[slot.User].IllusionTempleSlot != i)
                continue;
            OBJECT_DATA& o = gObj[slot.User];
            if (g_EventMapPointIntegration.Enable != 0)
            {
                ++o.EnterCount.IllusionTemple;
                g_EventMapPointIntegration.Set_EventMapEnterCount(&o);
                g_EventMapPointIntegration.Send_EventMapEnterCount(slot.User, 1);
                gLog.LogAdd("[Illusiontemple_renewal][EnterCountLimit] ACC:%s, Name:%s, Class:%d, Zone:%d, Count:%d, "
                            "Team:%d",
                            o.AccountID, o.Name, o.Class, TempleNumber + 1, o.EnterCount.IllusionTemple, slot.Team);
            }
            if (slot.Team > ITR_TEAM_ILLUSION)
                continue;
            const bool alliedTeam = slot.Team == ITR_TEAM_ALLIED;
            gSendNPCInfo.SendTypeOneCompact(slot.User, Map());
            gObjMoveGate(slot.User, (alliedTeam ? kAlliedBaseGate : kIllusionBaseGate) + TempleNumber);
            gLog.LogAdd("[ ITR ] Name:%s, Map:%d ", o.Name, TempleNumber);
            o.SkinClass = alliedTeam ? kAlliedShape : kIllusionShape;
            gObjViewportListProtocolCreate(&o);
            ++(alliedTeam ? AlliedMembers : IllusionMembers);
        }
        SetState(ITR_STATE_READY);
        return;
    }
    if (allied == 0 || illusion == 0)
        gLog.LogAdd("[ ITR ] START FAIL ALLIED:ILLUSION == [%d VS %d],WINTEAM : [%d]", allied, illusion,
                    allied == 0 ? 1 : 0);
    for (int i = 0; i < ITR_USER_SLOTS; ++i)
    {
        const int user = Users[i].User;
        if (!IsTempleUser(user))
            continue;
        gObjMoveGate(user, kExitGate);
        gObj[user].EventMapPoints = 0;
        InitUserSlot(i);
    }
    gLog.LogAdd("[ ITR ] (%d) Failed to Start ITR (UserCount: %d) (m_nRemainTimeMin:%d)(m_nRemainTimeMSec:%d)",
                TempleNumber, UserCount, m_nRemainTimeMin, m_nRemainTimeMSec);
    gLog.LogAdd("MAP:[%d] ITR StartFail AllUser:[%d],AlliedCnt:[%d],IllusionCnt:[%d]", TempleNumber, UserCount,
                AlliedMembers, IllusionMembers);
    SetState(ITR_STATE_END);
    StartFailed = 1;
}

void CIllusionTempleProcess_Renewal::ProcState_Ready(uint32_t now)
{
    if (Act(now, false) && m_nRemainTimeMSec > 0 && m_nRemainTimeMSec <= 30000 && PlayCountdownSent == 0)
    {
        PlayCountdownSent = 1;
        for (const ITR_USER_SLOT& slot : Users)
            if (IsTempleUser(slot.User))
                SendCountdown(slot.User, 0x1D);
    }
    if (UserCount == 0)
    {
        SetState(ITR_STATE_END);
        gLog.LogAdd("[ITR State Ready] MAP :%d - UserCnt:%d", TempleNumber, UserCount);
        return;
    }
    if (m_nRemainTimeMSec > 0)
        return;
    SetState(ITR_STATE_PLAYING);
    SendTeamScore(ITR_TEAM_ALLIED);
    SendTeamScore(ITR_TEAM_ILLUSION);
}

void CIllusionTempleProcess_Renewal::ProcState_Playing(uint32_t now)
{
    BreakEntered = 0;
    if (Act(now, false) && m_nRemainTimeMSec > 0)
    {
        SendTeamScore(ITR_TEAM_ALLIED);
        SendTeamScore(ITR_TEAM_ILLUSION);
    }
    if (UserCount == 0)
    {
        SetState(ITR_STATE_END);
        return;
    }
    if (m_nRemainTimeMSec <= 0 || AlliedMembers == 0 || IllusionMembers == 0)
    {
        SendTeamScore(ITR_TEAM_ALLIED);
        SendTeamScore(ITR_TEAM_ILLUSION);
        SetState(ITR_STATE_END);
    }
}

void CIllusionTempleProcess_Renewal::ProcState_RoundBreak(uint32_t now)
{
    if (Act(now, false))
    {
        ++BreakSeconds;
        if (BreakSeconds >= 5)
        {
            ++Round;
            gLog.LogAdd("Temple Number: %d - MapRound: %d ", TempleNumber, Round);
            SetState(ITR_STATE_PLAYING);
            BreakSeconds = 0;
            BreakEntered = 0;
        }
        SendTeamScore(ITR_TEAM_ALLIED);
        SendTeamScore(ITR_TEAM_ILLUSION);
    }
    if (UserCount == 0)
    {
        gLog.LogAdd("MAP :%d Temple Round Break", TempleNumber);
        SetState(ITR_STATE_END);
    }
}

void CIllusionTempleProcess_Renewal::ProcState_End(uint32_t now)
{
    const int32_t period = g_IllusionTempleEvent.TownSpawn * 60000;
    if (Act(now, false) && period - 3000 >= m_nRemainTimeMSec && m_nRemainTimeMSec > 0 && UsersMovedOut == 0)
    {
        UsersMovedOut = 1;
        for (const ITR_USER_SLOT& slot : Users)
        {
            if (!IsTempleUser(slot.User) || slot.Team > ITR_TEAM_ILLUSION)
                continue;
            gObjMoveGate(slot.User,
                         (slot.Team == ITR_TEAM_ALLIED ? kAlliedBaseGate : kIllusionBaseGate) + TempleNumber);
            gObjRelocate(slot.User, gObj[slot.User].X, gObj[slot.User].Y);
        }
        for (int i = 0; i < ITR_USER_SLOTS; ++i)
            DeleteRelicsAt(i, nullptr);
        if (StartFailed != 1)
            CalcWarResult();
    }
    if (period - 6000 >= m_nRemainTimeMSec && m_nRemainTimeMSec > 0 && UsersMovedOut == 1 && ResultSent == 0)
    {
        if (StartFailed != 1)
            SendWarResult();
        ResultSent = 1;
    }
    if (m_nRemainTimeMSec < 1)
    {
        SetState(ITR_STATE_NONE);
        gLog.LogAdd("[ITR State End] Temple Number: %d - Temple Round: %d", TempleNumber, Round);
    }
}

void CIllusionTempleProcess_Renewal::SetState(uint8_t state)
{
    State = state;
    switch (state)
    {
    case ITR_STATE_NONE:
        SetState_None();
        break;
    case ITR_STATE_READY:
        SetState_Ready();
        break;
    case ITR_STATE_PLAYING:
        SetState_Playing();
        break;
    case ITR_STATE_END:
        SetState_End();
        break;
    case ITR_STATE_ROUNDBREAK:
        SetState_RoundBreak();
        break;
    default:
        break;
    }
}

void CIllusionTempleProcess_Renewal::SetState_None()
{
    SendState(ITR_STATE_NONE, -1);
    for (const ITR_USER_SLOT& slot : Users)
    {
        if (!IsTempleUser(slot.User))
            continue;
        OBJECT_DATA& o = gObj[slot.User];
        o.IllusionTempleSlot = -1;
        o.ITR_RelicsTick = 0;
        o.m_bITR_GettingRelics = o.m_bITR_RegisteringRelics = 0;
        o.ITR_StoneClass = 0;
        o.ITR_StoneState = 99;
        gObjMoveGate(slot.User, kExitGate);
        o.EventMapPoints = 0;
        o.SkinClass = -1;
        gObjViewportListProtocolCreate(&o);
    }
    ITR_ProcessInit(TempleNumber);
    gLog.LogAdd("[ ITR None] Temple Number :%d", TempleNumber);
}

void CIllusionTempleProcess_Renewal::SetState_Ready()
{
    StartFailed = 0;
    m_nRemainTimeMSec = g_IllusionTempleEvent.WaitingArea * 60000;
    SendState(ITR_STATE_READY, -1);
    gLog.LogAdd("[ ITR Ready] Temple Number :%d", TempleNumber);
}

void CIllusionTempleProcess_Renewal::SetState_Playing()
{
    if (Round == 1)
    {
        m_nRemainTimeMSec = g_IllusionTempleEvent.Duration * 60000;
        for (const ITR_USER_SLOT& slot : Users)
            if (IsTempleUser(slot.User))
                gLog.LogAdd("[ ITR ] MAP:[%d], ACC:[%s], NAME:[%s], TEAM:[%d], CLASS:[%d]", Map(),
                            gObj[slot.User].AccountID, gObj[slot.User].Name, slot.Team, gObj[slot.User].Class);
    }
    if (StonesCreated == 0)
        CreateStones();
    if (CursedStoneShown == 0)
    {
        if (ShowStone(CursedStone) != nullptr)
            CursedStone.State = 0;
        CursedStoneShown = 1;
        gLog.LogAdd("[ ITR ][FirstRegen_CursedStone]");
    }
    if (OccupiedStonesShown == 0)
    {
        FirstRegen_OccupiedStone();
        gLog.LogAdd("[ ITR ][FirstRegen_OccupiedStone]");
    }
    SendState(ITR_STATE_PLAYING, -1);
    gLog.LogAdd("[ ITR ] Temple Number :%d", TempleNumber);
}

void CIllusionTempleProcess_Renewal::SetState_End()
{
    m_nRemainTimeMSec = g_IllusionTempleEvent.TownSpawn * 60000;
    SendState(ITR_STATE_END, -1);
    for (const ITR_USER_SLOT& slot : Users)
        if (IsTempleUser(slot.User))
            EndUserSkills(slot.User);
    AlliedScore = IllusionScore = 0;
    for (const ITR_STONE& stone : OccupiedStones)
    {
        if (stone.State == ITR_TEAM_ALLIED)
            ++AlliedScore;
        else if (stone.State == ITR_TEAM_ILLUSION)
            ++IllusionScore;
    }
    gLog.LogAdd("[ ITR ][WarResult] Allied Team : %d , IllusionTeam :%d", AlliedScore, IllusionScore);
    RemoveAllStones();
    StonesCreated = CursedStoneShown = OccupiedStonesShown = 0;
    gLog.LogAdd("[ ITR ] Temple Map Number:%d ", Map());
}

void CIllusionTempleProcess_Renewal::SetState_RoundBreak()
{
    if (BreakEntered == 0)
    {
        RoundBreak_Move2WaittingRoom();
        DeleteAllRelicsItems();
        RegenCursedStoneStatus(Round);
        RegenOccupiedStoneStatus();
        BreakEntered = 1;
    }
    SendState(ITR_STATE_ROUNDBREAK, -1);
    gLog.LogAdd("[ ITR RoundBreak] Temple Number :%d - Round: %d", TempleNumber, Round);
}

void CIllusionTempleProcess_Renewal::RoundBreak_Move2WaittingRoom()
{
    for (const ITR_USER_SLOT& slot : Users)
    {
        if (!IsTempleUser(slot.User) || slot.Team > ITR_TEAM_ILLUSION)
            continue;
        gObjMoveGate(slot.User, (slot.Team == ITR_TEAM_ALLIED ? kAlliedBaseGate : kIllusionBaseGate) + TempleNumber);
        gLog.LogAdd("[ ITR ][ RoundBreak_Move2WaittingRoom] Round [%d] UserIndex :%d", Round, slot.User);
    }
}
