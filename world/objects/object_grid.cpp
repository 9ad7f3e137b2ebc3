#include "world/objects/object_grid.h"

#include "world/objects/map.h"
#include "world/objects/object_table.h"

ObjectGrid gObjGrid;

namespace
{
constexpr int kSquaresPerMap = ObjectGrid::kSide * ObjectGrid::kSide;
} // namespace

void ObjectGrid::Clear()
{
    maps_.clear();
    strays_.clear();
    filedKey_.clear();
    filedAt_.clear();
}

std::vector<int32_t>& ObjectGrid::ListOf(int32_t key)
{
    if (key == kStray)
        return strays_;
    std::vector<std::vector<int32_t>>& squares = maps_[static_cast<size_t>(key / kSquaresPerMap)];
    if (squares.empty())
        squares.resize(kSquaresPerMap);
    return squares[static_cast<size_t>(key % kSquaresPerMap)];
}

void ObjectGrid::Unfile(int index)
{
    std::vector<int32_t>& square = ListOf(filedKey_[static_cast<size_t>(index)]);
    const int32_t at = filedAt_[static_cast<size_t>(index)];
    const int32_t last = square.back();
    square[static_cast<size_t>(at)] = last;
    filedAt_[static_cast<size_t>(last)] = at;
    square.pop_back();
    filedKey_[static_cast<size_t>(index)] = -1;
}

void ObjectGrid::File(int index, int32_t key)
{
    std::vector<int32_t>& square = ListOf(key);
    filedKey_[static_cast<size_t>(index)] = key;
    filedAt_[static_cast<size_t>(index)] = static_cast<int32_t>(square.size());
    square.push_back(index);
}

void ObjectGrid::Update()
{
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    if (filedKey_.size() != static_cast<size_t>(count))
    {
        Clear();
        filedKey_.assign(static_cast<size_t>(count), -1);
        filedAt_.assign(static_cast<size_t>(count), -1);
    }
    if (maps_.empty())
        maps_.resize(MAX_NUMBER_MAP);
    for (int i = 0; i < count; ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        int32_t key = -1;
        if (o.Connected >= PLAYER_PLAYING)
            key = IsValidMapNumber(o.MapNumber) ? o.MapNumber * kSquaresPerMap + SquareOf(o.Y) * kSide + SquareOf(o.X)
                                                : kStray;
        const int32_t filed = filedKey_[static_cast<size_t>(i)];
        if (key == filed)
            continue;
        if (filed != -1)
            Unfile(i);
        if (key != -1)
            File(i, key);
    }
}

int ObjectGrid::CountOnMap(int map) const
{
    if (map < 0 || static_cast<size_t>(map) >= maps_.size())
        return 0;
    size_t n = 0;
    for (const std::vector<int32_t>& square : maps_[static_cast<size_t>(map)])
        n += square.size();
    return static_cast<int>(n);
}
