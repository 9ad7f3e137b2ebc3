#pragma once
// The teleport answer.
// TODO(build): the body comes with the client protocol's walking, position set and teleport messages.

// C3 0B 1C to the user
void GCTeleportSend(int index, int gate, int map, int x, int y, int dir);
