// The castle siege's cycle: the states, their entry work and steps, the start-up synchronisation, the
// siege result, the left-time computation and the game master's siege commands.
#include "world/events/siege/castle_siege.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/links/castle_siege_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/notice_senders.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kNoticePeriod = 1800000;
constexpr uint32_t kIdle3NoticePeriod = 7200000;
constexpr int32_t kGameMasterBit = 0x20;
// The authority-mask bit of the game masters who may steer the siege.
constexpr int32_t kSiegeCommandRight = 0x40;

int64_t MsecUntil(std::time_t moment)
{
    return (static_cast<int64_t>(moment) - static_cast<int64_t>(platform::Now())) * 1000;
}

int32_t ClampMsec(int64_t msec)
{
    return static_cast<int32_t>(std::clamp<int64_t>(msec, INT32_MIN, INT32_MAX));
}

int DateNumber(std::time_t t)
{
    const std::tm tm = platform::LocalTime(t);
    return (tm.tm_year + 1900) * 65536 + (tm.tm_mon + 1) * 256 + tm.tm_mday;
}

std::time_t Midnight(std::time_t t)
{
    const std::tm tm = platform::LocalTime(t);
    return platform::MakeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// The notice number of a state and its period; 0 for none.
int StateNotice(int state, uint32_t& period)
{
    period = state == CASTLESIEGE_STATE_IDLE_3 ? kIdle3NoticePeriod : kNoticePeriod;
    switch (state)
    {
    case CASTLESIEGE_STATE_REGSIEGE:
        return 157;
    case CASTLESIEGE_STATE_REGMARK:
        return 158;
    case CASTLESIEGE_STATE_IDLE_3:
        return 159;
    case CASTLESIEGE_STATE_NOTIFY:
        return 160;
    case CASTLESIEGE_STATE_READYSIEGE:
        return 161;
    case CASTLESIEGE_STATE_STARTSIEGE:
        return 162;
    default:
        return 0;
    }
}

void SendGroupFrame(const CCastleSiege& cs, uint8_t sub, int size, int32_t value = 0, bool withValue = false)
{
    uint8_t frame[20] = {0xC1, static_cast<uint8_t>(size), 0x80, sub};
    const uint16_t group = static_cast<uint16_t>(cs.MapSvrGroup);
    std::memcpy(frame + 4, &group, 2);
    if (withValue)
        std::memcpy(frame + 8, &value, 4);
    cs.SendToStorage(frame, size);
}

bool PlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER;
}

void SendAllPlaying(const uint8_t* frame, int size)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            ClientPacketSend(i, frame, size);
}

void SendDateChange(int group, const std::tm& s, const std::tm& e)
{
    GDReqSiegeDateChange(group, s.tm_year + 1900, s.tm_mon + 1, s.tm_mday, e.tm_year + 1900, e.tm_mon + 1, e.tm_mday);
}

}

// C1 06 B2 1E: the hours and minutes left in the state.
void CCastleSiege::SendLeftTimeToUser(int index)
{
    if (!PlayingUser(index))
        return;
    const int hours = StateLeftMsec / 3600000;
    const int minutes = (StateLeftMsec / 1000 - hours * 3600) / 60;
    const uint8_t frame[6] = {0xC1, 6, 0xB2, 0x1E, static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes)};
    ClientPacketSend(index, frame, sizeof frame);
}

void CCastleSiege::SendLeftTimeToAll()
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            SendLeftTimeToUser(i);
}

void CCastleSiege::BroadcastBattleFlag(uint8_t value)
{
    const uint8_t frame[5] = {0xC1, 5, 0xB2, 0x17, value};
    SendAllPlaying(frame, sizeof frame);
}

void CCastleSiege::SendNoticeToAllUsers(int messageNumber)
{
    GCNoticeSendAll(gLanguage.GetText(messageNumber));
}

