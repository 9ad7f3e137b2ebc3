#pragma once
// The saves of what the features keep of a character that go out with his save (the listeners of
// gMomentCharacterSaveDue), one step per feature, in the order the moment table lists them.
struct OBJECT_DATA;

// The companion inventory and the companions' conditions.
void CompanionsOnCharacterSave(OBJECT_DATA& obj, int index);
// The lucky pieces' durability.
void LuckyItemsOnCharacterSave(OBJECT_DATA& obj, int index);
// The quest monsters' kill counts, then the quest progress.
void QuestsOnCharacterSave(OBJECT_DATA& obj, int index);
// The faction contribution, then the kill list.
void GensOnCharacterSave(OBJECT_DATA& obj, int index);
// The bomb hunt's board, outside the battlefield.
void BombHuntOnCharacterSave(OBJECT_DATA& obj, int index);
// The event inventory.
void EventInventoryOnCharacterSave(OBJECT_DATA& obj, int index);
// The hunting record, then whether it is open to others.
void HuntingRecordOnCharacterSave(OBJECT_DATA& obj, int index);
// The errtels of the inventory, then those of the warehouse.
void PentagramOnCharacterSave(OBJECT_DATA& obj, int index);
// The cash shop's period items.
void CashShopOnCharacterSave(OBJECT_DATA& obj, int index);
// The sold items that may be bought back.
void RestoreItemsOnCharacterSave(OBJECT_DATA& obj, int index);
// The event maps' entry counts.
void EventMapsOnCharacterSave(OBJECT_DATA& obj, int index);
