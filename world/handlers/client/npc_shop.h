#pragma once
// NPC talk, shop purchase and sale, and item repair (heads 30, 32, 33, 34), and the warehouse item list that
// the warehouse answer sends.
#include <cstdint>

struct OBJECT_DATA;
class CItem;

void CGTalkRequestRecv(const uint8_t* packet, int length, int index);
void CGBuyRequestRecv(const uint8_t* packet, int length, int index);
void CGSellRequestRecv(const uint8_t* packet, int length, int index);
void CGItemRepairRecv(const uint8_t* packet, int length, int index);

// The warehouse list (C2 31) and its money (C1 81) while the warehouse window waits for them; opens it.
void GCWarehouseListSend(OBJECT_DATA* lpObj);
// The price of repairing the item: a whole number, 0 nothing to pay, -1 not repairable.
int GetItemRepairPrice(const CItem& item, int selfRepair);
// Repairs one inventory item of the user and answers (C1 2A and C1 34).
void RepairInventoryItem(OBJECT_DATA* lpObj, CItem& item, int position, int selfRepair);

// Window codes of the talk answer C3 30.
constexpr uint8_t TALK_WINDOW_SHOP = 0;
constexpr uint8_t TALK_WINDOW_WAREHOUSE = 2;
constexpr uint8_t TALK_WINDOW_CHAOS = 3;
constexpr uint8_t TALK_WINDOW_CLASS_234 = 5;
constexpr uint8_t TALK_WINDOW_CHAOS_450 = 22;
constexpr uint8_t TALK_WINDOW_CHAOS_478 = 32;
