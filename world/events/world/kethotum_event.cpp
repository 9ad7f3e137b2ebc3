#include "world/events/world/kethotum_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/drops/event_item_bags.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/moments.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

CKethotumEvent g_KethotumEvent;

namespace
{
constexpr int kMap = 116;
constexpr int16_t kEventMonsterRange = 62;
constexpr int kGateOut = 17;
constexpr COLORREF kWhite = RGB(255, 255, 255);
const MapCellArea kBridge{123, 30, 129, 53};

struct Reward
{
    int monsterClass;
    int bag;
};
constexpr Reward kRewards[] = {{80, 112}, {82, 113}, {501, 114}, {42, 115}};

void NoticeAll(const std::string& text)
{
    NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", text.c_str());
    gLog.LogAddColor(kWhite, "%s", text.c_str());
}

void NoticeMap(const char* text)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].MapNumber == kMap)
            NoticeSendToUser(i, 1, 0, 0, 0, 0, 0, "%s", text);
    gLog.LogAddColor(kWhite, "%s", text);
}

std::string Minutes(const char* lead, int minutes)
{
    return std::string(lead) + std::to_string(minutes) + " minute(s)";
}
}

CKethotumEvent::CKethotumEvent()
{
    State = KETHOTUM_EMPTY;
}

void CKethotumEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Kethotum Event] Info file Load Fail [%s] [%s]"))
        return;
    const pugi::xml_node root = doc.child("KethotumEvent");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_BURNING_KETHOTUM);
    ToOpen = event_xml::Int(root, "ToOpen");
    PlayDuration = event_xml::Int(root, "PlayDuration");
    ToClose = event_xml::Int(root, "ToClose");
    AfterCloseTime = event_xml::Int(root, "AfterCloseTime");
    RewardOn = event_xml::Int(root, "RewarItemOn", 1) != 0 ? 1 : 0;
    const pugi::xml_node money = root.child("Money").child("Drop");
    MoneyMinimum = event_xml::Int(money, "Minimum", 1000);
    MoneyMaximum = event_xml::Int(money, "Maximum", 100000);
    Schedule = event_xml::Schedule(root.child("Schedule"), "Start", "[Kethotum Event]");
    Groups.clear();
    Waves.clear();
    Monsters.clear();
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Group"), "Info"))
        Groups.push_back({event_xml::Int(row, "Index"), event_xml::Int(row, "Rate")});
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Spawn"), "Info"))
        Waves.push_back({event_xml::Int(row, "Index"), event_xml::Int(row, "Group"), event_xml::Int(row, "SpawnMinute")});
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Monster"), "Spawn"))
    {
        const KethotumMonster m{event_xml::Int(row, "Index"), event_xml::Int(row, "Group"),
                                event_xml::Int(row, "MobID"),  event_xml::Int(row, "Count"),
                                event_xml::Int(row, "X"),      event_xml::Int(row, "Y"),
                                event_xml::Int(row, "TX"),     event_xml::Int(row, "TY")};
        // The box runs from X up to TX and from Y up to TY, both excluded: an empty one has no cell to draw.
        if (m.TX <= m.X || m.TY <= m.Y)
        {
            gLog.LogAddColor(LOG_RED,
                             "[Kethotum Event] Monster row refused: empty box X %d TX %d Y %d TY %d (group %d wave %d)",
                             m.X, m.TX, m.Y, m.TY, m.Index, m.Group);
            continue;
        }
        Monsters.push_back(m);
    }
}

void CKethotumEvent::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_BURNING_KETHOTUM))
        Enable = 0;
    if (Enable == 1)
    {
        SetEmpty();
        return;
    }
    State = KETHOTUM_BLANK;
    gLog.LogAdd("[Kethotum Event] SetState BLANK");
}

void CKethotumEvent::SetEmpty()
{
    State = KETHOTUM_EMPTY;
    BridgeOpened = 0;
    AlarmMinute = -1;
    NextWave = 1;
    DrawnGroup = 0;
    DeleteEventMonsters();
    MoveUsersOut();
    SyncStartTime();
    if (State == KETHOTUM_EMPTY)
        gLog.LogAdd("[Kethotum Event] SetState EMPTY");
}

void CKethotumEvent::SyncStartTime()
{
    if (!NextStart())
    {
        State = KETHOTUM_BLANK;
        gLog.LogAdd("[Kethotum Event] SetState BLANK");
        return;
    }
    gLog.LogAdd("[Kethotum Event] Sync Start Time. [%d] min remain", SecondsLeft / 60);
}

void CKethotumEvent::Run()
{
    switch (TickState())
    {
    case KETHOTUM_EMPTY:
        ProcState_Empty();
        break;
    case KETHOTUM_STAND:
        ProcState_Stand();
        break;
    case KETHOTUM_START:
        ProcState_Start();
        break;
    case KETHOTUM_CLEAN:
        if (SecondsLeft < 1)
            SetEmpty();
        break;
    default:
        break;
    }
}

