#include "world/events/siege/crywolf.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/siege/crywolf_altar.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/links/crywolf_requests.h"
#include "world/monsters/monster_ai.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/push_back.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"

#include <pugixml.hpp>

#include <cstdarg>
#include <cstdio>
#include <cstring>

CCrywolf g_Crywolf;
CCrywolfSync g_CrywolfSync;

namespace
{
constexpr uint32_t kNoticePeriod = 70000;
constexpr int kBalgassClass = 349;
constexpr int kDarkElfClass = 340;
constexpr int kOccupationBuff = 27;

const char* const kStateNames[CRYWOLF_STATE_COUNT] = {"NONE", "NOTIFY_1", "NOTIFY_2", "READY", "START", "END",
                                                     "ENDCYCLE"};

bool OnMap34(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING && o.MapNumber == kCrywolfMapNumber;
}

bool LiveObject(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].Live != 0;
}

void SendToMap34(const uint8_t* frame, int size)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Type == OBJ_USER && OnMap34(gObj[i]))
            ClientPacketSend(i, frame, size);
}

void FormatText(char (&out)[256], const char* format, va_list args)
{
    out[0] = '\0';
    if (format != nullptr)
        std::vsnprintf(out, sizeof out, format, args);
}

void EachListedGroup(void (*step)(int group, int value), int value)
{
    for (int i = 0; i < g_Crywolf.GroupCount; ++i)
        if (g_Crywolf.Groups[static_cast<size_t>(i)] >= 0)
            step(g_Crywolf.Groups[static_cast<size_t>(i)], value);
}

void GroupOrder(int group, int order)
{
    TMonsterAIGroup::ChangeAIOrder(group, order);
}

// The DayOfWeek of this file counts 0 for Sunday.
bool Matches(int want, int have)
{
    return want == -1 || want == have;
}

int32_t Milliseconds(const pugi::xml_node& row)
{
    return ((event_xml::Int(row, "Hours") * 60 + event_xml::Int(row, "Minutes")) * 60 + event_xml::Int(row, "Seconds")) *
           1000;
}

uint32_t LeftMs(const CrywolfTimeRow& row, uint32_t now)
{
    const uint32_t end = row.StartTick + static_cast<uint32_t>(row.Duration);
    return static_cast<int32_t>(end - now) > 0 ? end - now : 0;
}
} // namespace

namespace
{
void ToGroup(const char* text)
{
    const int group = g_MapServerManager.GetMapSvrGroup();
    if (group >= 0)
        GDReqCrywolfGroupNotice(group, text);
}

void ToMap34(const char* text)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Type == OBJ_USER && OnMap34(gObj[i]))
            GCNoticeSend(text, i, 0);
}

void Deliver(void (*to)(const char*), const char* format, va_list args)
{
    char text[256];
    FormatText(text, format, args);
    to(text);
}
} // namespace

void CCrywolfUtil::SendGroupNotice(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(ToGroup, format, args);
    va_end(args);
}

void CCrywolfUtil::SendMapNotice(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(ToMap34, format, args);
    va_end(args);
}

void EmptyDebugOutput(const char* /*format*/, ...) {}

void CCrywolfSync::ApplyWorldRules() const
{
    const bool defended = Benefit == 1 && Occupation == CRYWOLF_OCCUPATION_DEFENDED;
    g_Crywolf.ScaleMonsterLife = defended ? 1 : 0;
    g_Crywolf.MonsterLifePercent = MinusMonHPBenefitRate;
    g_Crywolf.KundunRefillOff = defended && KundunHPRefillState == 0 ? 1 : 0;
}

// ---- loading

void CCrywolf::ResetData()
{
    DbLoaded = DbRequested = 0;
    for (CrywolfTimeRow& row : StartRows)
        row = CrywolfTimeRow{};
    StartRowCount = 0;
    for (CrywolfTimeRow& row : StateRows)
        row = CrywolfTimeRow{};
    Groups.fill(-1);
    GroupCount = 0;
    MonsterRushDelay = BalgassGroup = BalgassDelay = 0;
    KillScores.fill(0);
    RankScores.fill(0);
    RankExp.fill(0);
    gLog.LogAdd("[ Crywolf ] State (%d) -> NONE", EventState);
    SetStateTick(CRYWOLF_STATE_NONE);
    SendStateToMap();
}

