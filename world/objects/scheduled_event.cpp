#include "world/objects/scheduled_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

ScheduledEventFrame::ScheduledEventFrame() : LastTick(GetTickCount())
{
}

int32_t ScheduledEventFrame::TickState()
{
    const uint32_t now = GetTickCount();
    if (now - LastTick < 1000)
        return 0;
    LastTick = now;
    SecondsLeft = static_cast<int32_t>(TargetTime - static_cast<int64_t>(platform::Now()));
    return State;
}

bool ScheduledEventFrame::NextStart()
{
    if (Schedule.empty())
        return false;
    const int64_t now = platform::Now();
    CScheduleManager calculator(now);
    for (const EventScheduleEntry& entry : Schedule)
        calculator.AddSchedule(entry);
    const std::optional<int64_t> next = calculator.GetNextTime();
    if (!next)
        return false;
    SecondsLeft = static_cast<int32_t>(*next - now);
    TargetTime = *next;
    return true;
}

void ScheduledEventFrame::SyncStartTime()
{
    if (!NextStart())
        State = 0;
}

void ScheduledEventFrame::Arm(int32_t seconds)
{
    SecondsLeft = seconds;
    TargetTime = static_cast<int64_t>(platform::Now()) + seconds;
}

bool ScheduledEventFrame::InitFrame(int eventSwitch, const std::function<void()>& cleanUp)
{
    if (!EventSwitchOn(eventSwitch))
    {
        Enable = 0;
        return false;
    }
    if (Enable == 0)
    {
        State = 0;
        return false;
    }
    State = 1;
    if (cleanUp)
        cleanUp();
    else
    {
        DeleteEventObject(ObjectIndex);
        SyncStartTime();
    }
    return true;
}

bool ScheduledEventFrame::StartWhenDue(const std::function<void()>& announce, const std::function<void()>& putUp)
{
    if (SecondsLeft > 0)
        return false;
    announce();
    State = 2;
    putUp();
    Arm(Duration * 60);
    return true;
}

bool ScheduledEventFrame::EndWhenDue(const std::function<void()>& announce)
{
    if (SecondsLeft > 0)
        return false;
    announce();
    State = 1;
    DeleteEventObject(ObjectIndex);
    SyncStartTime();
    return true;
}

bool EventSwitchOn(int eventSwitch)
{
    return eventSwitch < 0 || gConfigread.IsEventSwitchOn(eventSwitch);
}

void EventNoticeTextToAll(const std::string& text)
{
    NoticePacket frame;
    NoticeMake(frame, 0, text);
    AllUsersPacketSend(reinterpret_cast<const uint8_t*>(&frame));
}

void EventNoticeToAll(int32_t messageNumber)
{
    EventNoticeTextToAll(gLanguage.GetText(messageNumber));
}

void DeleteEventObject(HeldObject& held)
{
    if (const int index = held; index >= 0)
        gObjDel(index);
    held = -1;
}

int PutUpEventObject(const EventSpawn& spawn)
{
    const int index = TakeEventObjectSlot(spawn);
    return index >= 0 && FillEventObject(index, spawn.monsterClass) ? index : -1;
}

int TakeEventObjectSlot(const EventSpawn& spawn)
{
    const int index = gObjAddMonster(spawn.map);
    if (index < 0)
        return -1;
    OBJECT_DATA& o = gObj[index];
    o.PosNum = -1;
    o.MapNumber = static_cast<uint16_t>(spawn.map);
    o.X = static_cast<int16_t>(spawn.x);
    o.Y = static_cast<int16_t>(spawn.y);
    o.TX = o.MoveTargetX = static_cast<int16_t>(spawn.targetX);
    o.TY = o.MoveTargetY = static_cast<int16_t>(spawn.targetY);
    o.StartX = o.RegenMapX = static_cast<uint8_t>(spawn.x);
    o.StartY = o.RegenMapY = static_cast<uint8_t>(spawn.y);
    o.Dir = static_cast<uint8_t>(spawn.dir);
    return index;
}

bool FillEventObject(int index, int monsterClass)
{
    if (gObjInitMonsterByClass(index, monsterClass) != 0)
        return true;
    gObjDel(index);
    return false;
}

int32_t CountdownMinute(int32_t secondsLeft)
{
    return secondsLeft / 60 - (secondsLeft % 60 == 0 ? 1 : 0);
}

int32_t DrawRatedRow(const std::vector<EventRatedRow>& rows, const char* tag)
{
    const bool drawable =
        std::any_of(rows.begin(), rows.end(), [](const EventRatedRow& r) { return r.Rate > 0 && r.Index != 0; });
    if (!drawable)
    {
        gLog.LogAddColor(LOG_RED, "%s no monster set has a positive Rate: the run sends no waves", tag);
        return 0;
    }
    for (;;)
        for (const EventRatedRow& r : rows)
            if (static_cast<int32_t>(LargeRandomNext() % 100) < r.Rate && r.Index != 0)
                return r.Index;
}

