#pragma once
// The Santa village (Events\\SantaVillage.xml): the Santa NPC stands on map 62 for NpcTime minutes from each
// start time; at the end it goes and, when so set, the players still there are sent to Lorencia.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>

class CSantaVillage : public ScheduledEventFrame
{
public:
    virtual ~CSantaVillage() = default;

    // "Events\\SantaVillage.xml"
    void LoadData(const std::string& path);
    // the frame's Init; the event has no switch
    void ResetEvent();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    void SpawnNpc();

    // read by the Santa NPC's talk and the visit answer
    int32_t MinReset = 0;
    int32_t FirstPrizeMaxCount = 0;
    int32_t SecondPrizeMaxCount = 0;
    int32_t MoveUserToLorencia = 0; // 1: players on map 62 leave through gate 17 at the end
};

extern CSantaVillage g_SantaVillage;