void CCrywolf::LoadData(const std::string& path)
{
    if (path.empty())
    {
        gLog.MsgBox("[Crywolf Main Job] - File load error : File Name Error");
        return;
    }
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Crywolf Main Job] - Can't Open %s (%s)"))
        return;
    ResetData();
    const pugi::xml_node root = doc.child("CryWolf");
    g_CrywolfSync.CrywolfEnable = EventSwitchOn(EVENT_SWITCH_CRYWOLF) && event_xml::Flag(root, "Enable") ? 1 : 0;
    Enable = static_cast<uint8_t>(g_CrywolfSync.CrywolfEnable);

    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Start"))
    {
        if (StartRowCount >= kMaxStartRows)
        {
            gLog.MsgBox("[Crywolf Main Job] - Excced MAX StartTime (%d)", StartRowCount);
            return;
        }
        CycleMode = event_xml::Int(row, "Mode");
        CrywolfTimeRow& start = StartRows[static_cast<size_t>(StartRowCount++)];
        start.Valid = 1;
        start.State = event_xml::Int(row, "State");
        start.Month = event_xml::Int(row, "Month");
        start.Day = event_xml::Int(row, "Day");
        start.DayOfWeek = event_xml::Int(row, "DayOfWeek");
        start.Hour = event_xml::Int(row, "Hour");
        start.Minute = event_xml::Int(row, "Minute");
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("CycleSettings"), "Cycle"))
    {
        const int state = event_xml::Int(row, "State");
        if (state < 0 || state >= CRYWOLF_STATE_COUNT)
        {
            gLog.MsgBox("[Crywolf Main Job] - Invalid Cycle State (%d)", state);
            return;
        }
        CrywolfTimeRow& cycle = StateRows[static_cast<size_t>(state)];
        cycle.Valid = 1;
        cycle.State = state;
        cycle.Duration = Milliseconds(row);
    }
    const pugi::xml_node groups = root.child("MonsterGroupSettings");
    BalgassGroup = event_xml::Int(groups, "BalgassAIGroup");
    BalgassDelay = event_xml::Int(groups, "BalgassTurnUpTime");
    MonsterRushDelay = event_xml::Int(groups, "MonsterAIChangeTime");
    for (const pugi::xml_node& row : event_xml::Rows(groups, "MonsterAIGroup"))
    {
        const int id = event_xml::Int(row, "ID");
        if (id < 0 || id >= kMaxGroups)
        {
            gLog.MsgBox("[Crywolf Main Job] - Invalid Monster Group Number (%d)", id);
            return;
        }
        if (GroupCount >= kMaxGroups)
        {
            gLog.MsgBox("[Crywolf Main Job] - Excced MAX MonsterAIGroup (%d)", GroupCount);
            return;
        }
        Groups[static_cast<size_t>(GroupCount++)] = id;
    }
    const char* const kills[CRYWOLF_SCORE_KINDS] = {"Balgass", "DarkElf", "Balram", "Soram",
                                                    "DeathSpirit", "Tanker", "Contractor"};
    for (int i = 0; i < CRYWOLF_SCORE_KINDS; ++i)
        KillScores[static_cast<size_t>(i)] = event_xml::Int(root.child("MvP_ScoreKillReward"), kills[i]);
    const char* const ranks[CRYWOLF_RANKS] = {"RankD", "RankC", "RankB", "RankA", "RankS"};
    for (int i = 0; i < CRYWOLF_RANKS; ++i)
    {
        RankScores[static_cast<size_t>(i)] = event_xml::Int(root.child("MvP_RankScoreReward"), ranks[i]);
        RankExp[static_cast<size_t>(i)] = event_xml::Int(root.child("MvP_RankExpReward"), ranks[i]);
    }
    if (EventSwitchOn(EVENT_SWITCH_CRYWOLF))
    {
        const pugi::xml_node benefit = root.child("Benefit");
        const pugi::xml_node penalty = root.child("Penalty");
        g_CrywolfSync.Benefit = event_xml::Flag(benefit, "Enable") ? 1 : 0;
        g_CrywolfSync.PlusChaosRate = event_xml::Int(benefit, "PlusChaosRate");
        g_CrywolfSync.MinusMonHPBenefitRate = event_xml::Int(benefit, "MonsterHPRate");
        g_CrywolfSync.KundunHPRefillState = event_xml::Int(benefit, "KundunHPRefill");
        g_CrywolfSync.Penalty = event_xml::Flag(penalty, "Enable") ? 1 : 0;
        g_CrywolfSync.GemDropPenaltyRate = event_xml::Int(penalty, "GemDropPenaltyRate");
        g_CrywolfSync.ExpPenaltyRate = event_xml::Int(penalty, "GettingExpPenaltyRate");
    }
    gLog.LogAddColor(LOG_RED, "[Crywolf Main Job] - %s file is Loaded", path.c_str());
}

