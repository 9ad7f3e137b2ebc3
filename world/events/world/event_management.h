#pragma once
// The dated-event table (\\Events\\InvasionManager.xml): the weekday, hour and minute of each start of the five
// older invasions, checked once a second against the local clock; a row fires once a day.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct EventManagementEntry
{
    int32_t Type = 0;
    int32_t DayOfWeek = 0; // 0 Sunday .. 6 Saturday, -1 every day
    int32_t Hour = 0;
    int32_t Minute = 0;
    uint8_t Done = 0;
};

class CEventManagement
{
public:
    virtual ~CEventManagement() = default;

    // "\\Events\\InvasionManager.xml"; 1 when read
    int LoadData(const std::string& path);
    // 0 red dragon, 1 monster attack, 2 golden invasion, 3 ring attack, 4 Christmas attack
    void RegEvent(int kind, void* eventObject);
    void Init();
    // once a second (ordinary world)
    void Run();
    void StartEvent(int kind);

    int32_t Enable = 0;
    int32_t Loaded = 0;
    std::vector<EventManagementEntry> Table;

private:
    void SetTableFlag(int kind, int32_t value);

    std::map<int, void*> registry_;
    uint16_t year_ = 0, month_ = 0, day_ = 0, dayOfWeek_ = 0;
};

extern CEventManagement g_EventManager;