void CKethotumEvent::ProcState_Empty()
{
    if (SecondsLeft > 0 && SecondsLeft <= ToOpen * 60)
    {
        const int32_t m = CountdownMinute(SecondsLeft);
        if (m != AlarmMinute)
        {
            AlarmMinute = m;
            // Counts down to the opening: nothing is closing yet.
            NoticeAll(Minutes("[Kethotum Event] will open in ", m + 1));
        }
    }
    if (SecondsLeft > 0)
        return;
    NoticeAll(Minutes("[Kethotum Event] will start in ", ToClose));
    State = KETHOTUM_STAND;
    AlarmMinute = -1;
    BridgeOpened = 0;
    Arm(ToClose * 60);
    gLog.LogAdd("[Kethotum Event] SetState STAND");
}

void CKethotumEvent::ProcState_Stand()
{
    if (SecondsLeft > 0 && SecondsLeft <= 60 && BridgeOpened == 0)
    {
        SetBridge(false);
        NoticeMap("[Kethotum Event] Bridge unlocked, enter the hunting area.");
        BridgeOpened = 1;
    }
    if (SecondsLeft > 0)
        return;
    SetBridge(true);
    NoticeMap("[Kethotum Event] Bridge blocked, it is not possible to enter the hunting area.");
    NoticeAll("[Kethotum Event] started");
    State = KETHOTUM_START;
    StartPlay();
}

void CKethotumEvent::StartPlay()
{
    Arm(PlayDuration * 60);
    AlarmMinute = -1;
    if (DrawnGroup == 0)
        DrawnGroup = DrawRatedRow(Groups, "[Kethotum Event]");
    gLog.LogAdd("[Kethotum Event] SetState START");
}

void CKethotumEvent::ProcState_Start()
{
    if (WaveDue(Waves, DrawnGroup, NextWave, (PlayDuration * 60 - SecondsLeft) / 60))
    {
        SpawnWave(DrawnGroup, NextWave);
        ++NextWave;
    }
    if (SecondsLeft >= 1)
        return;
    NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", "[Kethotum Event] Ended.");
    gLog.LogAddColor(kWhite, "[Kethotum Event] Ended..");
    State = KETHOTUM_CLEAN;
    AlarmMinute = -1;
    BridgeOpened = 0;
    SetBridge(true);
    MoveUsersOut();
    Arm(AfterCloseTime * 60);
    gLog.LogAdd("[Kethotum Event] SetState CLEAN");
}

void CKethotumEvent::SpawnWave(int32_t group, int32_t wave)
{
    for (const KethotumMonster& row : Monsters)
    {
        if (row.Index != group || row.Group != wave || row.Count <= 0)
            continue;
        const int x1 = std::max(1, std::min(row.X, 255));
        const int x2 = std::min(std::max(1, row.TX), 255);
        const int y1 = std::max(1, std::min(row.Y, 255));
        const int y2 = std::min(std::max(1, row.TY), 255);
        // The grid's edge can still empty a box the loader kept.
        if (x2 <= x1 || y2 <= y1)
            continue;
        for (int32_t n = 0; n < row.Count; ++n)
        {
            for (int attempt = 0; attempt < 10; ++attempt)
            {
                const int x = x1 + platform::rand() % (x2 - x1);
                const int y = y1 + platform::rand() % (y2 - y1);
                if (MapC[kMap].GetCellAttribute(x, y) != 0)
                    continue;
                const int index = PutUpEventObject({kMap, x, y, x, y, 0, row.MobID});
                if (index >= 0)
                {
                    OBJECT_DATA& o = gObj[index];
                    o.MoveRange = kEventMonsterRange;
                    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
                    o.RegenOk = 0;
                }
                break;
            }
        }
    }
}

void CKethotumEvent::DeleteEventMonsters()
{
    for (int i = 0; gObj != nullptr && i < ObjectFirstUserIndex(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.MapNumber == kMap && o.Connected == PLAYER_PLAYING && o.MoveRange == kEventMonsterRange)
            gObjDel(i);
    }
}

void CKethotumEvent::MoveUsersOut()
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].MapNumber == kMap)
            gObjMoveGate(i, kGateOut);
}

void CKethotumEvent::SetBridge(bool closed)
{
    SetMapAreaBits(kMap, MAP_ATTR_WALL, closed, kBridge);
    const std::vector<uint8_t> frame = MapAttributeFrame(MAP_ATTR_WALL, !closed, {kBridge});
    AllUsersPacketSend(frame.data());
}

void CKethotumEvent::GiveKillReward(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    if (monster == nullptr)
        return;
    const int top = gObjMonsterGetTopHitDamageUser(monster);
    OBJECT_DATA* receiver = gObjIndexInRange(top) ? &gObj[top] : killer;
    if (receiver == nullptr || monster->MapNumber != kMap || receiver->Type != OBJ_USER)
        return;
    for (const Reward& r : kRewards)
        if (r.monsterClass == monster->Class)
            g_EventItemsBagManager.DropItemsAround2x2(r.bag, receiver->m_Index, monster->m_Index);
}

void KethotumOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (v.MapNumber == 116 && g_KethotumEvent.RewardOn != 0)
        g_KethotumEvent.GiveKillReward(&v, &death.killer);
}
