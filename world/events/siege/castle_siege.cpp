// The castle siege's data: the data file, the fixed dates, the stored castle data and the hand-over to
// the cycle of states.
#include "world/events/siege/castle_siege.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

CCastleSiege g_CastleSiege;

namespace
{
constexpr int32_t kNpcListUnread = -1; // the NPC count of an initial data answer whose NPC read failed

template <class T> T Rd(const uint8_t* frame, int offset)
{
    T v;
    std::memcpy(&v, frame + offset, sizeof v);
    return v;
}

int DateNumber(int year, int month, int day)
{
    return year * 65536 + month * 256 + day;
}

int DateNumber(std::time_t t)
{
    const std::tm tm = platform::LocalTime(t);
    return DateNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int MinuteCount(const _CS_SCHEDULE_DATA& row)
{
    return row.iDay * 1440 + row.iHour * 60 + row.iMinute;
}

// A table of at most rows.size() rows from its first row element on; none keeps the defaults.
void ReadUpgradeRows(const pugi::xml_node& first, const char* valueName, std::array<CsUpgradeRow, 3>& rows)
{
    if (!first)
        return;
    size_t i = 0;
    ForEachElementFrom(first, [&](const pugi::xml_node& n) {
        if (i < rows.size())
            rows[i++] = {n.attribute(valueName).as_int(), n.attribute("ReqJewelOfGuardian").as_int(),
                         n.attribute("ReqZen").as_int()};
    });
}

void ReadDefenseValues(const pugi::xml_node& first, std::array<int32_t, 4>& values)
{
    if (!first)
        return;
    size_t i = 0;
    ForEachElementFrom(first, [&](const pugi::xml_node& n) {
        if (i < values.size())
            values[i++] = n.attribute("Value").as_int();
    });
}

bool ValidDate(int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
}

const char* CastleSiegeStateName(int state)
{
    static const char* const kNames[] = {"IDLE_1", "REGSIEGE",   "IDLE_2",      "REGMARK",  "IDLE_3",
                                         "NOTIFY", "READYSIEGE", "STARTSIEGE",  "ENDSIEGE", "ENDCYCLE"};
    return state >= 0 && state <= 9 ? kNames[state] : "NONE";
}

void CCastleSiege::Clear()
{
    Enabled = 1;
    FileDataLoadOK = StorageDataLoadOK = SiegeRunning = 0;
    MapSvrGroup = -1;
    DataLoadState = CASTLESIEGE_DATALOAD_NONE;
    DataRequestTick = 0;
    CastleSiegeCycle = 14;
    State = CASTLESIEGE_STATE_NONE;
    StateLeftMsec = 0;
    StateTick = 0;
    StateEntered = BattleStartEstimate = 0;
    DbNpcStoreTick = LeftTimeCalcTick = LeftTimeLogTick = NoticeTick = FallenNpcTick = 0;
    JoinSideTick = MiniMapTick = LeftTimeNoticeTick = LastMinutesNoticeTick = 0;
    JoinSideCount = 0;
    CycleStartDate = CycleEndDate = NextCycleStart = 0;
    FixedCycleStart = FixedCycleYear = FixedCycleMonth = FixedCycleDay = 0;
    FixedStateStart = FixedState = FixedStateYear = FixedStateMonth = FixedStateDay = 0;
    FixedStateHour = FixedStateMinute = 0;
    GuildListSaved = BattleEnded = CastleOwned = 0;
    std::memset(OwnerGuild, 0, sizeof OwnerGuild);
    CastleZen = 0;
    MixTaxRate = ShopTaxRate = HuntZoneTax = 0;
    HuntZoneOpen = 0;
    {
        CsLock lock(ScheduleLock);
        ScheduleRows.clear();
    }
    {
        CsLock lock(NpcLock);
        NpcRecords.clear();
    }
    DbNpcCreated = 0;
    NpcListUnread = 0;
    ClearGuildLists();
    TowerOpen = CrownOpen = 0;
    CastleCrownIndex = -1;
    CrownRegistrant = -1;
    CrownCellX = CrownCellY = 0;
    SwitchHolder[0] = SwitchHolder[1] = -1;
    CrownRegisterTick = 0;
    std::memset(CrownHolderGuild, 0, sizeof CrownHolderGuild);
    FriendlyFire = TowerEntryWithoutAlliance = ResetAccumulatedTimeAfterKill = 0;
    LordMixDailyLimit = LordMixRemain = 0;
    LordMixResetDay = 0;
    SameSideDamageRate = OtherSideDamageRate = 100;
    Upgrades = CsUpgradeTables{};
    ClearAllPlayerSides();
}

int CCastleSiege::PrepareLoad(int group)
{
    if (group < 0)
        return 0;
    Clear();
    for (int i = 0; gObj != nullptr && i < ObjectTableCount(); ++i)
    {
        if (gObj[i].Connected > PLAYER_EMPTY && gObj[i].CsNpcType != 0)
            gObjDel(i);
    }
    MapSvrGroup = group;
    DataLoadState = CASTLESIEGE_DATALOAD_1;
    return 1;
}

int CCastleSiege::LoadData(const std::string& path)
{
    if (path.empty())
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] file load error - File Name Error");
        return 0;
    }
    if (DataLoadState != CASTLESIEGE_DATALOAD_1)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::LoadData() - m_iCastleDataLoadState != "
                                  "CASTLESIEGE_DATALOAD_1 (%d)",
                         DataLoadState);
        return 0;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] file load error - load_file() : %s (%s)", parsed.description(),
                         path.c_str());
        return 0;
    }
    const pugi::xml_node root = doc.child("CastleSiegeEvent");
    const pugi::xml_node cycle = root.child("CycleSettings");
    const int days = cycle.attribute("Days").as_int();
    if (days <= 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::LoadData() - iCastleSiegeCycle <= 0 : %d", days);
        return 0;
    }

    std::vector<_CS_SCHEDULE_DATA> rows;
    bool failed = false;
    ForEachElementFrom(cycle.child("Cycle"), [&](const pugi::xml_node& n) {
        if (failed)
            return;
        _CS_SCHEDULE_DATA row;
        row.iState = n.attribute("Stage").as_int();
        row.iDay = n.attribute("Day").as_int();
        row.iHour = n.attribute("Hour").as_int();
        row.iMinute = n.attribute("Minute").as_int();
        for (const _CS_SCHEDULE_DATA& before : rows)
        {
            if (before.iState == row.iState)
            {
                gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::LoadData() - Same State Exist : %d", row.iState);
                failed = true;
                return;
            }
            // The row of the higher state must start strictly later, whichever of the two came first.
            const bool ordered = row.iState > before.iState ? MinuteCount(row) > MinuteCount(before)
                                                            : MinuteCount(before) > MinuteCount(row);
            if (!ordered)
            {
                gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::LoadData() - Date Order is wrong : %d",
                                 MinuteCount(row));
                failed = true;
                return;
            }
        }
        row.bUsed = 1;
        rows.push_back(row);
    });
    if (failed)
        return 0;

    std::vector<_CS_NPC_DATA> npcs;
    static const struct
    {
        const char* attribute;
        const char* failure;
    } kNpcChecks[] = {
        {"Index", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_NUM < 0)"},
        {"Number", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_INDEX < 0)"},
        {"Side", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_SIDE < 0)"},
        {"DefenseLevel", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_DF_LEVEL < 0)"},
        {"HPRecLevel", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_RG_LEVEL < 0)"},
        {"MaxHP", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_MAXHP < 0)"},
        {"StartX", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_SX < 0)"},
        {"StartY", "[CastleSiege] CCastleSiege::LoadData() - Data Fail (iNPC_SY < 0)"},
    };
    ForEachElementFrom(root.child("NPCSettings").child("NPC"), [&](const pugi::xml_node& n) {
        if (failed)
            return;
        for (const auto& check : kNpcChecks)
        {
            if (n.attribute(check.attribute).as_int() < 0)
            {
                gLog.LogAddColor(LOG_RED, "%s", check.failure);
                failed = true;
                return;
            }
        }
        _CS_NPC_DATA npc;
        npc.iNPC_NUM = n.attribute("Index").as_int();
        npc.iNPC_INDEX = n.attribute("Number").as_int();
        for (const _CS_NPC_DATA& before : npcs)
        {
            if (before.iNPC_NUM * 65536 + (before.iNPC_INDEX & 0xFFFF) == npc.iNPC_NUM * 65536 + (npc.iNPC_INDEX & 0xFFFF))
            {
                gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::LoadData() - Same Npc Key Exist : NUM:%d-IDX:%d",
                                 npc.iNPC_NUM, npc.iNPC_INDEX);
                failed = true;
                return;
            }
        }
        npc.bNPC_USED = 1;
        npc.bNPC_STORED = n.attribute("DBSave").as_int() != 0 ? 1 : 0;
        npc.iNPC_SIDE = n.attribute("Side").as_int();
        npc.iNPC_DF_LEVEL = npc.iNPC_FILE_DF_LEVEL = n.attribute("DefenseLevel").as_int();
        npc.iNPC_RG_LEVEL = npc.iNPC_FILE_RG_LEVEL = n.attribute("HPRecLevel").as_int();
        npc.iNPC_MAXHP = npc.iNPC_FILE_MAXHP = n.attribute("MaxHP").as_int();
        npc.iNPC_HP = npc.iNPC_FILE_HP = npc.iNPC_MAXHP;
        npc.iNPC_SX = npc.iNPC_FILE_SX = n.attribute("StartX").as_int();
        npc.iNPC_SY = npc.iNPC_FILE_SY = n.attribute("StartY").as_int();
        npc.iNPC_EX = npc.iNPC_FILE_EX = n.attribute("EndX").as_int();
        npc.iNPC_EY = npc.iNPC_FILE_EY = n.attribute("EndY").as_int();
        npc.iNPC_DIR = npc.iNPC_FILE_DIR = n.attribute("Dir").as_int();
        npc.iNPC_STAGE = 1;
        npcs.push_back(npc);
    });
    if (failed)
        return 0;

    CsUpgradeTables tables;
    ReadUpgradeRows(root.child("DefenseUpgrade").child("Gates").child("Defense"), "Level", tables.gateDefense);
    ReadUpgradeRows(root.child("DefenseUpgrade").child("Statues").child("Defense"), "Level", tables.statueDefense);
    ReadUpgradeRows(root.child("HealthUpgrade").child("Gates").child("Health"), "Value", tables.gateLife);
    ReadUpgradeRows(root.child("HealthUpgrade").child("Statues").child("Health"), "Value", tables.statueLife);
    ReadUpgradeRows(root.child("StatueHealthRecoveryUpgrade").child("Recovery"), "Level", tables.statueRecovery);
    ReadDefenseValues(root.child("DefenseSettings").child("Gates").child("Defense"), tables.gateDefenseValue);
    ReadDefenseValues(root.child("DefenseSettings").child("Statues").child("Defense"), tables.statueDefenseValue);

    CastleSiegeCycle = days;
    Upgrades = tables;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const _CS_SCHEDULE_DATA& a, const _CS_SCHEDULE_DATA& b) { return a.iState < b.iState; });
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].iGAP_SEC = 0;
        if (i + 1 < rows.size())
        {
            const int gap = (MinuteCount(rows[i + 1]) - MinuteCount(rows[i])) * 60;
            if (gap < 0)
                gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::LoadData() - Date Order is wrong (sort fail) : %d-%d",
                                 rows[i].iState, rows[i + 1].iState);
            else
                rows[i].iGAP_SEC = gap;
        }
    }
    {
        CsLock lock(ScheduleLock);
        ScheduleRows.insert(ScheduleRows.end(), rows.begin(), rows.end());
    }
    {
        CsLock lock(NpcLock);
        NpcRecords.insert(NpcRecords.end(), npcs.begin(), npcs.end());
    }
    for (const _CS_SCHEDULE_DATA& r : rows)
        gLog.LogAdd("STT:%d, DAY:%d, HOUR:%d, MIN:%d, GAP:%d", r.iState, r.iDay, r.iHour, r.iMinute, r.iGAP_SEC);
    for (const _CS_NPC_DATA& n : npcs)
        gLog.LogAdd("NUM:%d, IDX:%d, DBSAVE:%s, SIDE:%d, DFLEVEL:%d, RGLEVEL:%d, MXHP:%d, (%d,%d)-(%d,%d), DIR:%d",
                    n.iNPC_NUM, n.iNPC_INDEX, n.bNPC_STORED ? "YES" : "NO", n.iNPC_SIDE, n.iNPC_DF_LEVEL,
                    n.iNPC_RG_LEVEL, n.iNPC_MAXHP, n.iNPC_SX, n.iNPC_SY, n.iNPC_EX, n.iNPC_EY, n.iNPC_DIR);
    FileDataLoadOK = 1;
    return 1;
}

