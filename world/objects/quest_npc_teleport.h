#pragma once
// The two quest NPCs that wander between four places: Marlon (class 229) and Zyro (class 568). Each
// stays QuestNPCTeleportTime seconds, never moves while a player talks to it, and never returns to the
// place it just left.
#include "world/objects/npc_talk_count.h"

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
    // The NPC's name for the log; its class names the talk count it shares with the dialogue.
    QuestNpcTeleport(const char* name, int npcClass);

    // Once a second for the NPC while its setting is on.
    void Tick(int npcIndex);
    // The NPC dialogue: a player (his index) starts talking to the NPC and holds it until the talk ends; the
    // scripts' raise (-1) is held by nobody and ends at the next close of a Marlon talk window.
    void TalkRefAdd(int holder = -1);
    // The players talking to the NPC, read under the count's lock: a talk whose window went meanwhile has ended,
    // and its hold is released first.
    int Busy();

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
    NpcTalkRefCount* talk_;
    int32_t ticks_ = 0;
    int32_t lastSpot_ = -1;
    const char* name_;
};

extern QuestNpcTeleport gQuestNpcTeleport;     // Marlon, class 229
extern QuestNpcTeleport gQuestNpcTeleportZyro; // Zyro, class 568
