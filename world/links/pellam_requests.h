#pragma once
// Requests of the world server to the login service about a user.
struct OBJECT_DATA;

// Tells the login service that the user's character left (C1 1C 05).
void GJUserCloseSend(OBJECT_DATA* lpObj);
// Sends the character's data to the storage service to be saved (C2 07); flag 1 for a map-server move.
void GJSetCharacterInfo(OBJECT_DATA* lpObj, int index, int mapServerMove);
