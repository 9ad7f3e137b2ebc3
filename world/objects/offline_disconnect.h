#pragma once
// The operator's disconnection of users kept in the world by the offline modes.

// Saves and removes every offline trader that is not also levelling offline.
void gObjDisconnectOffTraders();
// Saves and removes every offline leveller that is not also trading offline.
void gObjDisconnectOffLevelers();
