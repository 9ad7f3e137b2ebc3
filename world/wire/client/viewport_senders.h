#pragma once
// Frames relayed to the users who see an object.

struct OBJECT_DATA;

// The packet to every user of the object's seen-by list, never to the object itself.
void GCSendToViewportUsers(const OBJECT_DATA* lpObj, const void* packet, int size);
