#pragma once
// The object table: one fixed array of OBJECT_DATA sized at start-up from the three object counts of the
// server settings, its index ranges and free-slot cursors, the side tables that run parallel to it, the
// slot reset and the index predicates every subsystem uses.
//
// Ranges (from gConfigread): monsters and NPCs 0 .. MonsterCount - 1, summons MonsterCount ..
// FirstUserIndex - 1, users FirstUserIndex .. TotalObjectCount - 1.
#include "world/data/object_data.h"
#include "world/data/object_message.h"

#include <atomic>
#include <cstdint>

// The billing record of a user slot.
struct UserBillingRecord
{
    uint8_t PayKind = 255; // 255 none, 0-2 counted kinds
    uint8_t BillType = 0;
    int32_t RemainPoints = 0;
    char EndTime[13] = {}; // date digits
};

// The free-slot cursors of the three ranges.
extern int32_t gObjMonsterCursor;
extern int32_t gObjSummonCursor;
extern int32_t gObjUserCursor;

// Side tables, indexed by object index (queues) or by index - FirstUserIndex (billing).
extern OBJECT_MESSAGE** gObjMessages;        // MAX_OBJECT_MESSAGE per object
extern OBJECT_MESSAGE** gObjDelayedMessages; // MAX_OBJECT_DELAYED_MESSAGE per object
extern UserBillingRecord* gObjBilling;

// Viewport entries a monster fills: 20, or 75 on the castle-siege world.
extern int32_t gObjMonsterViewportLength;

// The user count of the object census, recounted every second; read without a lock.
extern std::atomic<int32_t> ConnectedUserCount;

// The slots of the table, 0 while none is built. Read on every frame and in every range check: a plain
// value, not a call.
extern int32_t gObjTableCount;

int32_t ObjectFirstUserIndex();
inline int32_t ObjectTableCount()
{
    return gObjTableCount;
}

// Builds the table and every side table at start-up; failures are logged and the table stays as far
// as it was built. Only the first user slots (the reserve) get their inventories, boxes, user data and
// connection context at once; every other user slot points at one shared blank set until it is taken.
void gObjAllocateTable();

// User slots built with the table: the first log-ins after a start find their slot ready.
constexpr int32_t kDefaultReservedUserSlots = 128;
// The reserve of the next gObjAllocateTable (tests).
void gObjSetReservedUserSlots(int32_t count);
// Gives a user slot that is being taken storage of its own (new storage, unless it still has its own).
void gObjTakeUserSlotStorage(int index);
// A user slot was freed: beyond the reserve its storage goes back once it has stayed free for a second.
void gObjUserSlotFreed(int index);
// Once a second: the storage of slots freed a second ago or more goes back.
void gObjReleaseIdleUserStorage();
// True while the user slot has storage of its own (not the shared blank set).
bool gObjHasOwnUserStorage(int index);
// Releases everything at shutdown, after closing every user connection.
void gObjFreeTable();
bool gObjTableAllocated();

void gObjResetRecord(int index);
void gObjResetTradeBox(int index);
// The timed effects of monster skill elements end: at the record's reset and at the object's death.
void gObjClearSkillElements(OBJECT_DATA& o);

inline bool gObjIndexInRange(int index)
{
    return gObj != nullptr && index >= 0 && index < gObjTableCount;
}
bool gObjIsUserIndex(int index);
bool gObjIsConnected(int index);
bool gObjIsUserReady(int index);
bool gObjIsUserReadyObj(const OBJECT_DATA* lpObj);
bool gObjIsUserReadyByName(int index, const char* name);
bool gObjIsUserNotClosing(int index);
bool gObjIsAccountOfSlot(int index, const char* account);
// True for a user slot that holds a bot character.
bool gObjIsBot(const OBJECT_DATA* lpObj);
// The user's side in the castle siege battle (0 none or out of the table).
int CastleSiegeSideOf(int index);