// The fixed dates hold for one load only. Where the original rewrote the data file to zero them, the file
// stays as it is (the data folder may be read-only, and a rewrite would race with a reload): a fixed date
// already passed is dropped by the date checks below, and one still ahead is meant to be used.
int CCastleSiege::LoadPreFixData(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("Error loading %s file (%s", path.c_str(), parsed.description());
        return 0;
    }
    const pugi::xml_node root = doc.child("CastleSiegeEvent");
    Enabled = root.attribute("Enable").as_int();
    FriendlyFire = root.attribute("FriendlyFire").as_int();
    ResetAccumulatedTimeAfterKill = root.attribute("ResetAccumulatedTimeAfterKill").as_int();
    LordMixDailyLimit = root.attribute("LordMixDailyLimit").as_int();
    TowerEntryWithoutAlliance = root.attribute("TowerEntryWithoutAlliance").as_int();
    const pugi::xml_node reduction = root.child("DamageReduction");
    OtherSideDamageRate = std::clamp(100 - reduction.attribute("OppositeTeam").as_int(40), 0, 100);
    SameSideDamageRate = std::clamp(100 - reduction.attribute("SelfTeam").as_int(20), 0, 100);

    const std::tm today = platform::LocalNow();
    const int todayNumber = DateNumber(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);

    const pugi::xml_node cycle = root.child("CycleSettings");
    FixedCycleStart = 0;
    FixedCycleYear = cycle.attribute("StartYear").as_int();
    FixedCycleMonth = cycle.attribute("StartMonth").as_int();
    FixedCycleDay = cycle.attribute("StartDay").as_int();
    if (FixedCycleYear != 0 && FixedCycleMonth != 0 && FixedCycleDay != 0 && ValidDate(FixedCycleMonth, FixedCycleDay))
    {
        const std::time_t end = AddToSystemTime(platform::MakeLocalTime(FixedCycleYear, FixedCycleMonth, FixedCycleDay),
                                                CastleSiegeCycle, 0, 0, 0);
        const std::tm e = platform::LocalTime(end);
        if (todayNumber < DateNumber(end))
            FixedCycleStart = 1;
        else
            gLog.MsgBox("[CastleSiege] CCastleSiege::LoadPreFixData() - iEVENT_END_DATE_NUM (%04d-%02d-%02d) <= "
                        "iTODAY_DATE_NUM (%04d-%02d-%02d)",
                        e.tm_year + 1900, e.tm_mon + 1, e.tm_mday, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    }

    const pugi::xml_node fix = root.child("CycleCorrection");
    FixedStateStart = 0;
    FixedState = fix.attribute("State").as_int();
    FixedStateYear = fix.attribute("Year").as_int();
    FixedStateMonth = fix.attribute("Month").as_int();
    FixedStateDay = fix.attribute("Day").as_int();
    FixedStateHour = fix.attribute("Hour").as_int();
    FixedStateMinute = fix.attribute("Minute").as_int();
    if (FixedStateYear != 0 && FixedStateMonth != 0 && FixedStateDay != 0 && FixedState >= 1 && FixedState <= 9)
    {
        if (FixedState == CASTLESIEGE_STATE_ENDSIEGE)
            gLog.MsgBox("[CastleSiege] CCastleSiege::LoadPreFixData() - FIX STATE 'CASTLESIEGE_STATE_ENDSIEGE' CAN'T BE USED");
        else if (ValidDate(FixedStateMonth, FixedStateDay) && FixedStateHour >= 0 && FixedStateHour <= 23 &&
                 FixedStateMinute >= 0 && FixedStateMinute <= 59)
        {
            const int64_t fixed = (static_cast<int64_t>(DateNumber(FixedStateYear, FixedStateMonth, FixedStateDay)) << 32) +
                                  FixedStateHour * 65536 + FixedStateMinute;
            const int64_t now = (static_cast<int64_t>(todayNumber) << 32) + today.tm_hour * 65536 + today.tm_min;
            if (now < fixed)
                FixedStateStart = 1;
            else
                gLog.MsgBox("[CastleSiege] CCastleSiege::LoadPreFixData() - iSIEGE_DATE_NUM64 (STATE:%d, "
                            "%04d-%02d-%02d %02d:%02d:%02d) <= iTODAY_DATE_NUM64 (%04d-%02d-%02d %02d:%02d:%02d)",
                            FixedState, FixedStateYear, FixedStateMonth, FixedStateDay, FixedStateHour,
                            FixedStateMinute, 0, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday, today.tm_hour,
                            today.tm_min, today.tm_sec);
        }
    }

    LordMixResetDay = platform::Now();
    LordMixRemain = LordMixDailyLimit;
    gLog.LogAdd("[CastleSiege] Set CastleLordMix Limit:%d", LordMixDailyLimit);
    return FixedCycleStart && FixedStateStart;
}

