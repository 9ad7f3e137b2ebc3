#pragma once
// The number of users talking to each of the two roaming NPCs (classes 229 and 568).
#include "platform/critical_section.h"

#include <cstdint>
#include <string>

struct NpcTalkRefCount
{
    int32_t Count = 0;
    CriticalSection Lock;
    std::string Name;
};

// The record of the roaming NPC class, null for any other class.
NpcTalkRefCount* NpcTalkRefCountOf(int npcClass);
// A user starts talking to the NPC (its dialogue) / stops (window close, leaving); never below 0.
void IncNpcTalkRefCount(NpcTalkRefCount& record);
void DecNpcTalkRefCount(NpcTalkRefCount& record);