// ---- states

void CCrywolf::SetStateTick(int state)
{
    EventState = state;
    StateRows[static_cast<size_t>(state)].StartTick = GetTickCount();
}

bool CCrywolf::IsStartTimeDue(const CrywolfTimeRow& row) const
{
    const std::tm now = platform::LocalNow();
    return Matches(row.Month, now.tm_mon + 1) && Matches(row.DayOfWeek, now.tm_wday) && Matches(row.Day, now.tm_mday) &&
           row.Hour == now.tm_hour && row.Minute == now.tm_min;
}

void CCrywolf::CheckStateTime()
{
    if (EventState == CRYWOLF_STATE_NONE)
    {
        for (int i = 0; i < StartRowCount; ++i)
        {
            const CrywolfTimeRow& row = StartRows[static_cast<size_t>(i)];
            if (row.Valid != 0 && IsStartTimeDue(row) && InRangeState(row.State))
            {
                gLog.LogAdd("[ Crywolf ] Start Crywolf");
                SetState(row.State);
                return;
            }
        }
        return;
    }
    CrywolfTimeRow& row = StateRows[static_cast<size_t>(EventState)];
    if (row.Valid == 0 || row.StartTick == 0)
        return;
    const uint32_t now = GetTickCount();
    if (now - row.StartTick <= static_cast<uint32_t>(row.Duration))
        return;
    row.StartTick = 0;
    if (EventState != CRYWOLF_STATE_ENDCYCLE)
    {
        SetState(EventState + 1);
        return;
    }
    if (CycleMode == 1)
    {
        CCrywolfUtil::SendGroupText(220);
        gLog.LogAdd("[ Crywolf ] State (%d) -> NOTIFY_1", EventState);
        SetStateTick(CRYWOLF_STATE_NOTIFY_1);
        LastNoticeTick = now;
    }
    else
    {
        gLog.LogAdd("[ Crywolf ] State (%d) -> NONE", EventState);
        SetStateTick(CRYWOLF_STATE_NONE);
    }
    SendStateToMap();
    SaveStateToStorage();
}

bool CCrywolf::InRangeState(int state)
{
    return state >= 0 && state < CRYWOLF_STATE_COUNT;
}

void CCrywolf::AnnounceTimeLeft(int minutesText, int secondsText, uint32_t now)
{
    if (now - LastNoticeTick <= kNoticePeriod)
        return;
    const uint32_t left = LeftMs(StateRows[static_cast<size_t>(EventState)], now);
    if (left >= 60000)
        CCrywolfUtil::SendGroupText(minutesText, static_cast<int>(left / 60000));
    else
        CCrywolfUtil::SendGroupText(secondsText, static_cast<int>(left / 1000));
    LastNoticeTick = now;
}