bool WaveDue(const std::vector<EventWaveRow>& waves, int32_t group, int32_t wave, int32_t minute)
{
    return group != 0 && std::any_of(waves.begin(), waves.end(), [&](const EventWaveRow& w) {
               return w.Index == group && w.Group == wave && w.SpawnMinute == minute;
           });
}

std::vector<uint8_t> MapAttributeFrame(uint8_t bits, bool clear, const std::vector<MapCellArea>& areas)
{
    std::vector<uint8_t> frame = {0xC1, 0, 0x46, 0x00, bits, static_cast<uint8_t>(clear ? 1 : 0),
                                  static_cast<uint8_t>(areas.size())};
    for (const MapCellArea& a : areas)
        frame.insert(frame.end(), {a.x1, a.y1, a.x2, a.y2});
    frame[1] = static_cast<uint8_t>(frame.size());
    return frame;
}

void SetMapAreaBits(int map, uint8_t bits, bool set, const MapCellArea& area)
{
    uint8_t* grid = IsValidMapNumber(map) ? MapC[map].Grid() : nullptr;
    if (grid == nullptr)
        return;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x)
        {
            uint8_t& cell = grid[y * MAP_GRID_SIDE + x];
            cell = set ? static_cast<uint8_t>(cell | bits) : static_cast<uint8_t>(cell & ~bits);
        }
}

bool GetRandomPositionInMapBox(int map, int x1, int y1, int x2, int y2, int16_t& x, int16_t& y)
{
    if (map < 0 || map > 116)
        return false;
    return GetRandomFreePositionInBox(map, x1, y1, x2, y2, x, y);
}

namespace event_xml
{
bool Load(pugi::xml_document& doc, const std::string& path, const char* failFormat)
{
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox(failFormat, path.c_str(), result.description());
        return false;
    }
    return true;
}

bool LoadLogged(pugi::xml_document& doc, const std::string& path, const char* failFormat)
{
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.LogAdd(failFormat, path.c_str(), result.description());
        return false;
    }
    return true;
}

uint8_t Enabled(const pugi::xml_node& root, int eventSwitch)
{
    return EventSwitchOn(eventSwitch) && root && Flag(root, "Enable") ? 1 : 0;
}

bool Flag(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_bool(false);
}

int32_t Int(const pugi::xml_node& node, const char* name, int32_t missing)
{
    return node.attribute(name).as_int(missing);
}

float Real(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_float(0.0f);
}

std::vector<pugi::xml_node> Rows(const pugi::xml_node& parent, const char* firstName)
{
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node row = parent.child(firstName); row; row = row.next_sibling())
        if (row.type() == pugi::node_element)
            rows.push_back(row);
    return rows;
}

namespace
{
bool FieldOk(int32_t value, int32_t low, int32_t high)
{
    return value == -1 || (value >= low && value <= high);
}
}

std::optional<EventScheduleEntry> ScheduleRow(const pugi::xml_node& row, const char* tag)
{
    EventScheduleEntry e;
    e.Year = Int(row, "Year");
    e.Month = Int(row, "Month");
    e.Day = Int(row, "Day");
    e.DayOfWeek = Int(row, "DayOfWeek");
    e.Hour = Int(row, "Hour");
    e.Minute = Int(row, "Minute");
    e.Second = Int(row, "Second");
    if (FieldOk(e.Year, 1900, 1000000) && FieldOk(e.Month, 1, 12) && FieldOk(e.Day, 1, 31) &&
        FieldOk(e.DayOfWeek, 1, 7) && FieldOk(e.Hour, 0, 23) && FieldOk(e.Minute, 0, 59) && FieldOk(e.Second, 0, 59))
        return e;
    gLog.LogAddColor(LOG_RED,
                     "%s schedule row refused: a field out of its range (Year %d Month %d Day %d DayOfWeek %d "
                     "Hour %d Minute %d Second %d)",
                     tag, e.Year, e.Month, e.Day, e.DayOfWeek, e.Hour, e.Minute, e.Second);
    return std::nullopt;
}

std::vector<EventScheduleEntry> Schedule(const pugi::xml_node& scheduleNode, const char* rowName, const char* tag)
{
    std::vector<EventScheduleEntry> schedule;
    for (const pugi::xml_node& row : Rows(scheduleNode, rowName))
        if (const std::optional<EventScheduleEntry> e = ScheduleRow(row, tag))
            schedule.push_back(*e);
    return schedule;
}
}