void CCastleSiege::SendGroupNotice(const char* text)
{
    if (text == nullptr)
        return;
    uint8_t frame[134] = {0xC1, 134, 0x80, 0x0F};
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    std::memcpy(frame + 4, &group, 2);
    std::memcpy(frame + 6, text, strnlen(text, 127));
    SendToStorage(frame, sizeof frame);
}

void CCastleSiege::Run()
{
    if (!SiegeRunning || !Enabled)
        return;
    const uint32_t now = GetTickCount();
    if (State == CASTLESIEGE_STATE_STARTSIEGE)
        CheckCrownCapture();
    if (now - StateTick > 999)
    {
        StateLeftMsec -= static_cast<int32_t>(now - StateTick);
        StateTick = now;
        gLog.LogAddDetailColor(RGB(0, 128, 0), "RUN ProcState_%s()\tLEFT-MSEC:%d", CastleSiegeStateName(State),
                               StateLeftMsec);
        uint32_t period = 0;
        const int notice = StateNotice(State, period);
        if (notice != 0 && (NoticeTick == 0 || now - NoticeTick > period))
        {
            NoticeTick = now == 0 ? 1 : now;
            SendNoticeToAllUsers(notice);
        }
        if (State == CASTLESIEGE_STATE_READYSIEGE && StateLeftMsec <= 300000 &&
            (LastMinutesNoticeTick == 0 || now - LastMinutesNoticeTick > 60000))
        {
            LastMinutesNoticeTick = now == 0 ? 1 : now;
            char text[128];
            std::snprintf(text, sizeof text, "%s", FormatLanguageText(193, static_cast<int>(StateLeftMsec / 60000 + 1)).c_str());
            SendGroupNotice(text);
        }
        if (State == CASTLESIEGE_STATE_STARTSIEGE)
        {
            if (now - FallenNpcTick > 5000)
            {
                FallenNpcTick = now;
                DetectFallenStoredNpcs();
            }
            const uint32_t leftPeriod = StateLeftMsec > 180000 ? 180000 : 60000;
            if (now - LeftTimeNoticeTick > leftPeriod)
            {
                LeftTimeNoticeTick = now;
                SendLeftTimeToAll();
            }
            if (JoinSideCount < 3 && now - JoinSideTick > 10000)
            {
                JoinSideTick = now;
                ++JoinSideCount;
                AssignAllPlayerSides();
            }
            if (now - MiniMapTick > 3000)
            {
                MiniMapTick = now;
                SendSideMiniMaps();
            }
        }
        if (StateLeftMsec < 1)
        {
            if (State == CASTLESIEGE_STATE_STARTSIEGE)
            {
                if (DecideSiegeResult() == 1)
                    SendGroupFrame(*this, 0x19, 6);
                RelocateBattlePlayers(0);
                if (CastleOwned)
                {
                    uint8_t frame[20] = {0xC1, 20, 0x80, 0x0C};
                    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
                    const int32_t one = 1;
                    std::memcpy(frame + 4, &group, 2);
                    std::memcpy(frame + 8, &one, 4);
                    std::memcpy(frame + 12, OwnerGuild, 8);
                    SendToStorage(frame, sizeof frame);
                }
                SendGroupFrame(*this, 0x0B, 12, 1, true);
                StoreDbNpc();
                BroadcastBattleFlag(0);
                SendGroupFrame(*this, 0x1A, 6);
                SetState(CASTLESIEGE_STATE_ENDSIEGE, 1);
            }
            else
                SetState(State >= CASTLESIEGE_STATE_ENDCYCLE ? CASTLESIEGE_STATE_IDLE_1 : State + 1, 1);
        }
    }
    if (now - DbNpcStoreTick > 300000)
    {
        if (State != CASTLESIEGE_STATE_STARTSIEGE)
            StoreDbNpc();
        DbNpcStoreTick = now;
    }
    if (now - LeftTimeCalcTick > 10000)
    {
        LeftTimeCalcTick = now;
        CalcCastleLeftSiegeDate();
    }
    if (now - LeftTimeLogTick > 3000)
    {
        LeftTimeLogTick = now;
        const int left = CalcCastleLeftSiegeDate();
        if (left == CASTLESIEGE_LEFTTIME_NOTRUNNING)
            gLog.LogAddDetailColor(RGB(0, 0, 255), "[CastleSiege] LEFT-TIME : CASTLESIEGE_LEFTTIME_NOTRUNNING");
        else if (left == CASTLESIEGE_LEFTTIME_ENDSIEGE)
            gLog.LogAddDetailColor(RGB(0, 0, 255), "[CastleSiege] LEFT-TIME : CASTLESIEGE_LEFTTIME_ENDSIEGE");
        else if (left == CASTLESIEGE_LEFTTIME_ONSIGE)
            gLog.LogAddDetailColor(RGB(0, 0, 255), "[CastleSiege] LEFT-TIME : CASTLESIEGE_LEFTTIME_ONSIGE");
        else
        {
            const std::tm e = platform::LocalTime(BattleStartEstimate);
            gLog.LogAddDetailColor(RGB(0, 0, 255), "LEFT : SEC(%d), SIEGE-DAY(%04d-%02d-%02d %02d:%02d:%02d)", left,
                                   e.tm_year + 1900, e.tm_mon + 1, e.tm_mday, e.tm_hour, e.tm_min, e.tm_sec);
        }
    }
}