void CCrywolf::Run()
{
    // Enable is this server's copy, cleared by the role's switch at start-up and reload.
    if (g_CrywolfSync.CrywolfEnable == 0 || Enable == 0 || StartRows[0].Valid == 0)
        return;
    CheckStateTime();
    const uint32_t now = GetTickCount();
    switch (EventState)
    {
    case CRYWOLF_STATE_NOTIFY_1:
        if (now - LastNoticeTick > kNoticePeriod)
        {
            CCrywolfUtil::SendGroupText(220);
            LastNoticeTick = now;
        }
        break;
    case CRYWOLF_STATE_NOTIFY_2:
        AnnounceTimeLeft(229, 228, now);
        break;
    case CRYWOLF_STATE_READY:
        if (now - StatueInfoTick >= 2000)
        {
            StatueInfoTick = now;
            CCrywolfStatue::SendStatueAltarInfo();
        }
        AnnounceTimeLeft(231, 230, now);
        break;
    case CRYWOLF_STATE_START:
        TickStart();
        break;
    default:
        break;
    }
}

void CCrywolf::SetState(int state)
{
    EnterState(state);
    SendStateToMap();
    SaveStateToStorage();
}

void CCrywolf::EnterState(int state)
{
    const uint32_t now = GetTickCount();
    switch (state)
    {
    case CRYWOLF_STATE_NONE:
        gLog.LogAdd("[ Crywolf ] State (%d) -> NONE", EventState);
        SetStateTick(CRYWOLF_STATE_NONE);
        break;
    case CRYWOLF_STATE_NOTIFY_1:
        CCrywolfUtil::SendGroupText(220);
        gLog.LogAdd("[ Crywolf ] State (%d) -> NOTIFY_1", EventState);
        SetStateTick(state);
        LastNoticeTick = now;
        break;
    case CRYWOLF_STATE_NOTIFY_2:
    case CRYWOLF_STATE_READY:
        CCrywolfUtil::SendGroupText(state == CRYWOLF_STATE_NOTIFY_2 ? 221 : 222);
        gLog.LogAdd("[ Crywolf ] State (%d) -> %s", EventState, kStateNames[state]);
        SetStateTick(state);
        OccupationState = CRYWOLF_OCCUPATION_WAR;
        ApplyNpcOccupationBuff(CRYWOLF_OCCUPATION_WAR);
        ChangeMapAttribute(CRYWOLF_OCCUPATION_WAR);
        RemoveMapMonsters();
        if (state == CRYWOLF_STATE_READY)
        {
            CCrywolfAltar::BindAllAltarNpcs();
            CCrywolfAltar::OpenAltars();
            for (int i = 0; i < GroupCount; ++i)
                if (Groups[static_cast<size_t>(i)] >= 0)
                    TMonsterAIGroup::CreateGroupMonsters(Groups[static_cast<size_t>(i)]);
        }
        LastNoticeTick = now;
        if (state == CRYWOLF_STATE_READY)
            ResetUserScores();
        break;
    case CRYWOLF_STATE_START:
        CCrywolfUtil::SendGroupText(223);
        gLog.LogAdd("[ Crywolf ] State (%d) -> START", EventState);
        SetStateTick(state);
        if (CCrywolfAltar::CountContracted() == 0)
        {
            CCrywolfUtil::SendMapText(224);
            OccupationState = CRYWOLF_OCCUPATION_LOST;
            EnterState(CRYWOLF_STATE_END);
            return;
        }
        for (int i = 0; i < GroupCount; ++i)
        {
            const int leader = TMonsterAIGroup::FindGroupLeader(Groups[static_cast<size_t>(i)]);
            if (!gObjIndexInRange(leader) || gObj[leader].Class != kDarkElfClass)
                continue;
            OBJECT_DATA& elf = gObj[leader];
            for (int v = 0; elf.WatcherList != nullptr && v < elf.WatcherCount; ++v)
            {
                const VIEWPORT_ENTRY& seen = elf.WatcherList[v];
                if (seen.state != 0 && seen.type == OBJ_USER && gObjIndexInRange(seen.index))
                    gObjPushBackDistance(&gObj[seen.index], &elf, 3);
            }
        }
        EachListedGroup(GroupOrder, 1);
        WarStartTick = now;
        BalgassSummoned = MonsterRushStarted = 0;
        break;
    case CRYWOLF_STATE_END:
        EnterEnd();
        break;
    case CRYWOLF_STATE_ENDCYCLE:
        gLog.LogAdd("[ Crywolf ] State (%d) -> ENDCYCLE", EventState);
        SetStateTick(state);
        ChangeMapAttribute(OccupationState);
        ApplyNpcOccupationBuff(OccupationState);
        for (int i = 0; i < GroupCount; ++i)
            if (Groups[static_cast<size_t>(i)] >= 0)
                TMonsterAIGroup::DelGroup(Groups[static_cast<size_t>(i)]);
        TMonsterAIGroup::DelGroup(BalgassGroup);
        RespawnMapMonsters();
        SendHeroList();
        ResetUserScores();
        break;
    default:
        break;
    }
}

