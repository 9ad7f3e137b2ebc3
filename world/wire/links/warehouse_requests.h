#pragma once
// The warehouse of an account on the world server: the load request, the save and the money save.
#include <cstdint>

struct OBJECT_DATA;

// Asks the storage service for the account's warehouse (C1 10 08).
void GetWarehouseList(int index, const char* account);
// Saves the loaded warehouse: items, zen and lock code (C2 09); nothing before a storage answer filled it.
void GDSetWarehouseList(int index);
// Saves the warehouse zen alone (C1 14 12).
void GDWarehouseMoneySaveSend(int index);
// True while the user is being handed to another world server: no warehouse is loaded then.
bool gObjInMapServerMove(const OBJECT_DATA& obj);
