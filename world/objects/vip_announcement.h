#pragma once
// The coloured announcement C1 B1 FA 10 to every user in play that a character entered or left the world.
#include "world/base/settings/custom_world_settings.h"

struct OBJECT_DATA;

// Title and colour follow the character's VIP level: 1 to 4 their own, 0 "[PLAYER]", or "[ADMIN]" for a game
// master; a character of any other level is not announced. The text is the setting's (90 bytes).
void SendVipAnnouncement(const OBJECT_DATA& obj, const MessageColor (&colours)[VIP_MESSAGE_KIND_COUNT],
                         const char* text);