void CCrywolf::EnterEnd()
{
    WarStartTick = 0;
    MonsterRushStarted = 0;
    gLog.LogAdd("[ Crywolf ] State (%d) -> END", EventState);
    if (BalgassSummoned != 0 && LiveObject(BalgassIndex))
    {
        CCrywolfUtil::SendMapText(225);
        OccupationState = CRYWOLF_OCCUPATION_LOST;
    }
    BalgassSummoned = 0;
    BalgassIndex = -1;
    if (OccupationState == CRYWOLF_OCCUPATION_LOST)
    {
        CCrywolfUtil::SendGroupText(226);
        gLog.LogAdd("[ Crywolf ][MVP] FAIL.......!!");
    }
    else
    {
        CCrywolfUtil::SendGroupText(227);
        OccupationState = CRYWOLF_OCCUPATION_DEFENDED;
        gLog.LogAdd("[ Crywolf ][MVP] SUCCESS.......!!");
    }
    SetStateTick(CRYWOLF_STATE_END);
    SendStateToMap();
    EachListedGroup(GroupOrder, 0);
    const bool won = OccupationState == CRYWOLF_OCCUPATION_DEFENDED;
    CCrywolfAltar::RewardContractors(won);
    CCrywolfAltar::ResetAltars();
    GiveRankRewards();
}

void CCrywolf::TickStart()
{
    const uint32_t now = GetTickCount();
    if (CCrywolfAltar::CountContracted() == 0)
    {
        CCrywolfUtil::SendMapText(232);
        OccupationState = CRYWOLF_OCCUPATION_LOST;
        EnterEnd();
        SendStateToMap();
        SaveStateToStorage();
        return;
    }
    if (now - StatueInfoTick >= 2000)
    {
        StatueInfoTick = now;
        CCrywolfStatue::SendStatueAltarInfo();
    }
    if (now - BossInfoTick >= 5000)
    {
        BossInfoTick = now;
        SendBossInfo();
    }
    if (now - LeftTimeTick >= 20000)
    {
        LeftTimeTick = now;
        SendLeftTime(now);
    }
    if (BalgassSummoned == 0 && now - WarStartTick > static_cast<uint32_t>(BalgassDelay) * 1000)
    {
        BalgassSummoned = 1;
        CCrywolfUtil::SendMapText(233);
        SummonBalgass();
        gLog.LogAdd("[ Crywolf ][MVP] Barlgars TurnUp !!!");
    }
    if (MonsterRushStarted == 0 && now - WarStartTick > static_cast<uint32_t>(MonsterRushDelay) * 1000)
    {
        MonsterRushStarted = 1;
        CCrywolfUtil::SendMapText(234);
        EachListedGroup(GroupOrder, 2);
        gLog.LogAdd("[ Crywolf ][MVP] Start Monster Rush !!!");
    }
    const int balgass = BalgassIndex;
    const bool balgassMonster = balgass >= 0 && balgass < gConfigread.MonsterCount && gObjIndexInRange(balgass);
    if (BalgassSummoned == 0 || !balgassMonster || LiveObject(balgass))
        return;
    CCrywolfUtil::SendMapText(235);
    OccupationState = CRYWOLF_OCCUPATION_DEFENDED;
    EnterEnd();
    SendStateToMap();
    SaveStateToStorage();
}

