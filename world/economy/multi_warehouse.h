#pragma once
// The switch of the account's active warehouse: the storage service keeps several per account (head EA 04).
#include <cstdint>

// Asks the storage service to switch the user's active warehouse (the caller has set the switch flag).
void GDReqSwitchMultiWarehouse(int index, const char* account, int number);
// Its answer: the byte goes into the switch flag and the user is told with language text 707.
void DGAnsSwitchMultiWarehouse(const uint8_t* frame, int size);
