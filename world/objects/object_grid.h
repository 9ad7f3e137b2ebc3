#pragma once
// Where the objects in play stand: per map, a grid of squares of 8 x 8 cells, each listing the objects
// on it, so that a neighbour search visits the squares around a cell instead of the whole object table.
// Positions are written from many places, so the grid does not wait to be told: Update compares every
// object's filed square with its cell now and moves the ones that changed, once before each use.
#include <cstddef>
#include <cstdint>
#include <vector>

class ObjectGrid
{
public:
    static constexpr int kSquareShift = 3; // squares of 8 x 8 cells
    static constexpr int kSide = 256 >> kSquareShift;

    // Files every object in play (Connected 3) on its square, moving the ones that changed square or left
    // play since the last call. Cells outside the map file on the nearest edge square; objects on a map
    // number outside the map table go to one list of their own.
    void Update();
    // Forgets every object (a new or freed object table).
    void Clear();

    // Calls visit(index) for every object filed on the map in a square that meets the box of cells
    // (x - range .. x + range, y - range .. y + range), in no particular order. A superset: the caller
    // applies its own distance rule (and, for a map outside the table, its own map test).
    template <class Visit>
    void ForEachNear(int map, int x, int y, int range, Visit&& visit) const
    {
        if (map < 0 || static_cast<size_t>(map) >= maps_.size())
        {
            for (const int32_t index : strays_)
                visit(index);
            return;
        }
        if (maps_[static_cast<size_t>(map)].empty())
            return;
        const std::vector<std::vector<int32_t>>& squares = maps_[static_cast<size_t>(map)];
        const int x0 = SquareOf(x - range), x1 = SquareOf(x + range);
        const int y0 = SquareOf(y - range), y1 = SquareOf(y + range);
        for (int sy = y0; sy <= y1; ++sy)
            for (int sx = x0; sx <= x1; ++sx)
                for (const int32_t index : squares[static_cast<size_t>(sy * kSide + sx)])
                    visit(index);
    }

    // The objects filed on one map, for tests and status.
    int CountOnMap(int map) const;

    // The square (0 .. kSide - 1) of a cell on one axis; cells beyond the map's edge on the edge square.
    static int SquareOf(int cell)
    {
        const int s = cell >> kSquareShift;
        return s < 0 ? 0 : (s >= kSide ? kSide - 1 : s);
    }

private:
    static constexpr int32_t kStray = -2;
    std::vector<int32_t>& ListOf(int32_t key);
    void Unfile(int index);
    void File(int index, int32_t key);

    // maps_[map][square] lists the objects; a map's squares are made when its first object is filed.
    std::vector<std::vector<std::vector<int32_t>>> maps_;
    std::vector<int32_t> strays_;   // objects in play on a map outside the table
    std::vector<int32_t> filedKey_; // map * kSide * kSide + square, kStray, or -1 not filed
    std::vector<int32_t> filedAt_;  // position in its square's list
};

extern ObjectGrid gObjGrid;