void CCrywolf::SummonBalgass()
{
    TMonsterAIGroup::CreateGroupMonsters(BalgassGroup);
    TMonsterAIGroup::ChangeAIOrder(BalgassGroup, 1);
    BalgassIndex = TMonsterAIGroup::FindGroupLeader(BalgassGroup);
}

// ---- terrain, looks and monsters

void CCrywolf::ChangeMapAttribute(int set)
{
    if (set < 0 || set >= CRYWOLF_TERRAIN_VARIANTS)
        return;
    const MapClass& from = CrywolfTerrainVariant[set];
    if (from.GetMapNumber() != kCrywolfMapNumber || from.Grid() == nullptr || MapC[kCrywolfMapNumber].Grid() == nullptr)
    {
        gLog.LogAdd("[ Crywolf ] Fail - Chang Map Attribute (State:%d) ", set);
        return;
    }
    std::memcpy(MapC[kCrywolfMapNumber].Grid(), from.Grid(), 256 * 256);
}

void CCrywolf::ApplyNpcOccupationBuff(int mode)
{
    for (int i = 0; i < NpcCount; ++i)
    {
        const int index = NpcList[static_cast<size_t>(i)];
        if (index < 0 || !gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
            return;
        if (mode == CRYWOLF_OCCUPATION_DEFENDED)
            gObjRemoveBuffEffect(&gObj[index], kOccupationBuff);
        else
            gObjAddBuffEffect(&gObj[index], kOccupationBuff, 0, 0, 0, 0, -10, 0, -1);
    }
}

void CCrywolf::RemoveMapMonsters()
{
    for (int i = 0; i < MonsterListCount; ++i)
        if (MonsterList[static_cast<size_t>(i)] >= 0)
            gObjDel(MonsterList[static_cast<size_t>(i)]);
    MonsterList.fill(-1);
    MonsterListCount = 0;
}

void CCrywolf::RespawnMapMonsters()
{
    for (int spot = 0; spot < gMSetBase.m_Count; ++spot)
    {
        const MonsterSpawnSpot* row = gMSetBase.Spot(spot);
        if (row == nullptr || row->Map != kCrywolfMapNumber || (row->Class >= 204 && row->Class <= 257))
            continue;
        const int index = gObjAddMonster(kCrywolfMapNumber);
        if (index < 0)
            continue;
        if (gObjPlaceMonsterAtSpawn(index, spot) == 0 || gObjInitMonsterByClass(index, row->Class) == 0)
        {
            gObjDel(index);
            continue;
        }
        if (gObj[index].Type == OBJ_MONSTER && MonsterListCount < kListSize)
            MonsterList[static_cast<size_t>(MonsterListCount++)] = index;
    }
}

// ---- messages

void CCrywolf::SendStateToMap() const
{
    const uint8_t frame[6] = {0xC1, 6, 0xBD, 0x00, static_cast<uint8_t>(OccupationState),
                              static_cast<uint8_t>(EventState)};
    SendToMap34(frame, sizeof frame);
}

void CCrywolf::SendLeftTime(uint32_t now) const
{
    const uint32_t minutes = LeftMs(StateRows[static_cast<size_t>(EventState)], now) / 60000;
    // The first byte carries the minutes divided by 24, as the client reads it.
    const uint8_t frame[6] = {0xC1, 6, 0xBD, 0x04, static_cast<uint8_t>(minutes / 24), static_cast<uint8_t>(minutes)};
    SendToMap34(frame, sizeof frame);
    gLog.LogAdd("[ Crywolf ] War LeftTime - (%02d:%02d)", static_cast<int>(minutes / 24), static_cast<int>(minutes & 0xFF));
}

void CCrywolf::SendBossInfo() const
{
    int32_t percent = -1;
    uint8_t darkElves = 0;
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount && i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (!OnMap34(o) || o.Live == 0)
            continue;
        if (o.Class == kDarkElfClass)
            ++darkElves;
        else if (o.Class == kBalgassClass)
            percent = static_cast<int32_t>(o.Life * 100 / (o.MaxLife + 1));
    }
    uint8_t frame[12] = {0xC1, 12, 0xBD, 0x05};
    std::memcpy(frame + 4, &percent, 4);
    frame[8] = darkElves;
    SendToMap34(frame, sizeof frame);
    gLog.LogAdd("[ Crywolf ][Boss Monster Info] Balgass HP:%d, DarkElf:%d", percent, darkElves);
}

