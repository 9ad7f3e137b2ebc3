#pragma once
// Combat notification senders.
// TODO(build): the bodies come with the client protocol's combat and skill notification senders.

struct OBJECT_DATA;

// C1 09 17 (the dead object, the skill, the killer) to its viewport and to itself when a user
void GCObjectDieSend(OBJECT_DATA* lpObj, int index, int skill, int killer);
