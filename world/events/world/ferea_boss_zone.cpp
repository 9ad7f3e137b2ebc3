#include "world/events/world/ferea_boss_zone.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"

#include <pugixml.hpp>

FereaBossZone g_FereaBossZone;

namespace
{
constexpr int kBallClass = 735;
constexpr int kBossClass = 734;
constexpr int kEntranceGate = 509;
constexpr int kAlarmNotice = 794;
constexpr int kMaxGroupMonsters = 40;
constexpr COLORREF kRed = RGB(0, 0, 255); // the value 0xFF0000 as the log reads it

// The five areas of the zone-gate message. The last one ends below its start as the client knows it; the
// server changes none of its own cells for them.
const std::vector<MapCellArea> kGateAreas = {
    {49, 121, 52, 124}, {53, 120, 57, 125}, {58, 120, 60, 124}, {61, 119, 64, 126}, {60, 125, 60, 0}};

bool PlayingUser(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING && o.Type == OBJ_USER;
}

template <class Visit> void ForEachUser(Visit visit)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        visit(gObj[i]);
}

void SendZoneGate(int index, bool open)
{
    const std::vector<uint8_t> frame = MapAttributeFrame(MAP_ATTR_WALL, !open, kGateAreas);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void NoticeToUsers(const std::string& text)
{
    EventNoticeTextToAll(text);
    gLog.LogAdd("%s", text.c_str());
}
}

FereaBossZone::FereaBossZone() = default;

void FereaBossZone::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "Error - cannot load %s file (%s)"))
        return;
    const pugi::xml_node root = doc.child("FereaBattle");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_FEREA);
    RespawnDieBossType = event_xml::Int(root, "RespawnDieBossType");
    if (RespawnDieBossType != 0 && RespawnDieBossType != 1)
    {
        gLog.LogAddColor(LOG_RED, "[FereaBossZone] RespawnDieBossType %d is neither 0 nor 1: respawn mode taken",
                         RespawnDieBossType);
        RespawnDieBossType = 1;
    }
    BossRegenTime = event_xml::Int(root, "BossRegenTime");
    Duration = event_xml::Int(root, "EventDuration");
    AlarmTime = event_xml::Int(root, "AlarmTime");
    HPRecoveryValue = event_xml::Int(root.child("HPRecovery"), "Value");
    const pugi::xml_node skills = root.child("Skills");
    WhirlWindDamagePercent = event_xml::Int(skills, "WhirlWindDamagePercent");
    WhirlWindDistance = event_xml::Int(skills, "WhirlWindDistance");
    LandMineDamagePercent = event_xml::Int(skills, "LandMineDamagePercent");
    RoarDistance = event_xml::Int(skills, "RoarDistance");
    const pugi::xml_node box = root.child("SummonMonsterPos");
    SummonBox[0] = event_xml::Int(box, "StartX");
    SummonBox[1] = event_xml::Int(box, "StartY");
    SummonBox[2] = event_xml::Int(box, "EndX");
    SummonBox[3] = event_xml::Int(box, "EndY");
    MaxMonster = event_xml::Int(box, "MaxMonster");
    if (root)
    {
        for (const pugi::xml_node& row : event_xml::Rows(root.child("CrystalBall"), "Phase"))
        {
            const int number = event_xml::Int(row, "Number");
            if (number < 0 || number > 4)
            {
                gLog.LogAddColor(LOG_RED, "[FereaBossZone] Phase row refused: Number %d is outside 0-4", number);
                continue;
            }
            PhaseLife[number] = event_xml::Int(row, "Life");
        }
        int n = 0;
        for (const pugi::xml_node& row : event_xml::Rows(root.child("SummonMonsterInfo"), "Group"))
        {
            if (n >= 10)
                break;
            Groups[n++] = {event_xml::Int(row, "Number"), event_xml::Int(row, "Index"), event_xml::Int(row, "Count")};
        }
    }
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[FereaBossZone]");
    gLog.LogAddColor(kRed, "[FereaBossZone] File is loaded");
}

void FereaBossZone::Init()
{
    InitFrame(EVENT_SWITCH_FEREA, [this] {
        DeleteEventObject(ObjectIndex);
        AlarmMinuteNow = LastAlarmMinute = -1;
        SyncStartTime();
    });
}