void CCastleSiege::SetState(int state, int computeRemain)
{
    if (state > CASTLESIEGE_STATE_ENDCYCLE)
        return;
    State = state;
    gLog.LogAdd("SET SetState_%s()", CastleSiegeStateName(state));
    int gap = 0;
    const bool usesGap = state >= CASTLESIEGE_STATE_REGSIEGE && state <= CASTLESIEGE_STATE_STARTSIEGE;
    if (usesGap && computeRemain)
    {
        gap = GetStateGapSeconds(state);
        if (gap < 0)
        {
            SiegeRunning = 0;
            // The box of the original would hold the timer thread; the line is logged instead.
            gLog.MsgBox("[CastleSiege] CCastleSiege::SetState_%s() - iGAP_SEC < 0", CastleSiegeStateName(state));
            return;
        }
        StateLeftMsec = gap * 1000;
    }
    switch (state)
    {
    case CASTLESIEGE_STATE_IDLE_1:
        if (computeRemain)
            StateLeftMsec = ClampMsec(MsecUntil(CycleStartDate));
        break;
    case CASTLESIEGE_STATE_REGSIEGE:
        SendGroupFrame(*this, 0x0E, 6);
        break;
    case CASTLESIEGE_STATE_NOTIFY:
    case CASTLESIEGE_STATE_READYSIEGE:
        RequestSiegeGuildLists();
        break;
    case CASTLESIEGE_STATE_STARTSIEGE:
    {
        TowerOpen = 0;
        CrownRegistrant = -1;
        CrownCellX = CrownCellY = 0;
        SwitchHolder[0] = SwitchHolder[1] = -1;
        CrownRegisterTick = 0;
        CrownOpen = 0;
        std::memset(CrownHolderGuild, 0, sizeof CrownHolderGuild);
        JoinSideCount = 0;
        JoinSideTick = LeftTimeNoticeTick = MiniMapTick = GetTickCount();
        bool attackers = false;
        {
            CsLock lock(TotalGuildLock);
            attackers = !TotalGuilds.empty();
        }
        if (!attackers)
        {
            DecideSiegeResult();
            gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::SetState_STARTSIEGE() - CheckAttackGuildExist() == FALSE");
            SetState(CASTLESIEGE_STATE_ENDSIEGE, 1);
            return;
        }
        g_CastleDeepEvent.ClearAssaultMonsters();
        StoreDbNpc();
        RemoveTemporaryNpcs();
        CreateBattleOnlyNpcs();
        if (!AnyDefendStatueStanding())
        {
            RemoveTowerBarriers();
            TowerOpen = 1;
        }
        RefreshStoredNpcDefense();
        CloseAllCastleGates();
        AssignAllPlayerSides();
        RelocateBattlePlayers(1);
        BroadcastBattleFlag(1);
        break;
    }
    case CASTLESIEGE_STATE_ENDSIEGE:
        if (computeRemain)
            StateLeftMsec = ClampMsec(MsecUntil(CycleEndDate));
        RemoveTemporaryNpcs();
        ClearAllPlayerSides();
        SendNoticeToAllUsers(163);
        break;
    case CASTLESIEGE_STATE_ENDCYCLE:
    {
        const std::time_t start = NextCycleStart;
        const std::time_t end = AddToSystemTime(Midnight(start), CastleSiegeCycle, 0, 0, 0);
        NextCycleStart = AddToSystemTime(NextCycleStart, CastleSiegeCycle, 0, 0, 0);
        const std::tm s = platform::LocalTime(start);
        const std::tm e = platform::LocalTime(end);
        gLog.LogAdd("[CastleSiege] State - End Cycle Schedule : (%d-%d-%d(%d:%d:%d)) (%d-%d-%d(%d:%d:%d))",
                    s.tm_year + 1900, s.tm_mon + 1, s.tm_mday, s.tm_hour, s.tm_min, s.tm_sec, e.tm_year + 1900,
                    e.tm_mon + 1, e.tm_mday, e.tm_hour, e.tm_min, e.tm_sec);
        gLog.LogAdd("[CastleSiege] State - End Cycle : Date-Changing Info (%d-%d-%d) (%d-%d-%d)", s.tm_year + 1900,
                    s.tm_mon + 1, s.tm_mday, e.tm_year + 1900, e.tm_mon + 1, e.tm_mday);
        CycleStartDate = Midnight(start);
        CycleEndDate = end;
        BattleEnded = 0;
        SendDateChange(MapSvrGroup, s, e);
        SendGroupFrame(*this, 0x1B, 6);
        SendGroupFrame(*this, 0x1A, 6);
        SetState(CASTLESIEGE_STATE_REGSIEGE, 1);
        return;
    }
    default:
        break;
    }
    if (!DbNpcCreated)
    {
        CreateDbNPC();
        DbNpcCreated = 1;
    }
    StateEntered = platform::Now();
    NoticeTick = 0;
    LastMinutesNoticeTick = 0;
}

