#pragma once
// Moves of objects between maps and servers: gates, teleports, delayed warps, relocation, and the arriving
// side of a move between world servers.

#include "world/data/moments.h"

#include <optional>

struct OBJECT_DATA;

// 1 when the user was moved on this server, 0 otherwise (refused, handed to another server, bad index).
int gObjMoveGate(int index, int gate);
// Moves the object to a map and cell with no gate rules; another server's map asks for a map-server move.
void gObjTeleport(int index, int map, int x, int y);
// Starts a short teleport on the current map (teleport state 1); the state tick finishes it.
void gObjTeleportOnMap(int index, int x, int y);
// Ends a warp that waited for its countdown.
void gObjFinishDelayedWarp(int index, int map, int x, int y);
// Moves the object to a neighbouring cell as if its client had asked for it; -> 0.
int gObjRelocate(int index, int x, int y);
// The deferred map-server join step (object message 1001).
void gObjMapServerJoinSend(OBJECT_DATA* lpObj);

// The relocation both push-backs and gObjRelocate share: the occupied bit moves to the cell and the client
// position handler takes a built position message. False when the handler did not take it (it ignores a
// second position within 300 ms); the occupied bit then stays where the object stands.
bool gObjMoveToCell(OBJECT_DATA& obj, int x, int y);

// The mount and flight rules of a gate move onto the water (map 7) and the sky (map 10); the sky dismisses
// the summon of a user who may fly there.
std::optional<MoveRefusal> gObjMountRefusal(OBJECT_DATA& obj, int gate, int resolved, int destination);
