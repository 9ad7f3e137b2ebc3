#pragma once
// The event inventory's storage.
#include <cstdint>

struct OBJECT_DATA;

// C1 1C E6 during the character load, C2 E7 with every character save; both only while the event inventory is on.
void GDReqLoadEventInvenItem(OBJECT_DATA* obj);
void DGLoadEventInvenItem(const uint8_t* frame, int size);
void GDReqSaveEventInvenItem(OBJECT_DATA* obj);
