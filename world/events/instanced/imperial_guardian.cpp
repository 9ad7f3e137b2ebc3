#include "world/events/instanced/imperial_guardian.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ini_file.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "platform/crt_random.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

CImperialGuardian g_ImperialGuardian;

namespace
{
constexpr const char* kSection = "ImperialGuardian";
constexpr int kExitGate = 22;

// The gate of each zone by the day of its layout: Sunday, then Monday/Thursday, Tuesday/Friday and
// Wednesday/Saturday.
constexpr int kZoneGates[4][IMPERIAL_GUARDIAN_ZONES] = {
    {322, 324, 326, 328},
    {307, 309, 311, -1},
    {312, 314, 316, -1},
    {317, 319, 321, -1},
};

#pragma pack(push, 1)
struct RemainTime // C1 10 F7 04
{
    uint8_t c = 0xC1;
    uint8_t size = 0x10;
    uint8_t head = 0xF7;
    uint8_t sub = 0x04;
    uint8_t phase = 0;
    uint8_t day = 0;
    uint16_t zone = 0;
    uint32_t left = 0;
    int32_t monsters = 0;
};
static_assert(sizeof(RemainTime) == 16);
#pragma pack(pop)

bool OnEventMaps(const OBJECT_DATA& o)
{
    return o.MapNumber >= IMPERIAL_GUARDIAN_FIRST_MAP && o.MapNumber <= IMPERIAL_GUARDIAN_LAST_MAP;
}

bool Playing(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING && o.Type == OBJ_USER;
}

bool ValidZone(int zone)
{
    return zone >= 0 && zone < IMPERIAL_GUARDIAN_ZONES;
}

// 1-6 Monday to Saturday, 7 Sunday.
uint8_t ClientDay(int day)
{
    return static_cast<uint8_t>(day == 0 ? 7 : day);
}

std::string Text(int number, std::initializer_list<std::string_view> values = {})
{
    return FillTextFields(gLanguage.GetText(number), values);
}
} // namespace

CImperialGuardian::CImperialGuardian()
{
    for (int zone = 0; zone < IMPERIAL_GUARDIAN_ZONES; ++zone)
        InitZone(zone);
}

int CImperialGuardian::Today()
{
    return platform::LocalNow().tm_wday;
}

void CImperialGuardian::LoadSettings(const std::string& path)
{
    if (!platform::FileExists(path))
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
    const char* file = path.c_str();
    auto read = [&](const char* key, int fallback) { return GetPrivateProfileInt(kSection, key, fallback, file); };
    Enable = EventSwitchOn(EVENT_SWITCH_IMPERIAL_GUARDIAN) ? static_cast<uint8_t>(read("Enable", 1)) : 0;
    LootTime = read("LootTime", 20);
    StandByTime = read("StandByTime", 180);
    RoundDurationTime = read("RoundDurationTime", 600);
    CompleteSecromiconMixReqMoney = read("CompleteSecromiconMixReqMoney", 1000000);
    SuspiciousScrapOfPaperDropRate = read("SuspiciousScrapOfPaperDropRate", 0);
    SuspiciousScrapOfPaperMonsterMinLevelDrop = read("SuspiciousScrapOfPaperMonsterMinLevelDrop", 32);
    MaxEnterCount = read("MaxEnterCount", 4);
    rewardExp_.LoadScript(gConfigread.BuildDataPath("\\Events\\ImperialGuardian\\ImperialGuardian_Reward_Exp.xml"));
    LoadMonsterSpawn(gConfigread.BuildDataPath("\\Events\\ImperialGuardian\\ImperialGuardian_Monster_Spawn.xml"));
    Loaded = 1;
    // A reload during a run: the objects of the zones leave the world with their lists (and their gates open
    // their cells), so that none stays behind outside every list.
    for (int zone = 0; zone < IMPERIAL_GUARDIAN_ZONES; ++zone)
        if (!zones_[zone].Monsters.empty())
            DeleteZoneMonsters(zone);
    InitAllZones();
}