void FereaBossZone::Run()
{
    RunTwoStateTick(*this);
}

void FereaBossZone::ProcState_Waiting()
{
    if (SecondsLeft > 0 && SecondsLeft <= AlarmTime * 60)
    {
        AlarmMinuteNow = CountdownMinute(SecondsLeft);
        if (AlarmMinuteNow != LastAlarmMinute)
        {
            LastAlarmMinute = AlarmMinuteNow;
            // The text is data: only its first number field takes the minute.
            const char* text = gLanguage.GetText(kAlarmNotice);
            EventNoticeTextToAll(FormatTextWithNumber(text != nullptr ? text : "", AlarmMinuteNow + 1));
        }
    }
    if (SecondsLeft > 0)
        return;
    State = 2;
    StartBattle();
}

void FereaBossZone::ProcState_Running()
{
    // The window's end leaves a ball or a boss where it stands.
    if (SecondsLeft > 0)
        return;
    State = 1;
    SyncStartTime();
}

void FereaBossZone::StartBattle()
{
    AddZoneMonster(kBallClass, 24, 123, 25, 124, 0);
    SendNoticeToAll(1);
    gLog.LogAdd("[FereaBossZone][CrystalBallRegen] Create");
    AlarmMinuteNow = LastAlarmMinute = -1;
    Arm(Duration * 60);
}

void FereaBossZone::FereaBossZoneInit()
{
    if (!EventSwitchOn(EVENT_SWITCH_FEREA))
    {
        Enable = 0;
        return;
    }
    if (Enable != 1)
        return;
    if (AddZoneMonster(kBallClass, 24, 123, 25, 124, 0) < 0)
    {
        gLog.LogAdd("[FereaBossZone][FereaBossZoneInit] FAIL!!!");
        return;
    }
    SendNoticeToAll(1);
    gLog.LogAdd("[FereaBossZone][FereaBossZoneInit] Create..");
    RegenPending = 0;
}

void FereaBossZone::CrystalBallRegen()
{
    if (!EventSwitchOn(EVENT_SWITCH_FEREA))
    {
        Enable = 0;
        return;
    }
    if (Enable != 1 || RegenPending == 0 || static_cast<int32_t>(GetTickCount() - RegenDue) < 0)
        return;
    RegenDue = 0;
    FereaBossZoneInit();
    gLog.LogAdd("[FereaBossZone][CrystalBallRegen] Successfull..");
}

void FereaBossZone::SendNoticeToAll(int kind) const
{
    if (kind < 1 || kind > 3)
        return;
    const char* text = gLanguage.GetText(710 + kind);
    NoticeToUsers(text != nullptr ? text : "");
}

int FereaBossZone::AddZoneMonster(int monsterClass, int x1, int y1, int x2, int y2, int attribute)
{
    const int index = gObjAddMonster(FEREA_MAP);
    if (index < 0)
    {
        gLog.LogAdd("[FereaBossZone][SummonMon] AddMonster fail!! [INDEX]:%d", monsterClass);
        return -1;
    }
    OBJECT_DATA& o = gObj[index];
    o.PosNum = -1;
    o.MapNumber = FEREA_MAP;
    int16_t x = o.X;
    int16_t y = o.Y;
    // The box's far edge is included.
    if (GetRandomFreePositionInBox(FEREA_MAP, x1, y1, x2 + 1, y2 + 1, x, y))
    {
        o.X = x;
        o.Y = y;
    }
    o.TX = o.MoveTargetX = o.X;
    o.TY = o.MoveTargetY = o.Y;
    o.StartX = static_cast<uint8_t>(o.X);
    o.StartY = static_cast<uint8_t>(o.Y);
    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
    o.RegenOk = 0;
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
    {
        gObjDel(index);
        gLog.LogAdd("[FereaBossZone][Error] error : %s %d", __FILE__, __LINE__);
        return -1;
    }
    if (attribute >= 1)
        o.ElementNumber = attribute == 6 ? 1 + platform::rand() % 5 : attribute;
    o.MoveRange = 60;
    gLog.LogAdd("[FereaBossZone][SummonMonster] MonsterIndex: %d/%s, MapNumber: %d, X: %d, Y: %d ", monsterClass,
                o.Name, FEREA_MAP, o.X.Value(), o.Y.Value());
    return index;
}

