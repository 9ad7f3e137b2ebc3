#pragma once
// The two quest NPCs that wander between four places: Marlon (class 229) and Zyro (class 568). Each
// stays QuestNPCTeleportTime seconds, never moves while a player talks to it, and never returns to the
// place it just left.
#include "platform/critical_section.h"

#include <cstdint>

struct QuestNpcSpot
{
    int32_t Map;
    int32_t X;
    int32_t Y;
    uint8_t Dir;
};

class QuestNpcTeleport
{
public:
    explicit QuestNpcTeleport(const char* name);

    // Once a second for the NPC while its setting is on.
    void Tick(int npcIndex);
    // The NPC dialogue: a player starts talking to the NPC.
    void TalkRefAdd();
    // A player stops talking to it (window close, leaving the game); never below 0.
    void TalkRefRelease();
    // The players talking to the NPC, read under the record's lock.
    int Busy() const;

    // The per-second pass's entry: the record of the NPC's class (229 Marlon, 568 Zyro) takes its step.
    static void Step(int npcIndex);
    // The record of a wandering NPC class, null for any other class.
    static QuestNpcTeleport* OfClass(int npcClass);

    static constexpr int kSpots = 4;
    static QuestNpcSpot Spots[kSpots]; // the scripts may set them (SetQuestNPCTeleportPosInfo)

    const char* Name() const { return name_; }
    int LastSpot() const { return lastSpot_; }
    int Ticks() const { return ticks_; }
    // Tests only: the record as the start-up leaves it.
    void ResetForTest();

private:
    mutable CriticalSection lock_;
    int32_t busy_ = 0;
    int32_t ticks_ = 0;
    int32_t lastSpot_ = -1;
    const char* name_;
};

extern QuestNpcTeleport gQuestNpcTeleport;     // Marlon, class 229
extern QuestNpcTeleport gQuestNpcTeleportZyro; // Zyro, class 568