void CImperialGuardian::LoadMonsterSpawn(const std::string& path)
{
    spawns_.clear();
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "File load error: %s (%s)"))
        return;
    for (const pugi::xml_node& map : event_xml::Rows(doc.child("ImperialGuardian"), "Map"))
    {
        const int number = event_xml::Int(map, "Number");
        const int day = event_xml::Int(map, "Day");
        for (const pugi::xml_node& row : event_xml::Rows(map, "Spawn"))
        {
            IMPERIAL_GUARDIAN_SPAWN s;
            s.Class = static_cast<uint16_t>(event_xml::Int(row, "Index"));
            s.Map = static_cast<uint8_t>(number);
            s.Distance = static_cast<uint8_t>(event_xml::Int(row, "Distance"));
            s.X = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
            s.Y = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
            s.Dir = static_cast<uint8_t>(event_xml::Int(row, "Dir"));
            s.Zone = static_cast<uint8_t>(event_xml::Int(row, "Zone"));
            s.Day = static_cast<uint8_t>(day);
            spawns_.push_back(s);
        }
    }
}

void CImperialGuardian::InitAllZones()
{
    for (int zone = 0; zone < IMPERIAL_GUARDIAN_ZONES; ++zone)
        InitZone(zone);
}

void CImperialGuardian::InitZone(int zone)
{
    if (!ValidZone(zone))
        return;
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    z.State = IG_STATE_NONE;
    z.Party = -1;
    z.Day = -1;
    z.Level = 0;
    z.TimeAttackStarted = z.LootStarted = z.StandByStarted = z.Cleared = z.MonstersSpawned = 0;
    z.LastMinuteNoticeSent = 0;
    z.TimeAttackLeft = RoundDurationTime * 1000;
    z.LootLeft = LootTime * 1000;
    z.StandByLeft = StandByTime * 1000;
    z.StandByTick = z.LootTick = z.TimeAttackTick = 0;
    z.LastMinuteAnnounced = RoundDurationTime * 1000 / 60000 + 1;
    z.Monsters.clear();
    z.Members.clear();
    std::lock_guard<std::mutex> lock(usersLock_);
    z.Users.clear();
}

int CImperialGuardian::GetUserZone(int index) const
{
    std::lock_guard<std::mutex> lock(usersLock_);
    int found = -1;
    for (int zone = 0; zone < IMPERIAL_GUARDIAN_ZONES; ++zone)
    {
        const std::vector<int32_t>& users = zones_[zone].Users;
        if (std::find(users.begin(), users.end(), index) != users.end())
            found = zone;
    }
    return found;
}

bool CImperialGuardian::ZoneHasUser(int zone, int index) const
{
    std::lock_guard<std::mutex> lock(usersLock_);
    const std::vector<int32_t>& users = zones_[zone].Users;
    return std::find(users.begin(), users.end(), index) != users.end();
}

bool CImperialGuardian::AddZoneUser(int zone, int index)
{
    if (!ValidZone(zone))
        return false;
    std::lock_guard<std::mutex> lock(usersLock_);
    std::vector<int32_t>& users = zones_[zone].Users;
    if (std::find(users.begin(), users.end(), index) != users.end())
        return false;
    users.push_back(index);
    return true;
}

void CImperialGuardian::DelZoneUser(int zone, int index)
{
    if (!ValidZone(zone))
        return;
    {
        std::lock_guard<std::mutex> lock(usersLock_);
        std::vector<int32_t>& users = zones_[zone].Users;
        const auto it = std::find(users.begin(), users.end(), index);
        if (it == users.end())
            return;
        users.erase(it);
    }
    const bool known = gObjIndexInRange(index);
    gLog.LogAdd("[IMPERIALGUARDIAN] Leave Player Zone [ZONE]:%d, [AccountID]:%s, [Name]:%s", zone,
                known ? gObj[index].AccountID : "", known ? gObj[index].Name : "");
}

void CImperialGuardian::DelUserFromAllZones(int index)
{
    for (int zone = 0; zone < IMPERIAL_GUARDIAN_ZONES; ++zone)
        DelZoneUser(zone, index);
}

