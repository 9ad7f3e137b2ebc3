#pragma once
// The crywolf requests to the storage service: the running values for the group, the stored occupation state
// and its save, and the group notice the defence sends.
#include <cstdint>
#include <functional>

// C1 2C B0: the group, the state, the occupation and the values of the sync record; nothing for a negative group.
void GDReqCrywolfSync(int group, int state, int occupation);
// C1 06 B1 00
void GDReqCrywolfInfoLoad(int group);
// C1 10 B2 00
void GDReqCrywolfInfoSave(int group, int state, int occupation);
// C1 86 80 0F with the text cut to 127 bytes
void GDReqCrywolfGroupNotice(int group, const char* text);

// Tests only: while set, the requests go here instead of the storage link.
using CrywolfRequestObserver = std::function<void(const uint8_t* frame, int size)>;
void SetCrywolfRequestObserver(CrywolfRequestObserver observer);
