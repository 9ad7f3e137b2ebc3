#pragma once
// The NPC talk handlers beside the dispatch: what each NPC class does for the user, and the messages they share.
#include <cstdint>

struct OBJECT_DATA;

namespace npc_talk
{
// A user index inside the object table whose object plays (Connected 3).
bool Playing(const OBJECT_DATA& user);
// Sets the interface type and marks the interface in use.
void SetInterface(OBJECT_DATA& user, int type);
// C1 07 F3 40: a numbered client message.
void SendShortNotice(const OBJECT_DATA& user, int16_t value);
// C3 0B 30: opens the NPC window of that code; the seven bytes that follow.
void SendTalkAnswer(const OBJECT_DATA& user, uint8_t window, const uint8_t* extra = nullptr);
// The NPC says a language text to the user.
void NpcSay(const OBJECT_DATA& npc, const OBJECT_DATA& user, int message);

// Mix windows and shops.
int ChaosMachine(OBJECT_DATA& npc, OBJECT_DATA& user);
int MixWindow375(OBJECT_DATA& npc, OBJECT_DATA& user);
// 452, 453 and 579: the mix box with the window of the class.
int MixBoxWindow(OBJECT_DATA& npc, OBJECT_DATA& user);
int PentagramMix(OBJECT_DATA& npc, OBJECT_DATA& user);
int DuelGatekeeper(OBJECT_DATA& npc, OBJECT_DATA& user);
int FixedShop(OBJECT_DATA& npc, OBJECT_DATA& user);

// Events and services.
int DevilSquareNpc(OBJECT_DATA& npc, OBJECT_DATA& user);
int GuildMaster(OBJECT_DATA& npc, OBJECT_DATA& user);
int EventChipNpc(OBJECT_DATA& npc, OBJECT_DATA& user);
int SantaVillageNpc(OBJECT_DATA& npc, OBJECT_DATA& user);
int LastManStandingNpc(OBJECT_DATA& npc, OBJECT_DATA& user);
// The doppelganger's NPC and its middle and last treasure boxes.
int DoppelgangerNpc(OBJECT_DATA& npc, OBJECT_DATA& user);
int DoppelgangerMiddleBox(OBJECT_DATA& npc, OBJECT_DATA& user);
int DoppelgangerLastBox(OBJECT_DATA& npc, OBJECT_DATA& user);
// 254: tells an outlaw how long his status lasts.
int OutlawWarning(OBJECT_DATA& npc, OBJECT_DATA& user);
// 256 and 546: the jewel bundling window.
int JewelMixWindow(OBJECT_DATA& npc, OBJECT_DATA& user);
int LuckyCoinNpc(OBJECT_DATA& npc, OBJECT_DATA& user);

// The boss zones: the Kanturu core gate (367) shows its entrance information off the castle-siege world.
int KanturuEntranceNpc(OBJECT_DATA& npc, OBJECT_DATA& user);

// The castle-siege NPCs (on a castle-siege world server only).
int CastleNpc(OBJECT_DATA& npc, OBJECT_DATA& user);
} // namespace npc_talk
