#pragma once
// The automatic query (Other\\AutomaticQuery.xml): at each start time the storage service is asked to run
// the maintenance query of the file's Type; the event then stays two seconds in its running state.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>

class CAutomaticQuery : public ScheduledEventFrame
{
public:
    virtual ~CAutomaticQuery() = default;

    // "Other\\AutomaticQuery.xml"
    void LoadData(const std::string& path);
    void Init();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();

    int32_t QueryType = 0; // sent unchanged; the storage service knows 0-4
};

extern CAutomaticQuery g_AutomaticQuery;
