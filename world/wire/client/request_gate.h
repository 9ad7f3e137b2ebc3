#pragma once
// The 300 ms request gate: a request, and the party list it asks for, pass it at most every 300 ms.

// True (and the stamp renewed) when the index is an object slot and 300 ms passed since the last pass.
bool PacketCheckTime(int index);
