#pragma once
// The NPC dialogue: what an NPC's own talk does.

struct OBJECT_DATA;

// 1 when the NPC's dialogue handled the talk, 0 when the talk goes on with the NPC's window.
int NpcTalk(OBJECT_DATA* npc, OBJECT_DATA* user);
