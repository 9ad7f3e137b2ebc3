#pragma once
// The item grids of the warehouse and the chaos box: 8 cells a row, 0xFF free, 1 taken; an item is kept
// at its top-left cell and covers its attribute Width x Height cells.
#include <cstdint>

class CItem;

constexpr uint8_t GRID_FREE = 0xFF;
constexpr uint8_t GRID_TAKEN = 1;
constexpr int GRID_COLUMNS = 8;
constexpr int GRID_NO_PLACE = 255;
constexpr int GRID_CLOSED_ROWS = 254;

constexpr int WAREHOUSE_POSITIONS = 240;
constexpr int WAREHOUSE_ROWS = 30;
constexpr int WAREHOUSE_BAND_ROWS = 15;
constexpr int CHAOS_BOX_POSITIONS = 32;
constexpr int CHAOS_BOX_ROWS = 4;

// The grid routines on the box arrays themselves; the gObj* forms take them from the player's record.
// expansion: the player's open warehouse extensions (0 or 1).
bool WarehouseRowSpanFits(int expansion, int row, int height);
int WarehouseRectCheck(const uint8_t* map, int expansion, int x, int y, int width, int height);
void WarehouseMapFill(uint8_t* map, int expansion, int position, int width, int height, uint8_t value);
void WarehouseMapUpdate(const CItem* items, uint8_t* map, int expansion, int position, uint8_t value);
int WarehouseInsertItem(CItem* items, uint8_t* map, int expansion, const CItem& item, int position, int freeFirst);
int WarehouseDeleteItem(CItem* items, uint8_t* map, int expansion, int position);

int gObjChaosBoxRectCheck(const uint8_t* map, int x, int y, int width, int height);
void ChaosBoxMapSet(uint8_t* map, int position, int width, int height, uint8_t value);
void ChaosBoxMapUpdate(const CItem* items, uint8_t* map, int position, uint8_t value);
int ChaosBoxInsertItem(CItem* items, uint8_t* map, const CItem& item, int position, int freeFirst);
int ChaosBoxDeleteItem(CItem* items, uint8_t* map, int position);

// The 8 x 4 grids of the event inventory, the pentagram mix box and their copies: 255 too wide or a taken
// cell, 254 too tall, else column + 8 x row.
int EventGridCheckArea(const uint8_t* grid, int x, int y, int width, int height);
// The first free cell (rows 0-3, columns 0-7) where the area fits; 254 ends the search. Position or 255.
int EventGridFindPlace(const uint8_t* grid, int width, int height);
// The same, with the area marked taken in the grid.
int EventGridPlaceItem(const CItem& item, uint8_t* grid);

// Serials that never count as duplicates: 0 and all bits set.
constexpr bool IsCountedSerial(uint64_t serial)
{
    return serial != 0 && serial != ~uint64_t{0};
}
int CountItemsWithSerial(const CItem* items, int count, uint64_t serial);
