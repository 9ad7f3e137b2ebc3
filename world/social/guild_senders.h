#pragma once
// The guild mark senders of the guild client messages: a user's guild entry (C2 65) to himself and his
// viewers, and its removal (C1 5D).

// flag 1: the entry is new to the viewers.
void GCGuildViewportInfoSend(int index, const char* guildName, int flag);
void GCGuildViewportDeleteSend(int index);
