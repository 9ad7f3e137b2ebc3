#include "world/data/items/box_grid.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <cstring>

namespace
{
constexpr const char* kSource = "user";

int OpenWarehouseRows(int expansion)
{
    return WAREHOUSE_BAND_ROWS + WAREHOUSE_BAND_ROWS * expansion;
}

int BandOf(int row)
{
    return row / WAREHOUSE_BAND_ROWS;
}

void ItemSize(const CItem& item, int& width, int& height)
{
    width = 0;
    height = 0;
    if (IsValidItemCode(item.m_Code))
    {
        width = ItemAttribute[item.m_Code].Width;
        height = ItemAttribute[item.m_Code].Height;
    }
}
}

bool WarehouseRowSpanFits(int expansion, int row, int height)
{
    if (row < 0 || row >= OpenWarehouseRows(expansion))
        return false;
    const int bottom = row + height - 1;
    return bottom < WAREHOUSE_ROWS && BandOf(bottom) == BandOf(row);
}

int WarehouseRectCheck(const uint8_t* map, int expansion, int x, int y, int width, int height)
{
    if (x < 0 || x + width > GRID_COLUMNS || !WarehouseRowSpanFits(expansion, y, height))
        return GRID_NO_PLACE;
    for (int row = y; row < y + height; ++row)
    {
        for (int column = x; column < x + width; ++column)
        {
            if (row > WAREHOUSE_ROWS - 1 || column < 0 || column > GRID_COLUMNS - 1 || BandOf(row) != BandOf(y))
            {
                gLog.LogAdd("error : %s %d", kSource, __LINE__);
                return GRID_NO_PLACE;
            }
            if (map[row * GRID_COLUMNS + column] != GRID_FREE)
                return GRID_NO_PLACE;
        }
    }
    return x + GRID_COLUMNS * y;
}

void WarehouseMapFill(uint8_t* map, int expansion, int position, int width, int height, uint8_t value)
{
    if (position < 0)
        return;
    const int row = position / GRID_COLUMNS;
    const int column = position % GRID_COLUMNS;
    if (row >= OpenWarehouseRows(expansion) || row >= WAREHOUSE_ROWS)
        return;
    const int bottom = row + height - 1;
    if (bottom >= WAREHOUSE_ROWS || BandOf(bottom) != BandOf(row))
        return;
    for (int r = row; r < row + height; ++r)
    {
        for (int c = column; c < column + width; ++c)
        {
            if (c > GRID_COLUMNS - 1)
            {
                gLog.LogAdd("error : %d/%d  %s %d", c, r, kSource, __LINE__);
                return;
            }
            map[r * GRID_COLUMNS + c] = value;
        }
    }
}

void WarehouseMapUpdate(const CItem* items, uint8_t* map, int expansion, int position, uint8_t value)
{
    if (position < 0 || position >= WAREHOUSE_POSITIONS)
        return;
    int width, height;
    ItemSize(items[position], width, height);
    WarehouseMapFill(map, expansion, position, width, height, value);
}

int WarehouseInsertItem(CItem* items, uint8_t* map, int expansion, const CItem& item, int position, int freeFirst)
{
    if (position < 0 || position >= WAREHOUSE_POSITIONS || items[position].IsItem() || !item.IsItem())
        return GRID_NO_PLACE;
    int width, height;
    ItemSize(item, width, height);
    uint8_t saved[WAREHOUSE_POSITIONS];
    const bool moving = freeFirst >= 0 && freeFirst < WAREHOUSE_POSITIONS;
    if (moving)
    {
        std::memcpy(saved, map, WAREHOUSE_POSITIONS);
        WarehouseMapFill(map, expansion, freeFirst, width, height, GRID_FREE);
    }
    if (map[position] == GRID_FREE &&
        WarehouseRectCheck(map, expansion, position % GRID_COLUMNS, position / GRID_COLUMNS, width, height) ==
            position)
    {
        items[position] = item;
        return position;
    }
    if (moving)
        std::memcpy(map, saved, WAREHOUSE_POSITIONS);
    return GRID_NO_PLACE;
}

int WarehouseDeleteItem(CItem* items, uint8_t* map, int expansion, int position)
{
    if (position >= 0 && position < WAREHOUSE_POSITIONS)
    {
        WarehouseMapUpdate(items, map, expansion, position, GRID_FREE);
        items[position].Clear();
    }
    return 1;
}