int CCastleSiege::DecideSiegeResult()
{
    char text[128] = {};
    int result = 0;
    const bool holder = CrownHolderGuild[0] != '\0';
    if (CastleOwned && OwnerGuild[0] != '\0')
    {
        if (!holder || std::strncmp(CrownHolderGuild, OwnerGuild, 8) == 0)
            std::snprintf(text, sizeof text, "%s", FormatLanguageText(198, OwnerGuild).c_str());
        else
        {
            std::memset(OwnerGuild, 0, sizeof OwnerGuild);
            std::memcpy(OwnerGuild, CrownHolderGuild, 8);
            std::snprintf(text, sizeof text, "%s", FormatLanguageText(199, OwnerGuild).c_str());
            result = 1;
        }
    }
    else if (holder)
    {
        CastleOwned = 1;
        std::memset(OwnerGuild, 0, sizeof OwnerGuild);
        std::memcpy(OwnerGuild, CrownHolderGuild, 8);
        std::snprintf(text, sizeof text, "%s", FormatLanguageText(199, OwnerGuild).c_str());
        result = 1;
    }
    else
    {
        CastleOwned = 0;
        std::snprintf(text, sizeof text, "%s", gLanguage.GetText(200));
    }
    BattleEnded = 1;
    gLog.LogAdd("[CastleSiege] Castle Final Winner Guild : %s", CastleOwned && OwnerGuild[0] ? OwnerGuild : "NONE");
    SendGroupNotice(text);
    return result;
}

