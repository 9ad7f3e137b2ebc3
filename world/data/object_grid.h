#pragma once
// Where the objects in play stand: per map, a grid of squares of 8 x 8 cells, each listing the objects
// on it, so that a neighbour search visits the squares around a cell instead of the whole object table.
// Every write to a place field (place_field.h) marks its object; Update refiles the marked objects only.
#include "world/data/object_data.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ObjectGrid
{
public:
    static constexpr int kSquareShift = 3; // squares of 8 x 8 cells
    static constexpr int kSide = 256 >> kSquareShift;

    // Files every object in play (Connected 3) on its square: the whole table the first time it sees a
    // table, afterwards only the objects whose place fields were written since the last call. Cells
    // outside the map file on the nearest edge square; objects on a map number outside the map table go
    // to one list of their own.
    void Update();
    // Forgets every object; the next Update files the whole table (a new or freed object table).
    void Clear();
    // Marks the object whose place field stands at that address (safe from any thread).
    void NoteWrite(const void* field);

    // Calls visit(index) for every object filed on the map in a square that meets the box of cells
    // x0 .. x1, y0 .. y1, in no particular order. A superset: the caller applies its own distance rule
    // (and, for a map outside the table, its own map test).
    template <class Visit>
    void ForEachInBox(int map, int x0, int y0, int x1, int y1, Visit&& visit) const
    {
        if (map < 0 || static_cast<size_t>(map) >= maps_.size())
        {
            for (const int32_t index : strays_)
                visit(index);
            return;
        }
        const std::vector<std::vector<int32_t>>& squares = maps_[static_cast<size_t>(map)];
        if (squares.empty())
            return;
        for (int sy = SquareOf(y0); sy <= SquareOf(y1); ++sy)
            for (int sx = SquareOf(x0); sx <= SquareOf(x1); ++sx)
                for (const int32_t index : squares[static_cast<size_t>(sy * kSide + sx)])
                    visit(index);
    }
    // The same for the box of cells x - range .. x + range, y - range .. y + range.
    template <class Visit>
    void ForEachNear(int map, int x, int y, int range, Visit&& visit) const
    {
        ForEachInBox(map, x - range, y - range, x + range, y + range, visit);
    }

    // Refreshes the grid, then calls visit(index) in index order for every object in play with an index in
    // first .. last - 1 filed on the map in a square that meets the box: the candidates of a walk over
    // those indexes in index order whose test keeps to the box. The caller applies its own rules. The
    // candidates are taken before the first visit, so a visit may move or delete objects.
    template <class Visit>
    void ForEachInBoxInOrder(int map, int x0, int y0, int x1, int y1, int first, int last, Visit&& visit)
    {
        if (walkWholeTable_)
        {
            for (int index = first; index < last; ++index)
                visit(index);
            return;
        }
        Update();
        std::vector<int32_t> found;
        ForEachInBox(map, x0, y0, x1, y1, [&](int index) {
            if (index >= first && index < last)
                found.push_back(index);
        });
        std::sort(found.begin(), found.end());
        for (const int32_t index : found)
            visit(static_cast<int>(index));
    }
    template <class Visit>
    void ForEachNearInOrder(int map, int x, int y, int range, int first, int last, Visit&& visit)
    {
        ForEachInBoxInOrder(map, x - range, y - range, x + range, y + range, first, last, visit);
    }

    // Tests: the ordered searches visit every index of their range instead, as the walks they replaced did.
    void WalkWholeTableForTest(bool on) { walkWholeTable_ = on; }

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
    void Refile(int index);

    // maps_[map][square] lists the objects; a map's squares are made when its first object is filed.
    std::vector<std::vector<std::vector<int32_t>>> maps_;
    std::vector<int32_t> strays_;   // objects in play on a map outside the table
    std::vector<int32_t> filedKey_; // map * kSide * kSide + square, kStray, or -1 not filed
    std::vector<int32_t> filedAt_;  // position in its square's list
    // The table the filings belong to, and one bit per object written since the last Update.
    const OBJECT_DATA* table_ = nullptr;
    size_t tableCount_ = 0;
    std::unique_ptr<std::atomic<uint64_t>[]> written_;
    bool walkWholeTable_ = false;
};

extern ObjectGrid gObjGrid;

// A box of cells, bounds included.
struct CellBox
{
    int x0, y0, x1, y1;
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Calls visit(index) in index order for every object in play with an index in first .. last - 1 on the map
// inside the box: a zone walk.
template <class Visit>
void gObjForEachInPlayInBox(int map, const CellBox& box, int first, int last, Visit&& visit)
{
    if (gObj == nullptr)
        return;
    gObjGrid.ForEachInBoxInOrder(map, box.x0, box.y0, box.x1, box.y1, first, last, [&](int i) {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected == PLAYER_PLAYING && o.MapNumber == map && box.Holds(o.X, o.Y))
            visit(i);
    });
}

// The same for every cell of the map: a walk over one map's objects in play.
template <class Visit>
void gObjForEachInPlayOnMap(int map, int first, int last, Visit&& visit)
{
    gObjForEachInPlayInBox(map, CellBox{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX}, first, last, visit);
}
