#pragma once
// Small shared helpers: the rotation matrix of direction frustums and skill areas, the free-rectangle
// test of an 8 x 8 item grid, a free map cell near a point, and a file's size.
#include <cstdint>
#include <functional>
#include <string_view>

constexpr uint8_t ITEM_GRID_FREE = 0xFF;
constexpr uint8_t INVENTORY_RECT_OUT_OF_COLUMNS = 0xFF; // also: a cell is taken
constexpr uint8_t INVENTORY_RECT_OUT_OF_ROWS = 0xFE;

// Angles x, y, z in degrees; rotation about z, then y, then x; the fourth column is 0.
void AnglesToMatrix(const float angles[3], float matrix[3][4]);

// grid: 8 x 8 bytes, row-major, 0xFF free. The inventory slot 12 + y * 8 + x when the rectangle
// is free; 0xFF when it leaves the columns or covers a taken cell; 0xFE when it leaves the rows.
uint8_t InventoryRectIsFree(const uint8_t* grid, int x, int y, int width, int height);

// Attribute byte of a cell of the map being searched (width and height checked by the caller).
using MapCellAttributeQuery = std::function<uint8_t(int x, int y)>;

// Up to 10 draws within 4 cells of (x, y); true with (x, y) on a cell whose attribute is 0, false
// with (x, y) at the last draw. Takes 4 numbers of the shared sequence a draw.
bool MapGetFreeCellNear(int width, int height, const MapCellAttributeQuery& attributeAt, int16_t& x, int16_t& y);
bool MapGetFreeCellNear(int map, int16_t& x, int16_t& y);

// The file's size (low 32 bits); 0 when it cannot be opened.
uint32_t GetFileSizeByName(std::string_view path);