int CCastleSiege::CheckSync()
{
    if (!FileDataLoadOK)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::CheckSync() - m_bFileDataLoadOK == FALSE");
        return 0;
    }
    StateTick = GetTickCount();
    if (FixedCycleStart)
    {
        CycleStartDate = platform::MakeLocalTime(FixedCycleYear, FixedCycleMonth, FixedCycleDay);
        CycleEndDate = AddToSystemTime(CycleStartDate, CastleSiegeCycle, 0, 0, 0);
    }
    const std::time_t now = platform::Now();
    if (DateNumber(now) >= DateNumber(CycleEndDate))
    {
        FixedCycleStart = 0;
        const std::tm e = platform::LocalTime(CycleEndDate);
        const std::tm t = platform::LocalTime(now);
        gLog.MsgBox("[CastleSiege] CCastleSiege::CheckSync() - iEVENT_END_DATE_NUM (%04d-%02d-%02d) <= iTODAY_DATE_NUM "
                    "(%04d-%02d-%02d)",
                    e.tm_year + 1900, e.tm_mon + 1, e.tm_mday, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        return 0;
    }
    if (FixedCycleStart)
    {
        SendDateChange(MapSvrGroup, platform::LocalTime(CycleStartDate), platform::LocalTime(CycleEndDate));
    }
    if (FixedStateStart)
    {
        if (GetStateGapSeconds(FixedState) >= 0)
        {
            const std::time_t fixed = platform::MakeLocalTime(FixedStateYear, FixedStateMonth, FixedStateDay,
                                                              FixedStateHour, FixedStateMinute);
            StateLeftMsec = ClampMsec(MsecUntil(fixed));
            SetState(FixedState - 1, 0);
            return 1;
        }
        gLog.MsgBox("[CastleSiege] CCastleSiege::CheckSync() - FIXED STATE:%d NOT FOUND IN SCHEDULE (P.S.> Check File "
                    "'CastleSiege.xml')",
                    FixedState);
        FixedStateStart = 0;
    }
    if (BattleEnded)
    {
        SetState(CASTLESIEGE_STATE_ENDSIEGE, 1);
        return 1;
    }
    if (DateNumber(now) < DateNumber(CycleStartDate))
    {
        SetState(CASTLESIEGE_STATE_IDLE_1, 1);
        return 1;
    }
    std::vector<_CS_SCHEDULE_DATA> rows;
    {
        CsLock lock(ScheduleLock);
        rows = ScheduleRows;
    }
    int current = CASTLESIEGE_STATE_IDLE_1;
    std::time_t next = 0;
    bool found = false;
    for (const _CS_SCHEDULE_DATA& r : rows)
    {
        const std::time_t moment = AddToSystemTime(CycleStartDate, r.iDay, r.iHour, r.iMinute, 0);
        if (moment > now)
        {
            next = moment;
            found = true;
            break;
        }
        current = r.iState;
    }
    if (!found)
    {
        const std::tm s = platform::LocalTime(CycleStartDate);
        const std::tm e = platform::LocalTime(CycleEndDate);
        gLog.MsgBox("[CastleSiege] CCastleSiege::CheckSync() - bStateSetted == FALSE  START_DATE (%04d-%02d-%02d), "
                    "END_DATE (%04d-%02d-%02d)",
                    s.tm_year + 1900, s.tm_mon + 1, s.tm_mday, e.tm_year + 1900, e.tm_mon + 1, e.tm_mday);
        return 0;
    }
    StateLeftMsec = ClampMsec(MsecUntil(next));
    if (current == CASTLESIEGE_STATE_STARTSIEGE ||
        (current == CASTLESIEGE_STATE_READYSIEGE && StateLeftMsec < 900000))
    {
        current = CASTLESIEGE_STATE_READYSIEGE;
        StateLeftMsec = 900000;
    }
    SetState(current, 0);
    return 1;
}