std::vector<int> CImperialGuardian::CopyZoneUsers(int zone, bool onEventMaps) const
{
    std::vector<int> copy;
    if (!ValidZone(zone))
        return copy;
    std::lock_guard<std::mutex> lock(usersLock_);
    for (int32_t index : zones_[zone].Users)
    {
        if (!gObjIndexInRange(index) || gObj[index].Connected < PLAYER_CONNECTED)
            continue;
        if (onEventMaps && !OnEventMaps(gObj[index]))
            continue;
        if (copy.size() < IMPERIAL_GUARDIAN_ZONE_USERS)
            copy.push_back(index);
    }
    return copy;
}

bool CImperialGuardian::IsLastZone(int zone) const
{
    if (!ValidZone(zone))
        return false;
    return zone == (zones_[zone].Day == 0 ? 3 : 2);
}

int CImperialGuardian::GetGateNumberFunc(int zone, int day)
{
    if (zone < 0 || zone >= IMPERIAL_GUARDIAN_ZONES)
    {
        gLog.LogAdd("[IMPERIALGUARDIAN][GetGateNumberFunc] Invalid zoneIndex : %d", zone + 1);
        return -1;
    }
    if (day < 0 || day > 6)
        return -1;
    static constexpr int kDayRow[7] = {0, 1, 2, 3, 1, 2, 3};
    return kZoneGates[kDayRow[day]][zone];
}

void CImperialGuardian::SendZoneNotice(int zone, const std::string& text)
{
    for (int index : CopyZoneUsers(zone))
        NoticeSendToUser(index, 0, 0, 0, 0, 0, 0, "%.238s", text.c_str());
}

void CImperialGuardian::GCNotifyRemainTickCountFunc(int zone, int phase)
{
    if (!ValidZone(zone))
        return;
    const IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    RemainTime frame;
    switch (phase)
    {
    case 0:
        frame.left = static_cast<uint32_t>(z.LootLeft);
        break;
    case 1:
        frame.left = static_cast<uint32_t>(z.StandByLeft);
        break;
    case 2:
        frame.left = static_cast<uint32_t>(z.TimeAttackLeft);
        break;
    default:
        gLog.LogAdd("[IMPERIALGUARDIAN][GCNotifyRemainTickCountFunc] Invalid MsgType : %d", phase);
        return;
    }
    frame.phase = static_cast<uint8_t>(phase);
    frame.day = ClientDay(z.Day);
    frame.zone = static_cast<uint16_t>(zone);
    frame.monsters = GetLiveMonsterCount(zone);
    std::vector<int32_t> users;
    {
        std::lock_guard<std::mutex> lock(usersLock_);
        users = z.Users;
    }
    for (int32_t index : users)
        if (gObjIndexInRange(index) && OnEventMaps(gObj[index]) && Playing(gObj[index]))
            ClientPacketSend(index, &frame, sizeof(frame));
}

void CImperialGuardian::Run()
{
    if (Enable == 0)
        return;
    for (int zone = 0; zone < IMPERIAL_GUARDIAN_ZONES; ++zone)
    {
        IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
        switch (z.State)
        {
        case IG_STATE_NONE:
        {
            std::lock_guard<std::mutex> lock(usersLock_);
            if (!z.Users.empty())
                z.State = IG_STATE_ALLKICK;
            break;
        }
        case IG_STATE_TIMEATTACK:
            ProcTimeAttack(zone);
            break;
        case IG_STATE_WAITPLAYER:
            ProcWaitPlayer(zone);
            break;
        case IG_STATE_LOOTTIME:
            ProcLootTime(zone);
            break;
        case IG_STATE_MISSIONFAIL:
            SendMissionFail(zone);
            gLog.LogAdd("[IMPERIALGUARDIAN] MISSION FAIL -> [ZONE]:%d", zone + 1);
            z.State = IG_STATE_ALLKICK;
            break;
        case IG_STATE_ALLKICK:
            ProcAllKick(zone);
            break;
        case IG_STATE_MISSIONCLEAR:
            ProcMissionClear(zone);
            break;
        default:
            break;
        }
        ProcZoneCommon(zone);
    }
    CheckZoneUsers();
}

