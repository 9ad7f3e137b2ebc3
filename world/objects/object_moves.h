#pragma once
// Moves of objects between maps and servers: gates, teleports, delayed warps, relocation.
// TODO(build): the bodies come with the moves between maps and servers of the world objects.

struct OBJECT_DATA;

// 1 when the user was moved on this server, 0 otherwise
int gObjMoveGate(int index, int gate);
void gObjFinishDelayedWarp(int index, int map, int x, int y);
int gObjRelocate(int index, int x, int y);
// the deferred map-server join step (object message 1001)
void gObjMapServerJoinSend(OBJECT_DATA* lpObj);