int CCastleSiege::CalcCastleLeftSiegeDate()
{
    BattleStartEstimate = 0;
    if (State < 0 || State > 9 || !SiegeRunning)
        return CASTLESIEGE_LEFTTIME_NOTRUNNING;
    if (State == CASTLESIEGE_STATE_STARTSIEGE)
        return CASTLESIEGE_LEFTTIME_ONSIGE;
    if (BattleEnded || State > CASTLESIEGE_STATE_STARTSIEGE)
        return CASTLESIEGE_LEFTTIME_ENDSIEGE;
    int seconds = 0;
    bool counting = false;
    {
        CsLock lock(ScheduleLock);
        for (const _CS_SCHEDULE_DATA& r : ScheduleRows)
        {
            if (r.iState == CASTLESIEGE_STATE_STARTSIEGE)
                break;
            if (r.iState == State)
            {
                counting = true;
                seconds = StateLeftMsec / 1000;
            }
            else if (counting)
                seconds += r.iGAP_SEC;
        }
    }
    if (!counting)
        return CASTLESIEGE_LEFTTIME_NOTRUNNING;
    BattleStartEstimate = platform::Now() + seconds;
    if (seconds == 0)
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::CalcCastleLeftSiegeDate() - iGAP_SEC == 0");
    return seconds;
}

void CCastleSiege::AdminCommand(int userIndex, int command, const char* word)
{
    if (!PlayingUser(userIndex) || (gObj[userIndex].Authority & kGameMasterBit) == 0)
        return;
    OBJECT_DATA& gm = gObj[userIndex];
    if ((gm.GMAuthorityMask & kSiegeCommandRight) == 0)
    {
        GCNoticeSend(gLanguage.GetText(TEXT_NO_COMMAND_RIGHT), userIndex, 1);
        return;
    }
    const int remainSec = StateLeftMsec / 1000;
    const int inHourSec = remainSec % 3600;
    const int inHourMin = inHourSec / 60;
    switch (command)
    {
    case 0:
        if (word == nullptr)
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Invalid guild");
        else if (word[0] == '\0')
        {
            CastleOwned = 0;
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Castle is not occupied now");
        }
        else
        {
            std::memset(OwnerGuild, 0, sizeof OwnerGuild);
            std::strncpy(OwnerGuild, word, 8);
            CastleOwned = 1;
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Set new Owner guild: %s", OwnerGuild);
        }
        break;
    case 1:
        CycleStartDate = Midnight(platform::Now());
        CycleEndDate = AddToSystemTime(CycleStartDate, CastleSiegeCycle, 0, 0, 0);
        FixedCycleStart = 0;
        BattleEnded = 0;
        SendGroupFrame(*this, 0x1B, 6);
        if (CheckSync())
        {
            SiegeRunning = 1;
            DbNpcStoreTick = GetTickCount();
            LeftTimeCalcTick = LeftTimeLogTick = FallenNpcTick = 0;
            gObjSendFormattedNotice(userIndex, "[Admin cmd] CurrentState: REGSIEGE");
        }
        else
        {
            gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::Init() - CheckSync() == FALSE");
            gLog.MsgBox("[CastleSiege] CCastleSiege::Init() - CheckSync() == FALSE");
            gObjSendFormattedNotice(userIndex, "[Error]: Sync failed!");
        }
        break;
    case 2:
        SetState(CASTLESIEGE_STATE_REGMARK, 1);
        gObjSendFormattedNotice(userIndex, "[Admin cmd] CurrentState: REGMARK");
        break;
    case 3:
        GuildListSaved = 0;
        SetState(CASTLESIEGE_STATE_NOTIFY, 1);
        gObjSendFormattedNotice(userIndex, "[Admin cmd] CurrentState: NOTIFY");
        break;
    case 4:
        SetState(CASTLESIEGE_STATE_READYSIEGE, 1);
        gObjSendFormattedNotice(userIndex, "[Admin cmd] CurrentState; READYSIEGE");
        break;
    case 5:
        if (State == CASTLESIEGE_STATE_STARTSIEGE)
        {
            StateLeftMsec = 0;
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Siege ended");
        }
        else
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Siege is not started!");
        break;
    case 6:
        if (CastleOwned && OwnerGuild[0] != '\0')
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Current castle owner: %s", OwnerGuild);
        else
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Castle is not occupied");
        break;
    case 7:
        if (!SiegeRunning)
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Siege is NOTRUNNING");
        else if (State == CASTLESIEGE_STATE_NONE || State == CASTLESIEGE_STATE_IDLE_1 ||
                 State == CASTLESIEGE_STATE_ENDCYCLE)
            gObjSendFormattedNotice(userIndex, "[Admin cmd] State: %s", CastleSiegeStateName(State));
        else
            gObjSendFormattedNotice(userIndex, "[Admin cmd] State: %s (Time: %d/%d/%d)", CastleSiegeStateName(State),
                                    inHourSec, inHourMin, inHourMin);
        break;
    case 8:
    {
        if (State != CASTLESIEGE_STATE_STARTSIEGE)
        {
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Siege is not started");
            break;
        }
        if (word == nullptr || word[0] == '\0')
        {
            gObjSendFormattedNotice(userIndex, "[Admin cmd] You have entered empty name of guild");
            break;
        }
        uint8_t side = 0, involved = 0;
        if (LookupGuildSide(word, &side, &involved) && side > 1 && involved)
        {
            gLog.LogAdd("[CastleSiege] Castle Winner Has been Changed - GM (GUILD:%.8s)", word);
            HandOverCastle(side, word, 0);
            gObjSendFormattedNotice(userIndex, "[Admin cmd] Current Defense guild changed!");
        }
        break;
    }
    case 9:
        SetState(CASTLESIEGE_STATE_STARTSIEGE, 1);
        gObjSendFormattedNotice(userIndex, "[Admin cmd] Castle siege started!");
        break;
    default:
        gObjSendFormattedNotice(userIndex, "[Admin cmd] Unknown Castle Siege command");
        break;
    }
}