bool CImperialGuardian::CountDown(int zone, int32_t& left, uint32_t& tick, int phase)
{
    const uint32_t now = GetTickCount();
    const uint32_t passed = now - tick;
    if (passed < 1000)
        return false;
    left = std::max<int32_t>(0, left - static_cast<int32_t>(passed));
    tick = now;
    GCNotifyRemainTickCountFunc(zone, phase);
    return true;
}

void CImperialGuardian::ProcWaitPlayer(int zone)
{
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    if (z.StandByStarted == 0)
    {
        z.StandByTick = GetTickCount();
        z.StandByStarted = 1;
        gLog.LogAdd("[IMPERIALGUARDIAN] BEGIN WAITPLAYER -> [ZONE]:%d", zone + 1);
        GCNotifyRemainTickCountFunc(zone, 1);
        SendZoneNotice(zone, Text(345, {std::to_string(z.StandByLeft / 60000)}));
        return;
    }
    CountDown(zone, z.StandByLeft, z.StandByTick, 1);
    if (z.StandByLeft == 0)
        z.State = IG_STATE_TIMEATTACK;
}

void CImperialGuardian::ProcTimeAttack(int zone)
{
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    if (z.TimeAttackStarted == 0)
    {
        z.TimeAttackTick = GetTickCount();
        z.TimeAttackStarted = 1;
        SendZoneNotice(zone, Text(342));
        SetAttackable(zone, 525);
        SetAttackable(zone, 528);
        RegenMonsterFunc(zone, z.Day, z.Level, false);
        GCNotifyRemainTickCountFunc(zone, 2);
        gLog.LogAdd("[IMPERIALGUARDIAN] BEGIN TIMEATTACK -> [ZONE]:%d", zone + 1);
        gLog.LogAdd("[IMPERIALGUARDIAN] OBJECT COUNT -> [ZONE]:%d [COUNT]:%d", zone + 1,
                    static_cast<int>(z.Monsters.size()));
        if (zone != 0)
            return;
        const std::vector<int> users = CopyZoneUsers(0);
        gLog.LogAdd("[ImperialGuardian] (%d) ImperialGuardian Quest Start (UserCount:%d)", zone + 1,
                    static_cast<int>(users.size()));
        for (int index : users)
        {
            g_EventMapPointIntegration.CountEntry(index, EVENT_MAP_IMPERIAL_GUARDIAN);
            const OBJECT_DATA& o = gObj[index];
            gLog.LogAdd("[ImperialGuardian][EnterCountLimit] ACC:%s, Name:%s, Class:%d, Count:%d ", o.AccountID,
                        o.Name, o.Class, o.EnterCount.ImperialGuardian);
        }
        return;
    }
    if (z.TimeAttackLeft <= 60000 && z.LastMinuteNoticeSent == 0)
    {
        SendZoneNotice(zone, Text(340));
        z.LastMinuteNoticeSent = 1;
    }
    CountDown(zone, z.TimeAttackLeft, z.TimeAttackTick, 2);
    if (IsLastZone(zone))
    {
        if (GetLiveMonsterCount(zone) < 1)
            z.TimeAttackLeft = 0;
    }
    else if (z.TimeAttackLeft > 60000)
    {
        const int minute = z.TimeAttackLeft / 60000 + 1;
        if (minute != z.LastMinuteAnnounced)
        {
            SendZoneNotice(zone, Text(341, {std::to_string(minute)}));
            z.LastMinuteAnnounced = minute;
        }
    }
    if (z.TimeAttackLeft != 0)
        return;
    z.TimeAttackStarted = 0;
    if (GetLiveMonsterCount(zone) > 0)
    {
        z.State = IG_STATE_MISSIONFAIL;
        DeleteZoneMonsters(zone);
    }
    else
    {
        z.State = IsLastZone(zone) ? IG_STATE_MISSIONCLEAR : IG_STATE_LOOTTIME;
        z.Cleared = 1;
    }
    gLog.LogAdd("[IMPERIALGUARDIAN] END TIMEATTACK -> [ZONE]:%d", zone + 1);
}