void CCastleSiege::SendToStorage(const void* frame, int size) const
{
    if (MapSvrGroup < 0)
        return;
    wsKestrinLink.SendPacket(static_cast<const uint8_t*>(frame), size);
}

void CCastleSiege::DataRequest()
{
    if (!FileDataLoadOK)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::DataRequest() - m_bFileDataLoadOK == FALSE");
        return;
    }
    if (MapSvrGroup < 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::DataRequest() - m_iMapSvrGroup < 0");
        return;
    }
    if (DataLoadState != CASTLESIEGE_DATALOAD_2)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::DataRequest() - m_iCastleDataLoadState != "
                                  "CASTLESIEGE_DATALOAD_2 (%d)",
                         DataLoadState);
        return;
    }
    const uint32_t now = GetTickCount();
    if (DataRequestTick == 0)
        gLog.LogAddColor(RGB(0, 128, 0), "[CastleSiege] CCastleSiege::DataRequest() - REQUEST DATA FIRST");
    else if (now - DataRequestTick > 3000)
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::DataRequest() - REQUEST DATA AGAIN");
    else
        return;
    DataRequestTick = now == 0 ? 1 : now;
    uint8_t frame[12] = {0xC1, 12, 0x81, 0};
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    const int32_t cycle = CastleSiegeCycle;
    std::memcpy(frame + 4, &group, 2);
    std::memcpy(frame + 8, &cycle, 4);
    SendToStorage(frame, sizeof frame);
}

