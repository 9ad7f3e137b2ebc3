#include "world/data/object_grid.h"

#include "world/data/map_number.h"
#include "world/data/object_table.h"

#include <bit>

ObjectGrid gObjGrid;

void ObjectPlaceWritten(const void* field)
{
    gObjGrid.NoteWrite(field);
}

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
    table_ = nullptr;
    tableCount_ = 0;
    written_.reset();
}

void ObjectGrid::NoteWrite(const void* field)
{
    const OBJECT_DATA* table = gObj;
    if (table == nullptr || table != table_)
        return; // a record outside the table, or a table the next Update files whole
    const uintptr_t at = reinterpret_cast<uintptr_t>(field);
    const uintptr_t base = reinterpret_cast<uintptr_t>(table);
    if (at < base)
        return;
    const size_t index = (at - base) / sizeof(OBJECT_DATA);
    if (index >= tableCount_)
        return;
    written_[index >> 6].fetch_or(uint64_t{1} << (index & 63), std::memory_order_relaxed);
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

void ObjectGrid::Refile(int index)
{
    const OBJECT_DATA& o = gObj[index];
    int32_t key = -1;
    if (o.Connected >= PLAYER_PLAYING)
        key = IsValidMapNumber(o.MapNumber) ? o.MapNumber * kSquaresPerMap + SquareOf(o.Y) * kSide + SquareOf(o.X)
                                            : kStray;
    const int32_t filed = filedKey_[static_cast<size_t>(index)];
    if (key == filed)
        return;
    if (filed != -1)
        Unfile(index);
    if (key != -1)
        File(index, key);
}

void ObjectGrid::Update()
{
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    if (gObj != table_ || static_cast<size_t>(count) != tableCount_)
    {
        Clear();
        if (count == 0)
            return;
        const size_t words = (static_cast<size_t>(count) + 63) / 64;
        written_ = std::make_unique<std::atomic<uint64_t>[]>(words);
        filedKey_.assign(static_cast<size_t>(count), -1);
        filedAt_.assign(static_cast<size_t>(count), -1);
        maps_.resize(MAX_NUMBER_MAP);
        table_ = gObj;
        tableCount_ = static_cast<size_t>(count);
        for (int i = 0; i < count; ++i)
            Refile(i);
        return;
    }
    const size_t words = (tableCount_ + 63) / 64;
    for (size_t word = 0; word < words; ++word)
    {
        if (written_[word].load(std::memory_order_relaxed) == 0)
            continue;
        uint64_t bits = written_[word].exchange(0, std::memory_order_relaxed);
        while (bits != 0)
        {
            Refile(static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
            bits &= bits - 1;
        }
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
