#pragma once
// How many players talk to each of the two wandering quest NPCs (classes 229 and 568): raised by the NPC
// dialogue, lowered when the talk ends, never below 0. The NPC moves on only while its count is 0.
#include "platform/critical_section.h"

#include <cstdint>
#include <vector>

// A user's talk that raised the count, with the window it opened (its interface type; -1 until it opened).
struct NpcTalkHold
{
    int32_t User = -1;
    int32_t Window = -1;
};

struct NpcTalkRefCount
{
    const char* Name = "";
    int32_t Count = 0;
    std::vector<NpcTalkHold> Holders; // the talks that raised the count and have not ended yet; the rest of the
                                      // count is raised by nobody (the scripts')
    mutable CriticalSection Lock;
};

// The record of a wandering NPC class (229 "Marlon", 568 "Zyro"), null for any other class.
NpcTalkRefCount* NpcTalkRefCountOf(int npcClass);
// Under the record's lock; each logs its change.
void IncNpcTalkRefCount(NpcTalkRefCount& record);
void DecNpcTalkRefCount(NpcTalkRefCount& record);
int NpcTalkRefCountValue(const NpcTalkRefCount& record);

// A user's talk raises the count of the NPC he talks to and holds it until the talk ends: a user holds at most one
// NPC, and a new talk first ends the one before.
void HoldNpcTalk(NpcTalkRefCount& record, int userIndex);
// Every way out of a talk (another talk, the window's close, leaving, death, a move, a window cleared by another
// handler, the character going offline) lowers the count the user's talk raised, once; nothing for a user who
// holds none. True when a hold was released.
bool ReleaseNpcTalk(int userIndex);
// The close of a talk window of the NPC lowers one raise that nobody holds (the scripts' raise), whoever closes.
void ReleaseUnheldNpcTalk(NpcTalkRefCount& record);
// The user's talk opened its window (the interface type): his hold lasts while that window stays open.
void NoteNpcTalkWindow(int userIndex, int windowType);
// A talk whose window went without the talk's end (a handler cleared the interface or put another window in its
// place, the user is no longer playing) has ended all the same: its hold is released as every way out releases it.
void ReleaseEndedNpcTalks(NpcTalkRefCount& record);