void FereaBossZone::CheckCrystalBallPhase(OBJECT_DATA* ball)
{
    if (ball == nullptr || ball->MaxLife <= 0)
        return;
    const auto p = static_cast<int8_t>(static_cast<int>(ball->Life * 100 / ball->MaxLife));
    for (int i = 0; i < 4; ++i)
    {
        if (!(PhaseLife[i] > p && p > PhaseLife[i + 1]))
            continue;
        if (PhaseSummoned[i] == 1)
            return;
        if (PhaseSummoned[i] == 0)
        {
            SummonPhaseGroup(i);
            PhaseSummoned[i] = 1;
            return;
        }
    }
}

void FereaBossZone::SummonPhaseGroup(int phase)
{
    for (const FereaGroupRow& row : Groups)
    {
        if (row.Phase != phase)
            continue;
        for (int n = 0; n < row.Count; ++n)
        {
            if (SummonedCount >= kMaxGroupMonsters)
            {
                gLog.LogAdd("[FereaBossZone][SummonMon] AddMonster fail!! [GROUP]:%d", phase);
                return;
            }
            if (AddZoneMonster(row.Class, SummonBox[0], SummonBox[1], SummonBox[2], SummonBox[3], 6) < 0)
            {
                gLog.LogAdd("[FereaBossZone][SummonMon] AddMonster fail!! [nIndex]:%d", -1);
                return;
            }
            ++SummonedCount;
        }
    }
}

void FereaBossZone::SummonBossMon()
{
    g_FereaBoss.Reset();
    const int boss = AddZoneMonster(kBossClass, 27, 122, 28, 123, 6);
    if (boss < 0)
    {
        gLog.LogAdd("[FereaBossZone][SummonBossMon] SummonBoss fail!! [INDEX]:%d", kBossClass);
        return;
    }
    gObj[boss].Dir = 3;
    SetZoneState(1);
    SendZoneInfoToMap(true);
    MoveUsersOutOfGate();
    gLog.LogAdd("[FereaBossZone] SummonBoss");
    const uint8_t appeared[4] = {0xC1, 4, 0xF9, 0x12};
    const OBJECT_DATA& b = gObj[boss];
    ForEachUser([&](OBJECT_DATA& o) {
        if (!PlayingUser(o) || o.CloseCount >= 0 || o.MapNumber != FEREA_MAP)
            return;
        if (gObjIsInSight(o.m_Index, b.X, b.Y) == 1)
            ClientPacketSend(o.m_Index, appeared, sizeof appeared);
        if (!InFereaZoneBox(o.X, o.Y))
            return;
        gLog.LogAdd("FEREA BOSS ZONE:Start User Info");
        gLog.LogAdd("[FereaBossZone] FEREA BOSS ZONE:Start User Info %s:%s:Map[%d:%d:%d]:Class[%d]:Str[%d]:Dex[%d]:"
                    "Vit[%d]:Ene[%d]:LS[%d]",
                    o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(), o.Class, o.Strength,
                    o.Dexterity, o.Vitality, o.Energy, o.Leadership);
    });
}

void FereaBossZone::FereaBossDie(int /*index*/)
{
    ResetZone(true);
}

void FereaBossZone::CrystalBallRegenTime()
{
    ResetZone(false);
}

void FereaBossZone::ResetZone(bool died)
{
    DeleteZoneMonsters();
    std::fill(std::begin(PhaseSummoned), std::end(PhaseSummoned), uint8_t{0});
    SummonedCount = 0;
    ZoneState = 0;
    g_FereaBoss.Reset();
    if (died)
    {
        SendZoneInfoToMap(false);
        SetZoneState(0);
        SendNoticeToAll(3);
    }
    else
    {
        SetZoneState(0);
        SendZoneInfoToMap(false);
        SendNoticeToAll(2);
    }
    if (RespawnDieBossType == 1)
    {
        RegenPending = 1;
        RegenDue = GetTickCount() + static_cast<uint32_t>(BossRegenTime) * 60000u;
        gLog.LogAdd("[FereaBossZone][CrystalBallRegenTime] successfull..");
    }
}

