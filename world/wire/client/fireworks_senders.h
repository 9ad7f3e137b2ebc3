#pragma once
// The fireworks effect that prizes and thrown items show.

// C1 F3 40 (kind 0, the object's X and Y) to its viewport and to it: the fireworks of a thrown item.
void GCFireworksEffectSend(int index);