void CCastleSiege::ApplyCastleInitData(const uint8_t* frame, int size)
{
    if (DataLoadState != CASTLESIEGE_DATALOAD_2)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CASTLE SIEGE DATA SETTING FAILED [0x81] - m_iCastleDataLoadState != "
                                  "CASTLESIEGE_DATALOAD_2 (%d)",
                         DataLoadState);
        return;
    }
    DataLoadState = CASTLESIEGE_DATALOAD_3;
    if (Rd<int32_t>(frame, 4) == 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CASTLE SIEGE DATA SETTING FAILED [0x81] - lpMsg->iResult == 0");
        gLog.MsgBox("[CastleSiege] CASTLE SIEGE DATA SETTING FAILED [0x81] - lpMsg->iResult == 0");
        return;
    }
    if (!SetCastleInitData(frame))
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CASTLE SIEGE DATA SETTING FAILED [0x81] - "
                                  "g_CastleSiege.SetCastleInitData() == FALSE");
        return;
    }
    const int count = Rd<int32_t>(frame, 56);
    const bool firstCreation = Rd<int32_t>(frame, 52) == 1;
    // A castle whose row this load created has no NPC list of its own to keep: its first creation replaces
    // whatever is stored, as it always does.
    NpcListUnread = count == kNpcListUnread && !firstCreation ? 1 : 0;
    if (NpcListUnread != 0)
        gLog.LogAddColor(LOG_RED, "[CastleSiege] the castle's NPC list could not be read by the storage service: its "
                                  "stored NPCs are not created and not stored over until the castle data is loaded "
                                  "again");
    else if (count == kNpcListUnread)
        gLog.LogAddColor(LOG_RED, "[CastleSiege] the castle's NPC list could not be read by the storage service: the "
                                  "first creation replaces it");
    else if (count < 0 || 64 + static_cast<int64_t>(count) * 28 > size || !SetCastleNpcData(frame + 64, count))
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CASTLE SIEGE DATA SETTING FAILED [0x81] - "
                                  "g_CastleSiege.SetCastleNpcData() == FALSE");
        return;
    }
    StorageDataLoadOK = 1;
    DataLoadState = CASTLESIEGE_DATALOAD_4;
    if (firstCreation)
        FirstCreateDbNPC();
    Init();
}