void CCastleSiege::SendCastleStateSync()
{
    uint8_t frame[32] = {0xC1, 32, 0x80, 0x17};
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    const int32_t values[4] = {State, MixTaxRate, ShopTaxRate, HuntZoneTax};
    std::memcpy(frame + 4, &group, 2);
    std::memcpy(frame + 8, values, sizeof values);
    std::memcpy(frame + 24, OwnerGuild, 8);
    SendToStorage(frame, sizeof frame);
}

void CCastleSiege::ResetLordMixLimit()
{
    const std::tm today = platform::LocalNow();
    const std::tm last = platform::LocalTime(LordMixResetDay);
    if (today.tm_mday > last.tm_mday || today.tm_mon > last.tm_mon || today.tm_year > last.tm_year)
    {
        LordMixRemain = LordMixDailyLimit;
        LordMixResetDay = platform::Now();
        gLog.LogAdd("[CastleSiege] Reset CastleLordMix Limit:%d", LordMixDailyLimit);
    }
}

void CastleSiegeOnLogIn(OBJECT_DATA& obj)
{
    const int index = obj.m_Index;
    if (rules::IsCastleSiegeServer() && obj.MapNumber == 30 &&
        g_CastleSiege.State == CASTLESIEGE_STATE_STARTSIEGE)
    {
        const uint8_t siege[5] = {0xC1, 0x05, 0xB2, 0x17, 0x01};
        ClientPacketSend(index, siege, sizeof(siege));
        g_CastleSiege.SendLeftTimeToUser(index);
    }
}
