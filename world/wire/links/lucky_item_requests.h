#pragma once
// The storage requests of a lucky piece's second durability counter, kept by the storage server by serial.
#include <cstdint>

struct OBJECT_DATA;

// The owner whose stored counters arrived: the counters of one whose list did not are not his stored ones.
const OBJECT_DATA* LuckyItemsLoadedOwner(int index);
// The counter of the piece, as the storage keeps it (16 bits).
uint16_t LuckyStoredDurability(int luckyDurability);

// The lucky durability of a piece stored by serial (C1 30 D0 22), after it was moved into the bag.
void GDReqLuckyItemInsert(int code, uint64_t serial, int luckyDurability, int index);
// Asks the storage server to delete the piece's record (C1 20 D0 23).
void GDReqLuckyItemDelete(int owner, int code, uint64_t serial);
