#pragma once
// Requests of the world server to the extended storage service.

// Tells the extended storage service that a character left (C1 16 02); guildName null without a guild.
void GDUserLeftNotice(int flag, const char* guildName, const char* name);