int CCastleSiege::SetCastleInitData(const uint8_t* frame)
{
    if (DataLoadState != CASTLESIEGE_DATALOAD_3)
        return 0;
    const int sy = Rd<uint16_t>(frame, 10), sm = frame[12], sd = frame[13];
    const int ey = Rd<uint16_t>(frame, 14), em = frame[16], ed = frame[17];
    if (DateNumber(sy, sm, sd) > DateNumber(ey, em, ed))
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::SetCastleInitData() - iSTART_DATE_NUM > iEND_DATE_NUM");
        return 0;
    }
    CycleStartDate = platform::MakeLocalTime(sy, sm, sd);
    CycleEndDate = platform::MakeLocalTime(ey, em, ed);
    GuildListSaved = frame[18];
    BattleEnded = frame[19];
    CastleOwned = frame[20];
    std::memset(OwnerGuild, 0, sizeof OwnerGuild);
    std::memcpy(OwnerGuild, frame + 21, 8);
    CastleZen = Rd<int64_t>(frame, 32);
    MixTaxRate = Rd<int32_t>(frame, 40);
    ShopTaxRate = Rd<int32_t>(frame, 44);
    HuntZoneTax = Rd<int32_t>(frame, 48);
    _CS_SCHEDULE_DATA last;
    {
        CsLock lock(ScheduleLock);
        for (const _CS_SCHEDULE_DATA& r : ScheduleRows)
            if (r.iState == CASTLESIEGE_STATE_ENDCYCLE)
                last = r;
    }
    if (last.iState != CASTLESIEGE_STATE_ENDCYCLE)
        last.iDay = last.iHour = last.iMinute = 0;
    NextCycleStart = AddToSystemTime(CycleStartDate, last.iDay, last.iHour, last.iMinute, 0);
    const std::tm e = platform::LocalTime(CycleEndDate);
    gLog.LogAdd("[CastleSiege] CCastleSiege::LoadData() - Siege Schedule Start Date (%d-%d-%d)", sy, sm, sd);
    gLog.LogAdd("[CastleSiege] CCastleSiege::LoadData() - Siege Schedule Date (%d-%d-%d)", last.iDay, last.iHour,
                last.iMinute);
    gLog.LogAdd("[CastleSiege] CCastleSiege::LoadData() - Siege Schedule End Date (%d-%d-%d(%d:%d:%d)",
                e.tm_year + 1900, e.tm_mon + 1, e.tm_mday, e.tm_hour, e.tm_min, e.tm_sec);
    return 1;
}

