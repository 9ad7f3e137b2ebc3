#pragma once
// The custom event drops (Events\\CustomEventDrop.xml): up to ten rules, each with its own start times,
// place and items; after a countdown each item of a running rule falls at its delay on random cells around
// the rule's centre, with fireworks for the players near.
#include "world/objects/scheduled_event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CustomEventDropItem
{
    int32_t ItemIndex = 0; // item code
    int32_t ItemLevel = 0;
    int32_t DropCount = 0;
    int32_t DropDelay = 0; // seconds after the rule's start
    bool Dropped = false;
};

// One rule runs the frame's states by itself; the enable flag is the event's.
struct CustomEventDropRule : ScheduledEventFrame
{
    int32_t Index = 0;
    int32_t CountdownMinute = -1;
    int32_t AnnouncedMinute = -1;
    std::string Name; // at most 31 bytes
    int32_t Map = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Range = 0;
    int32_t AlarmTime = 0; // minutes of countdown notices before the start
    int32_t EventTime = 0; // minutes of the running state
    std::vector<CustomEventDropItem> Drops;
};

class CCustomEventDrop
{
public:
    static constexpr int kRuleCount = 10;

    CCustomEventDrop();
    virtual ~CCustomEventDrop() = default;

    // "Events\\CustomEventDrop.xml"
    void LoadData(const std::string& path);
    void Init();
    void Run();
    // A cell within the ranges of (x, y) that is neither wall nor void, 50 tries; 0 when none was found.
    int GetRandomCellAround(int map, int& x, int& y, int rangeX, int rangeY) const;
    // The fireworks effect to the players within 10 cells of the cell.
    void SendFireworks(int map, int x, int y) const;

    uint8_t Enable = 0;
    std::array<std::string, 3> Messages; // countdown (name, minutes), start (name), end (name)
    std::array<CustomEventDropRule, kRuleCount> Rules;

private:
    void ProcState_Waiting(CustomEventDropRule& rule);
    void ProcState_Running(CustomEventDropRule& rule);
    void Notice(int message, const CustomEventDropRule& rule, int minutes = 0) const;
};

extern CCustomEventDrop g_CustomEventDrop;
