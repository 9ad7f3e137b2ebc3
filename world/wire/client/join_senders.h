#pragma once
// The join greeting, the refusals of a new connection, the anti-hack kick and the close answer.
#include <cstdint>

// C1 0C F1 00: result 1, the object index (high byte first), the five client-version bytes.
void GCJoinResultSend(int index);
// C1 05 F1 01 04 written straight onto a just-accepted socket, outside the client engine.
void GCServerFullSend(int socket);
// C1 68 FA A5 and 100 random bytes; the first kick of a connection stamps its kick time (a later one keeps it).
bool GCAntiHackKickSend(int index);
// C3 05 F1 02 and the close result (the close type, or 0xFF for a refused close).
void GCCloseResultSend(int index, uint8_t result);
