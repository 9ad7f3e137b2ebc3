#pragma once
// How many players talk to each of the two wandering quest NPCs (classes 229 and 568): raised by the NPC
// dialogue, lowered when the talk window closes or the talker leaves the game, never below 0. The NPC moves
// on only while its count is 0.
#include "platform/critical_section.h"

#include <cstdint>

struct NpcTalkRefCount
{
    const char* Name = "";
    int32_t Count = 0;
    mutable CriticalSection Lock;
};

// The record of a wandering NPC class (229 "Marlon", 568 "Zyro"), null for any other class.
NpcTalkRefCount* NpcTalkRefCountOf(int npcClass);
// Under the record's lock; each logs its change.
void IncNpcTalkRefCount(NpcTalkRefCount& record);
void DecNpcTalkRefCount(NpcTalkRefCount& record);
int NpcTalkRefCountValue(const NpcTalkRefCount& record);
