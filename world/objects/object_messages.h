#pragma once
// The two message queues of every object: immediate messages (20 a slot) handled by the object's own
// handler on the object tick, and delayed skill, raven and companion hits (100 a slot). Messages run
// strictly after their due time: a delay of 0 runs on the next tick.
#include <cstdint>

struct OBJECT_DATA;

void gObjQueueMessage(OBJECT_DATA* lpObj, int code, int sender, int delay, int subCode);
void gObjQueueDelayedMessage(OBJECT_DATA* lpObj, int code, int other, int delay, int subCode, int parameter);
void gObjSetDeathMessage(OBJECT_DATA* lpObj, int sender, int entry);
void gObjQueueKillMessage(OBJECT_DATA* lpObj, int sender);

// Frees every entry of both queues: a freed slot keeps no message for its next object.
void gObjClearMessages(OBJECT_DATA* lpObj);

void gObjProcessMessages(OBJECT_DATA* lpObj);
// The due entries of the delayed queue, each handed to gObjDelayedMessageProc and freed.
void gObjProcessDelayedMessages(OBJECT_DATA* lpObj);

void gObjUserMessageProc(OBJECT_DATA* lpObj, int code, int sender, int subCode);
void gObjDelayedMessageProc(OBJECT_DATA* lpObj, int code, int other, int subCode, int parameter);