int CCastleSiege::SetCastleNpcData(const uint8_t* rows, int count)
{
    if (DataLoadState != CASTLESIEGE_DATALOAD_3 || count < 0)
        return 0;
    CsLock lock(NpcLock);
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* r = rows + i * 28;
        const int num = Rd<int32_t>(r, 0), idx = Rd<int32_t>(r, 4);
        auto it = std::find_if(NpcRecords.begin(), NpcRecords.end(), [&](const _CS_NPC_DATA& n) {
            return n.bNPC_USED && n.iNPC_NUM == num && n.iNPC_INDEX == idx;
        });
        if (it == NpcRecords.end())
        {
            _CS_NPC_DATA fresh;
            fresh.bNPC_USED = 1;
            fresh.iNPC_NUM = num;
            fresh.iNPC_INDEX = idx;
            fresh.iNPC_FILE_DF_LEVEL = Rd<int32_t>(r, 8);
            fresh.iNPC_FILE_RG_LEVEL = Rd<int32_t>(r, 12);
            fresh.iNPC_FILE_MAXHP = Rd<int32_t>(r, 16);
            fresh.iNPC_FILE_HP = Rd<int32_t>(r, 20);
            fresh.iNPC_FILE_SX = r[24];
            fresh.iNPC_FILE_SY = r[25];
            fresh.iNPC_FILE_DIR = r[26];
            NpcRecords.push_back(fresh);
            it = NpcRecords.end() - 1;
        }
        it->iNPC_DF_LEVEL = Rd<int32_t>(r, 8);
        it->iNPC_RG_LEVEL = Rd<int32_t>(r, 12);
        it->iNPC_MAXHP = Rd<int32_t>(r, 16);
        it->iNPC_HP = Rd<int32_t>(r, 20);
        it->iNPC_SX = r[24];
        it->iNPC_SY = r[25];
        it->iNPC_DIR = r[26];
        it->iNPC_EX = it->iNPC_EY = -1;
        it->iNPC_SIDE = 1;
        it->iNPC_STAGE = 1;
    }
    return 1;
}