void CImperialGuardian::ProcLootTime(int zone)
{
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    if (z.LootStarted == 0)
    {
        z.LootTick = GetTickCount();
        z.LootStarted = 1;
        GCNotifyRemainTickCountFunc(zone, 0);
        gLog.LogAdd("[IMPERIALGUARDIAN] BEGIN LOOTTIME -> [ZONE]:%d", zone + 1);
        GCNotifyRemainTickCountFunc(zone, 0);
        if (!IsLastZone(zone))
        {
            SendZoneNotice(zone, Text(343));
            SendZoneNotice(zone, Text(344));
        }
        return;
    }
    CountDown(zone, z.LootLeft, z.LootTick, 0);
    if (z.LootLeft != 0)
        return;
    z.LootStarted = 0;
    gLog.LogAdd("[IMPERIALGUARDIAN] END LOOTTIME -> [ZONE]:%d", zone + 1);
    z.State = IsLastZone(zone) ? IG_STATE_ALLKICK : IG_STATE_MISSIONFAIL;
    DeleteZoneMonsters(zone);
}

void CImperialGuardian::ProcMissionClear(int zone)
{
    GiveMissionReward(zone);
    gLog.LogAdd("[IMPERIALGUARDIAN] SUCCESS MISSION CLEAR  -> [ZONE]:%d", zone + 1);
    for (int index : CopyZoneUsers(zone, true))
        gLog.LogAdd("[IMPERIALGUARDIAN] MISSION CLEAR USER ->[AccountID]:%s [Name]:%s", gObj[index].AccountID,
                    gObj[index].Name);
    zones_[zone].State = IG_STATE_LOOTTIME;
}

void CImperialGuardian::ProcAllKick(int zone)
{
    for (int index : CopyZoneUsers(zone))
    {
        gObjMoveGate(index, kExitGate);
        gLog.LogAdd("[IMPERIALGUARDIAN] Leave Player Zone -> [ZONE]:%d [AccountID]:%s [Name]:%s", zone + 1,
                    gObj[index].AccountID, gObj[index].Name);
    }
    InitZone(zone);
    gLog.LogAdd("[IMPERIALGUARDIAN] ALL KICK USER -> [ZONE]:%d", zone + 1);
}

void CImperialGuardian::ProcZoneCommon(int zone)
{
    const int today = Today();
    if (today != lastWeekday_)
    {
        lastWeekday_ = today;
        DayNumber = platform::rand() % 4;
        gLog.LogAdd("[IMPERIALGUARDIAN] Day of the week %d, day number %d", today, DayNumber);
    }
    RestoreMonsterState(zone);
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    if (z.State == IG_STATE_NONE)
        return;
    if (z.State == IG_STATE_TIMEATTACK && z.MonstersSpawned != 0 && GetLiveMonsterCount(zone) < 1)
    {
        SetAttackable(zone, 524);
        SetAttackable(zone, 526);
        SetAttackable(zone, 527);
    }
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(usersLock_);
        empty = z.Users.empty();
    }
    if (empty)
    {
        DeleteZoneMonsters(zone);
        InitZone(zone);
    }
}

void CImperialGuardian::CheckZoneUsers()
{
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        OBJECT_DATA& o = gObj[index];
        const int zone = GetUserZone(index);
        if (!Playing(o) || !OnEventMaps(o))
        {
            if (zone >= 0)
                DelUserFromAllZones(index);
            continue;
        }
        if ((o.Authority & 0x02) != 0 || (o.Authority & 0x20) != 0)
            continue;
        if (zone >= 0)
        {
            if (!gParty.IsParty(o.PartyNumber))
            {
                gObjMoveGate(index, kExitGate);
                gLog.LogAdd("[IMPERIALGUARDIAN][ Invalid User ] User is not a party [%s][%s]", o.AccountID, o.Name);
            }
            continue;
        }
        if (o.Teleport == 0 && o.STATE == OBJ_STATE_PRESENT && o.Live != 0)
        {
            gObjMoveGate(index, kExitGate);
            gLog.LogAdd("[IMPERIALGUARDIAN][ Invalid User ] [%s][%s]", o.AccountID, o.Name);
        }
    }
}
