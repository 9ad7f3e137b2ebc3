#pragma once
// The trade window's item side: moves into, out of and inside the 32-position trade box (8 x 4), the checks
// before the exchange, the exchange of items and zen with the commit of both inventory transactions, and the
// cancel that rolls a player's transaction back.
#include <cstdint>

struct OBJECT_DATA;

constexpr int TRADE_COLUMNS = 8;
constexpr int TRADE_ROWS = 4;
constexpr int TRADE_POSITIONS = TRADE_COLUMNS * TRADE_ROWS;

// Results of the trade answer C1 04 3D.
constexpr uint8_t TRADE_RESULT_CANCELLED = 0;
constexpr uint8_t TRADE_RESULT_DONE = 1;
constexpr uint8_t TRADE_RESULT_NO_ROOM = 2;
constexpr uint8_t TRADE_RESULT_REFUSED = 4;
constexpr uint8_t TRADE_RESULT_PENTAGRAM_TRADES = 6;
constexpr uint8_t TRADE_RESULT_PENTAGRAM_JEWELS = 7;

// True once the request was accepted: only then does an item in the trade box stand outside an open inventory
// transaction's working copy, so only then may items enter or leave the box.
bool gObjTradeIsOpen(const OBJECT_DATA& o);
// 1 done, 255 refused.
int gObjInventoryToTradeMove(int index, int inventoryPosition, int tradePosition);
// 0 done, 255 refused.
int gObjTradeToInventoryMove(int index, int tradePosition, int inventoryPosition);
// 1 done, 255 refused.
int gObjTradeToTradeMove(int index, int from, int to);
// The trade position of the area at column, row, or 255.
int gObjTradeRectCheck(int index, int column, int row, int width, int height);
// 1, or 0 when a cell of the area lies outside the grid.
int gObjTradeMapFill(int index, int position, int width, int height, uint8_t value);
// 1 when every item of the partner's box fits into the player's bag and event inventory.
int gObjTradeCanReceive(int index);
// 1, or 0 when an item found no place.
int gObjTradeTransferItems(int index);
// True when the box holds a full-option item the trade refuses (a notice was sent).
bool gObjTradeFullOptionBlocked(int index);
// True when the box holds an item with the all-ones serial and that is not allowed.
bool gObjTradeAllOnesSerialBlocked(int index);
// Completes the trade once both partners pressed OK.
void gObjTradeOkExchange(int index);
// Cancels the player's side of a trade.
void gObjTradeAbort(int index);

// True when the user's trade box holds a quest item (quest flag or code 7168).
bool gObjTradeHasQuestItem(int index);