void CCastleSiege::FirstCreateDbNPC()
{
    if (DataLoadState != CASTLESIEGE_DATALOAD_4)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::FirstCreateDbNPC() - m_iCastleDataLoadState != "
                                  "CASTLESIEGE_DATALOAD_4");
        return;
    }
    std::vector<uint8_t> frame(12, 0);
    int rows = 0;
    {
        CsLock lock(NpcLock);
        for (_CS_NPC_DATA& n : NpcRecords)
        {
            if (!n.bNPC_STORED || rows >= 200)
                continue;
            n.iNPC_DF_LEVEL = n.iNPC_FILE_DF_LEVEL;
            n.iNPC_RG_LEVEL = n.iNPC_FILE_RG_LEVEL;
            n.iNPC_MAXHP = n.iNPC_FILE_MAXHP;
            n.iNPC_HP = n.iNPC_FILE_HP;
            n.iNPC_SX = n.iNPC_FILE_SX;
            n.iNPC_SY = n.iNPC_FILE_SY;
            n.iNPC_EX = n.iNPC_FILE_EX;
            n.iNPC_EY = n.iNPC_FILE_EY;
            n.iNPC_DIR = n.iNPC_FILE_DIR;
            n.iNPC_SIDE = 1;
            n.iNPC_STAGE = 1;
            uint8_t row[28] = {};
            const int32_t values[6] = {n.iNPC_NUM, n.iNPC_INDEX, n.iNPC_DF_LEVEL, n.iNPC_RG_LEVEL, n.iNPC_MAXHP,
                                       n.iNPC_HP};
            std::memcpy(row, values, sizeof values);
            row[24] = static_cast<uint8_t>(n.iNPC_SX);
            row[25] = static_cast<uint8_t>(n.iNPC_SY);
            row[26] = static_cast<uint8_t>(n.iNPC_DIR);
            frame.insert(frame.end(), row, row + 28);
            ++rows;
        }
    }
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = 0x84;
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    std::memcpy(frame.data() + 4, &group, 2);
    std::memcpy(frame.data() + 8, &rows, 4);
    SendToStorage(frame.data(), static_cast<int>(frame.size()));
}

int CCastleSiege::Init()
{
    if (DataLoadState != CASTLESIEGE_DATALOAD_4)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::Init() - m_iCastleDataLoadState != "
                                  "CASTLESIEGE_DATALOAD_4 (%d)",
                         DataLoadState);
        gLog.MsgBox("[CastleSiege] CCastleSiege::Init() - m_iCastleDataLoadState != CASTLESIEGE_DATALOAD_4 (%d)",
                    DataLoadState);
        return 0;
    }
    if (!FileDataLoadOK || !StorageDataLoadOK)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::Init() - Data Load Fail (FILE:%d, DB:%d)",
                         FileDataLoadOK, StorageDataLoadOK);
        gLog.MsgBox("[CastleSiege] CCastleSiege::Init() - Data Load Fail (FILE:%d, DB:%d)", FileDataLoadOK,
                    StorageDataLoadOK);
        return 0;
    }
    gLog.LogAdd("[CastleSiege] CCastleSiege::Init() - START");
    DataLoadState = CASTLESIEGE_DATALOAD_NONE;
    CreateAllCsGateLever();
    if (!CheckSync())
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::Init() - CheckSync() == FALSE");
        gLog.MsgBox("[CastleSiege] CCastleSiege::Init() - CheckSync() == FALSE");
        return 0;
    }
    SiegeRunning = 1;
    DbNpcStoreTick = GetTickCount();
    LeftTimeCalcTick = LeftTimeLogTick = FallenNpcTick = 0;
    return 1;
}

int CCastleSiege::GetStateGapSeconds(int state)
{
    CsLock lock(ScheduleLock);
    for (const _CS_SCHEDULE_DATA& r : ScheduleRows)
        if (r.iState == state)
            return r.iGAP_SEC;
    return -1;
}

std::time_t CCastleSiege::AddToSystemTime(std::time_t t, int days, int hours, int minutes, int seconds)
{
    std::tm tm = platform::LocalTime(t);
    tm.tm_mday += days;
    tm.tm_hour += hours;
    tm.tm_min += minutes;
    tm.tm_sec += seconds;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}