// ---- storage

void CCrywolf::SendStateToStorage()
{
    const int group = g_MapServerManager.GetMapSvrGroup();
    if (group < 0)
        return;
    GDReqCrywolfSync(group, EventState, OccupationState);
    if (DbLoaded == 0 && DbRequested == 0)
    {
        DbRequested = 1;
        GDReqCrywolfInfoLoad(group);
    }
}

void CCrywolf::SaveStateToStorage()
{
    const int group = g_MapServerManager.GetMapSvrGroup();
    if (DbLoaded != 0 && group >= 0)
        GDReqCrywolfInfoSave(group, EventState, OccupationState);
}

void CCrywolf::ApplyStoredOccupation(int occupation)
{
    if (occupation < 0 || occupation > CRYWOLF_OCCUPATION_WAR)
    {
        gLog.LogAddColor(LOG_RED, "[ Crywolf ] Incorrect DB OccupationState!!!");
        return;
    }
    DbLoaded = 1;
    OccupationState = occupation;
    ApplyNpcOccupationBuff(occupation);
    ChangeMapAttribute(occupation);
    gLog.LogAdd("[ Crywolf ][ ApplyDBInfo] OccupationState : %d", occupation);
}

void CCrywolf::StoredOccupationUnread()
{
    DbRequested = 0;
    gLog.LogAddColor(LOG_RED, "[ Crywolf ] the stored occupation could not be read by the storage service: not loaded, "
                              "asked again");
}

// ---- game-master commands

void CCrywolf::AdminCommand(int userIndex, int command)
{
    if (!gObjIsUserReady(userIndex))
        return;
    OBJECT_DATA& gm = gObj[userIndex];
    if ((gm.Authority & 0x22) == 0)
        return;
    if ((gm.GMAuthorityMask & 0x01) == 0)
    {
        GCNoticeSend(gLanguage.GetText(TEXT_NO_COMMAND_RIGHT), userIndex, 1);
        return;
    }
    gLog.LogAdd("[Crywolf][Use Admin Command] [%s][%s][%s] Command : %d", gm.AccountID, gm.Name,
                gm.lpUserData != nullptr ? gm.lpUserData->IpAddress : "", command);
    switch (command)
    {
    case 0:
        EnterState(CRYWOLF_STATE_NOTIFY_2);
        break;
    case 1:
        EnterState(CRYWOLF_STATE_READY);
        break;
    case 2:
        if (EventState != CRYWOLF_STATE_READY)
        {
            GCNoticeSend(gLanguage.GetText(238), userIndex, 1);
            return;
        }
        EnterState(CRYWOLF_STATE_START);
        break;
    case 3:
        EnterEnd();
        break;
    default:
        return;
    }
    SendStateToMap();
    SaveStateToStorage();
}

std::optional<DueBackClaim> CrywolfOnDueBack(OBJECT_DATA& obj, int /*index*/)
{
    if ((obj.Type == OBJ_MONSTER || obj.Type == OBJ_NPC) && obj.MapNumber == 34 && g_Crywolf.EventState == 3)
        return DueBackClaim::Taken;
    return std::nullopt;
}

std::optional<DueBackClaim> CrywolfOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap != 34)
        return std::nullopt;
    if (rules::IsCastleSiegeServer() && g_Crywolf.EventState == 4 && gObjRespawnThroughGate(obj, 118))
        return DueBackClaim::Taken;
    gObjRespawnOnOwnRegenCell(obj, deathMap);
    return DueBackClaim::Taken;
}