void FereaBossZone::DeleteZoneMonsters()
{
    gObjForEachInPlayInBox(FEREA_MAP, kFereaZoneBox, 0, ObjectFirstUserIndex(), [](int i) {
        if (gObj[i].Type == OBJ_MONSTER)
            gObjDel(i);
    });
}

void FereaBossZone::SetZoneState(int state)
{
    ZoneState = state;
    ForEachUser([&](OBJECT_DATA& o) {
        if (PlayingUser(o) && o.MapNumber == FEREA_MAP)
            SendZoneStateToUser(o.m_Index);
    });
}

void FereaBossZone::SendZoneStateToUser(int index) const
{
    const uint8_t frame[5] = {0xC1, 5, 0xF9, 0x11, static_cast<uint8_t>(ZoneState)};
    ClientPacketSend(index, frame, sizeof frame);
}

void FereaBossZone::SendZoneInfoToMap(bool open) const
{
    ForEachUser([&](OBJECT_DATA& o) {
        if (o.MapNumber == FEREA_MAP && o.Connected > PLAYER_LOGGED)
            SendZoneGate(o.m_Index, open);
    });
}

void FereaBossZone::SendZoneInfoToUser(int index) const
{
    if (ZoneState == 0 || !gObjIndexInRange(index) || gObj[index].Connected <= PLAYER_LOGGED)
        return;
    SendZoneGate(index, ZoneState == 1);
}

void FereaBossZone::MoveUsersOutOfGate()
{
    ForEachUser([](OBJECT_DATA& o) {
        if (o.MapNumber == FEREA_MAP && o.Connected > PLAYER_LOGGED && InFereaEntranceBox(o.X, o.Y))
            gObjMoveGate(o.m_Index, kEntranceGate);
    });
}

bool FereaBossZone::IsInBossZone(int index) const
{
    if (!gObjIndexInRange(index))
        return false;
    const OBJECT_DATA& o = gObj[index];
    return o.Connected == PLAYER_PLAYING && o.MapNumber == FEREA_MAP && InFereaZoneBox(o.X, o.Y) && ZoneState == 1;
}

bool FereaBossZone::IsAnyUserInZone() const
{
    bool any = false;
    gObjForEachInPlayInBox(FEREA_MAP, kFereaZoneBox, ObjectFirstUserIndex(), ObjectTableCount(),
                           [&](int) { any = true; });
    return any;
}

int FereaBossZone::CheckTeleportTarget(int index, int x, int y) const
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return 0;
    if (ZoneState == 0)
        return 1;
    const OBJECT_DATA& o = gObj[index];
    if (ZoneState == 1 && InFereaZoneBox(o.X, o.Y) && InFereaZoneBox(x, y))
        return 1;
    if (ZoneState == 1 && InFereaZoneBox(x, y))
        return 0;
    return 1;
}

void FereaBossZoneOnLogIn(OBJECT_DATA& obj)
{
    if (obj.MapNumber == FEREA_MAP)
        g_FereaBossZone.SendZoneStateToUser(obj.m_Index);
}

void FereaBossZoneOnBossHit(OBJECT_DATA& v)
{
    if (v.Class == 735)
        g_FereaBossZone.CheckCrystalBallPhase(&v);
}

void FereaBossZoneOnArrival(OBJECT_DATA& obj, int index)
{
    if (obj.MapNumber == 112)
        g_FereaBossZone.SendZoneInfoToUser(index);
}

void FereaBossZoneOnDeathMessage(MonsterDeathMessage& message)
{
    const OBJECT_DATA& o = message.monster;
    switch (o.Class)
    {
    case 735:
        gLog.LogAdd("FEREA BOSS ZONE:Crystal Ball Destroy");
        g_FereaBossZone.SummonBossMon();
        break;
    case 733:
        gLog.LogAdd("FEREA BOSS ZONE:Ferea Dark Knight Die");
        g_FereaBoss.DarkKnightDie();
        break;
    case 734:
        gLog.LogAdd("FEREA BOSS ZONE:Ferea Load Die");
        g_FereaBossZone.FereaBossDie(o.m_Index);
        break;
    default:
        break;
    }
}