int gObjChaosBoxRectCheck(const uint8_t* map, int x, int y, int width, int height)
{
    if (x + width > GRID_COLUMNS || y + height > CHAOS_BOX_ROWS)
        return GRID_NO_PLACE;
    for (int row = y; row < y + height; ++row)
    {
        for (int column = x; column < x + width; ++column)
        {
            if (row < 0 || row > CHAOS_BOX_ROWS - 1 || column < 0 || column > GRID_COLUMNS - 1)
            {
                gLog.LogAdd("error : %s %d", kSource, __LINE__);
                return GRID_NO_PLACE;
            }
            if (map[row * GRID_COLUMNS + column] != GRID_FREE)
                return GRID_NO_PLACE;
        }
    }
    return x + GRID_COLUMNS * y;
}

void ChaosBoxMapSet(uint8_t* map, int position, int width, int height, uint8_t value)
{
    const int row = position / GRID_COLUMNS;
    const int column = position % GRID_COLUMNS;
    for (int r = row; r < row + height; ++r)
    {
        for (int c = column; c < column + width; ++c)
        {
            if (r < 0 || r > CHAOS_BOX_ROWS - 1 || c < 0 || c > GRID_COLUMNS - 1)
            {
                gLog.LogAdd("error : %d/%d  %s %d", c, r, kSource, __LINE__);
                return;
            }
            map[r * GRID_COLUMNS + c] = value;
        }
    }
}

void ChaosBoxMapUpdate(const CItem* items, uint8_t* map, int position, uint8_t value)
{
    if (position < 0 || position >= CHAOS_BOX_POSITIONS)
        return;
    int width, height;
    ItemSize(items[position], width, height);
    ChaosBoxMapSet(map, position, width, height, value);
}

int ChaosBoxInsertItem(CItem* items, uint8_t* map, const CItem& item, int position, int freeFirst)
{
    if (position < 0 || position >= CHAOS_BOX_POSITIONS || items[position].IsItem() || !item.IsItem())
        return GRID_NO_PLACE;
    int width, height;
    ItemSize(item, width, height);
    uint8_t saved[CHAOS_BOX_POSITIONS];
    const bool moving = freeFirst >= 0 && freeFirst < CHAOS_BOX_POSITIONS;
    if (moving)
    {
        std::memcpy(saved, map, CHAOS_BOX_POSITIONS);
        ChaosBoxMapSet(map, freeFirst, width, height, GRID_FREE);
    }
    if (map[position] == GRID_FREE &&
        gObjChaosBoxRectCheck(map, position % GRID_COLUMNS, position / GRID_COLUMNS, width, height) == position)
    {
        items[position] = item;
        return position;
    }
    if (moving)
        std::memcpy(map, saved, CHAOS_BOX_POSITIONS);
    return GRID_NO_PLACE;
}

int ChaosBoxDeleteItem(CItem* items, uint8_t* map, int position)
{
    if (position >= 0 && position < CHAOS_BOX_POSITIONS)
    {
        ChaosBoxMapUpdate(items, map, position, GRID_FREE);
        items[position].Clear();
    }
    return 1;
}

int CountItemsWithSerial(const CItem* items, int count, uint64_t serial)
{
    int found = 0;
    for (int i = 0; i < count; ++i)
    {
        if (items[i].IsItem() && items[i].m_Serial == serial)
            ++found;
    }
    return found;
}

int EventGridCheckArea(const uint8_t* grid, int x, int y, int width, int height)
{
    if (x + width > GRID_COLUMNS)
        return GRID_NO_PLACE;
    if (y + height > CHAOS_BOX_ROWS)
        return GRID_CLOSED_ROWS;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (row < 0 || column < 0 || grid[row * GRID_COLUMNS + column] != GRID_FREE)
                return GRID_NO_PLACE;
    return x + GRID_COLUMNS * y;
}

int EventGridFindPlace(const uint8_t* grid, int width, int height)
{
    for (int row = 0; row < CHAOS_BOX_ROWS; ++row)
    {
        for (int column = 0; column < GRID_COLUMNS; ++column)
        {
            if (grid[row * GRID_COLUMNS + column] != GRID_FREE)
                continue;
            const int result = EventGridCheckArea(grid, column, row, width, height);
            if (result == GRID_CLOSED_ROWS)
                return GRID_NO_PLACE;
            if (result != GRID_NO_PLACE)
                return result;
        }
    }
    return GRID_NO_PLACE;
}

int EventGridPlaceItem(const CItem& item, uint8_t* grid)
{
    int width, height;
    ItemSize(item, width, height);
    const int position = EventGridFindPlace(grid, width, height);
    if (position != GRID_NO_PLACE)
        ChaosBoxMapSet(grid, position, width, height, GRID_TAKEN);
    return position;
}
