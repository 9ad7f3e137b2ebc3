#pragma once
// The scheduled-event frame that the timed world events share: the start times read from an event's file,
// the next start computed from them, the rule that lets an event run on this server, the once-a-second tick
// of the two-state events (waiting, running) with its notices, and putting an event's boss or NPC up and
// taking it down again. Every event holds a ScheduledEventFrame and runs its steps with its own constants.
//
// Time comes from platform::Now and GetTickCount, so a test drives an event second by second by setting both.
#include "world/base/schedule.h"
#include "world/objects/free_cells.h"
#include "world/objects/object_ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pugi
{
class xml_document;
class xml_node;
}

// The fields of the frame; an event is one of these plus its own settings.
struct ScheduledEventFrame
{
    ScheduledEventFrame();

    uint8_t Enable = 0;
    int32_t Duration = 0;   // minutes of the running state
    int32_t State = 0;      // 0 off, 1 waiting for the next start, 2 running
    int32_t SecondsLeft = 0;
    int64_t TargetTime = 0; // seconds since 1970; 64 bits so that starts after 2038 still come
    uint32_t LastTick = 0;
    HeldObject ObjectIndex; // the boss or NPC the event put up, -1 none
    std::vector<EventScheduleEntry> Schedule;

    // The tick's first steps: 0 while less than a second passed since it last acted; else the seconds left
    // are recomputed and the state whose handler runs now is returned.
    int32_t TickState();
    // The next start from the schedule into seconds left and target time; false (nothing changed) when the
    // schedule gives none.
    bool NextStart();
    // NextStart, or state 0 when there is no next start.
    void SyncStartTime();
    // Seconds left = seconds, target time = now + seconds.
    void Arm(int32_t seconds);
    // Init of the frame: the switch (-1: the event has none) and Enable decide whether the event waits
    // (state 1, then the clean-up: by default the object taken down and the next start) or stays off.
    // False when it stays off.
    bool InitFrame(int eventSwitch, const std::function<void()>& cleanUp = {});
    // The plain waiting step: once the start is due, the announcement, state 2, the object put up and the
    // duration armed. False while not due.
    bool StartWhenDue(const std::function<void()>& announce, const std::function<void()>& putUp);
    // The plain running step: once the end is due, the announcement, state 1, the object taken down and the
    // next start. False while not due.
    bool EndWhenDue(const std::function<void()>& announce);
};

// The tick of the two-state events: the event's waiting or running handler once a second has passed.
template <class Event>
void RunTwoStateTick(Event& event)
{
    switch (event.TickState())
    {
    case 1:
        event.ProcState_Waiting();
        break;
    case 2:
        event.ProcState_Running();
        break;
    default:
        break;
    }
}

// Whether this server's role runs the event of that switch (-1: an event without a switch).
bool EventSwitchOn(int eventSwitch);

// A notice of type 0 to every playing user: the language text of the message number, or a literal text.
void EventNoticeToAll(int32_t messageNumber);
void EventNoticeTextToAll(const std::string& text);

// Deletes the object when it is still the holder's (its slot was not freed since), and forgets it.
void DeleteEventObject(HeldObject& held);

// Where and what an event puts up: the cell, its movement target, direction and monster class.
struct EventSpawn
{
    int map = 0;
    int x = 0;
    int y = 0;
    int targetX = 0;
    int targetY = 0;
    int dir = 0;
    int monsterClass = 0;
};
// Takes a slot on the map, places the object (start and regen cell too, spawn position -1) and fills it from
// the monster table; the object's index, or -1 when the map is not hosted, no slot is free or the class is
// refused (the slot is freed again).
int PutUpEventObject(const EventSpawn& spawn);
// Its two halves, for a caller that tells a missing slot from a refused class: the slot taken and placed (-1
// when the map is not hosted or no slot is free), then the fill by class (false: refused, the slot freed again).
int TakeEventObjectSlot(const EventSpawn& spawn);
bool FillEventObject(int index, int monsterClass);

// As GetRandomFreePositionInBox, and false for a map out of range.
bool GetRandomPositionInMapBox(int map, int x1, int y1, int x2, int y2, int16_t& x, int16_t& y);

// The minute a countdown announces (plus one) at that many seconds left: a whole minute counts to the one below.
int32_t CountdownMinute(int32_t secondsLeft);

// A row of a draw: its number (0 none) and its chance in 100.
struct EventRatedRow
{
    int32_t Index = 0;
    int32_t Rate = 0;
};
// Walks the rows in order, each taken when a value of the shared generator modulo 100 is below its rate, until
// one is taken; 0 (and a log line with the tag) when no row with a number has a positive rate.
int32_t DrawRatedRow(const std::vector<EventRatedRow>& rows, const char* tag);

// A wave of a drawn group: it comes SpawnMinute whole minutes after the run began, waves in number order.
struct EventWaveRow
{
    int32_t Index = 0; // the group
    int32_t Group = 0; // the wave number, 1, 2, ...
    int32_t SpawnMinute = 0;
};
// True when the group's wave of that number is due at the minute.
bool WaveDue(const std::vector<EventWaveRow>& waves, int32_t group, int32_t wave, int32_t minute);

// One area of the map-attribute message (C1 46), bounds included.
struct MapCellArea
{
    uint8_t x1 = 0;
    uint8_t y1 = 0;
    uint8_t x2 = 0;
    uint8_t y2 = 0;
};
// C1 46: byte 3 0, byte 4 the bits, byte 5 0 to set them or 1 to clear them, byte 6 the area count, the areas.
std::vector<uint8_t> MapAttributeFrame(uint8_t bits, bool clear, const std::vector<MapCellArea>& areas);
// The bits set or cleared on the cells of the area of this server's own grid of the map.
void SetMapAreaBits(int map, uint8_t bits, bool set, const MapCellArea& area);

// The attribute readers of the event files.
namespace event_xml
{
// Parses the file; on failure the error box of the format (path, parser's text) and false.
bool Load(pugi::xml_document& doc, const std::string& path, const char* failFormat);
// The same with a log line of the format instead of the box.
bool LoadLogged(pugi::xml_document& doc, const std::string& path, const char* failFormat);
// True when the value begins with 1, t, T, y or Y.
bool Flag(const pugi::xml_node& node, const char* name);
// The event's enable: the switch of this role (-1 none) on, the root there and its Enable true.
uint8_t Enabled(const pugi::xml_node& root, int eventSwitch);
// Decimal or "0x" hexadecimal; the default when absent.
int32_t Int(const pugi::xml_node& node, const char* name, int32_t missing = 0);
float Real(const pugi::xml_node& node, const char* name);
// The rows of a list: the first child of that name and every element after it.
std::vector<pugi::xml_node> Rows(const pugi::xml_node& parent, const char* firstName);
// One schedule row; none (logged with the tag) when a field is out of its range (an absent one reads 0).
std::optional<EventScheduleEntry> ScheduleRow(const pugi::xml_node& row, const char* tag);
// The schedule rows under the node; a row with a field out of its range (an absent one reads 0) is logged
// with the tag and left out.
std::vector<EventScheduleEntry> Schedule(const pugi::xml_node& scheduleNode, const char* rowName, const char* tag);
}
