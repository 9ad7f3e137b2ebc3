#pragma once
// The guild war answer (head 61).
#include <cstdint>

void CGGuildWarRequestResultRecv(const uint8_t* packet, int length, int index);
// A war declared by a chat command: 0 a guild war, 1 battle soccer.
void GuildWarRequest(const char* guildName, int userIndex, int warType);
// The war of the named guild ends: it loses, or both draw (6) when neither side scored.
void GuildWarEndByName(const char* guildName);
