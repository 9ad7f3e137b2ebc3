#pragma once
// How a slot of the object table becomes a player or a monster and how it is given back: the user slot of
// a new connection, the accepted account, the close countdown, leaving the world, deletion, the two mass
// disconnects, and the monster and summon slots.
#include "world/base/server_closing.h"

#include <array>
#include <atomic>
#include <cstdint>

struct OBJECT_DATA;

// Close types of gObjBeginClose.
constexpr uint8_t CLOSE_TYPE_QUIT = 0;
constexpr uint8_t CLOSE_TYPE_CHARACTER_SELECT = 1;
constexpr uint8_t CLOSE_TYPE_SERVER_SELECT = 2;

// Seconds of the close countdown.
constexpr int8_t CLOSE_COUNTDOWN_SECONDS = 6;
// A close is refused within this many ms of the last fight.
constexpr uint32_t CLOSE_FIGHT_GUARD_MS = 60000;

// Users in play by the kind of their billing record (0-2): one more at the character set-up, one less on leaving.
constexpr int BILLING_COUNTED_KINDS = 3;
extern std::array<int32_t, BILLING_COUNTED_KINDS> gObjBillingKindUsers;
// Counts a user of a counted kind in (step 1) or out (step -1, never below 0).
void gObjCountBillingKind(int index, int step);

int gObjAdd(int socket, const char* address, int index);
int gObjAcceptAccountAuth(int index, const char* account, int userNumber, int dbNumber, const char* personalCode);
void gObjBeginClose(int index, int closeType);
int gObjLeaveGame(int index);
int gObjDel(int index);
int gObjRemoveNow(int index);
void gObjCancelTradeOnClose(OBJECT_DATA* lpObj, int index);
void gObjCloseAllConnections();
void gObjDisconnectAllUsers();

int gObjAddMonster(int map);
int gObjAllocSummonSlot();
int gObjPlaceMonsterAtSpawn(int index, int spawnEntry);
int gObjInitMonsterByClass(int index, int monsterClass);
