// The addition scan of the viewport by neighbourhood. An observer's candidates come from the object grid
// (the squares within 15 cells, the box of the in-sight rule) instead of the whole table, and are visited
// in index order, so that the lists fill exactly as a walk over every index fills them. During the state
// tick's phase the lists change only through this scan, so "a free entry left?" (a count per object) and
// "already listed?" on either side (the observer's sight list, and every watcher list that names the observer)
// are answered from tables made once for the phase, and a pair whose two entries could change nothing is
// passed over before its distance is even tested.
#include "world/objects/viewport.h"

#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/objects/map.h"
#include "world/objects/object_grid.h"
#include "world/data/object_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace
{
constexpr int kSightBox = 15; // gObjIsInSight answers 0 beyond 15 cells on either axis
constexpr int kBossClass746 = 746;
// The indexes of one share of VisitSeenInOrder (tests take fewer, so that their small tables need several).
constexpr int kSeenShare = 256;
int gSeenShare = kSeenShare;

enum SeenFlag : uint8_t
{
    kAddable = 1,   // Connected 3 and STATE 1 or 2
    kNeverSeen = 2, // classes 523 and 603 enter no sight list
    kZoneBoss = 4,  // class 746, seen from anywhere in its zone
};

// What the scan reads of a candidate, taken once before the scan; nothing it reads changes while it runs.
struct Seen
{
    int16_t x = 0;
    int16_t y = 0;
    uint16_t map = 0;
    uint16_t type = 0;
    uint8_t flags = 0;
    uint8_t watchLength = 0;
};

bool IsObjectKind(int kind)
{
    return kind >= OBJ_USER && kind <= OBJ_NPC;
}

// Some of the objects in play, by map and square of 4 x 4 cells, with their cells, refilled each phase: a
// neighbour search keeps to its box before it reads anything else of a candidate.
class SquareLists
{
public:
    void Clear()
    {
        for (const auto& [map, square] : used_)
            maps_[map][square].clear();
        used_.clear();
        strays_.clear();
    }
    void Add(int index, int map, int x, int y)
    {
        if (!IsValidMapNumber(map))
        {
            strays_.push_back({index, static_cast<int16_t>(x), static_cast<int16_t>(y)});
            return;
        }
        if (maps_.empty())
            maps_.resize(static_cast<size_t>(MAX_NUMBER_MAP));
        std::vector<std::vector<Entry>>& squares = maps_[static_cast<size_t>(map)];
        if (squares.empty())
            squares.resize(kPerMap);
        const size_t square = static_cast<size_t>(SquareOf(y) * kSide + SquareOf(x));
        if (squares[square].empty())
            used_.emplace_back(static_cast<size_t>(map), square);
        squares[square].push_back({index, static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
    struct Entry
    {
        int32_t index;
        int16_t x;
        int16_t y;
    };
    static constexpr int kShift = 2;
    static constexpr int kSide = 256 >> kShift;

    // The entries of one square of a valid map.
    std::span<const Entry> Square(int map, int sx, int sy) const
    {
        if (maps_.empty() || maps_[static_cast<size_t>(map)].empty())
            return {};
        const std::vector<Entry>& list = maps_[static_cast<size_t>(map)][static_cast<size_t>(sy * kSide + sx)];
        return {list.data(), list.size()};
    }
    // The same list, for a caller that drops entries from it; null where the map has none.
    std::vector<Entry>* MutableSquare(int map, int sx, int sy)
    {
        if (maps_.empty() || maps_[static_cast<size_t>(map)].empty())
            return nullptr;
        return &maps_[static_cast<size_t>(map)][static_cast<size_t>(sy * kSide + sx)];
    }
    // Calls visit(list) for the list of every square that meets the box of range around the cell, or for the
    // strays on a map outside the table: ForEachSquareNear for a caller that drops entries.
    template <class Visit>
    void ForEachMutableSquareNear(int map, int x, int y, int range, Visit&& visit)
    {
        if (!IsValidMapNumber(map))
        {
            visit(strays_);
            return;
        }
        for (int sy = SquareOf(y - range); sy <= SquareOf(y + range); ++sy)
            for (int sx = SquareOf(x - range); sx <= SquareOf(x + range); ++sx)
                if (std::vector<Entry>* list = MutableSquare(map, sx, sy))
                    visit(*list);
    }

    // Calls visit(first, last) for the entries of every square that meets the box of range around the cell (on a
    // map outside the table, for every object filed there): a superset, the caller keeps to its box.
    template <class Visit>
    void ForEachSquareNear(int map, int x, int y, int range, Visit&& visit) const
    {
        if (!IsValidMapNumber(map))
        {
            visit(strays_.data(), strays_.data() + strays_.size());
            return;
        }
        if (maps_.empty() || maps_[static_cast<size_t>(map)].empty())
            return;
        const std::vector<std::vector<Entry>>& squares = maps_[static_cast<size_t>(map)];
        for (int sy = SquareOf(y - range); sy <= SquareOf(y + range); ++sy)
            for (int sx = SquareOf(x - range); sx <= SquareOf(x + range); ++sx)
            {
                const std::vector<Entry>& list = squares[static_cast<size_t>(sy * kSide + sx)];
                visit(list.data(), list.data() + list.size());
            }
    }

private:
    static constexpr size_t kPerMap = static_cast<size_t>(kSide) * kSide;
    static int SquareOf(int cell)
    {
        const int s = cell >> kShift;
        return s < 0 ? 0 : (s >= kSide ? kSide - 1 : s);
    }
    std::vector<std::vector<std::vector<Entry>>> maps_;
    std::vector<std::pair<size_t, size_t>> used_;
    std::vector<Entry> strays_;
};

class AddScan
{
public:
    // Takes the grid and the candidates' figures as they are now; wholePhase also reads every watcher
    // list once, for a phase in which every object scans once.
    void Prepare(bool wholePhase);
    void Scan(int index);

private:
    void Mark(int index)
    {
        const size_t word = static_cast<size_t>(index) >> 6;
        bits_[word] |= uint64_t{1} << (index & 63);
        low_ = std::min(low_, word);
        high_ = std::max(high_, word);
    }
    // visit(index) returns false once no later index can change anything: the rest are only cleared, and the
    // answer is false.
    template <class Visit>
    bool VisitMarkedInOrder(Visit&& visit)
    {
        bool more = true;
        for (size_t word = low_; word <= high_ && word < bits_.size(); ++word)
        {
            uint64_t w = bits_[word];
            bits_[word] = 0;
            while (more && w != 0)
            {
                more = visit(static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(w))));
                w &= w - 1;
            }
        }
        low_ = SIZE_MAX;
        high_ = 0;
        return more;
    }
    void NextScanId();
    void ScanItems(int index, const OBJECT_DATA& o);
    void ScanInPhase(int index, OBJECT_DATA& o, int first, int watcherKind, bool inBossZone, const ObserverSight& sight);
    std::span<const int32_t> SeenOf(const SquareLists& lists, const OBJECT_DATA& o, const ObserverSight& sight,
                                    int first, int index);
    template <class Offer>
    void OfferToOpenWatchers(const OBJECT_DATA& o, const ObserverSight& sight, int first, int index, Offer&& offer);
    template <class Visit>
    void VisitSeenInOrder(const OBJECT_DATA& o, const ObserverSight& sight, int first, int index, bool inBossZone,
                          Visit&& visit);
    const std::vector<int>& LiveItems(int map);
    void MarkListed(const OBJECT_DATA& o);
    void IndexWatcherEntries();
    void MarkWatched(int index, int watcherKind);
    int NextFree(const VIEWPORT_ENTRY* list, int length, uint8_t& cursor) const;

    bool wholePhase_ = false;
    std::vector<Seen> seen_;
    std::vector<int> zoneBosses_;
    std::vector<uint64_t> bits_;
    size_t low_ = SIZE_MAX;
    size_t high_ = 0;
    // Per observer scan: the kinds (bits 1-3) under which each index stands in its sight list.
    uint32_t scanId_ = 0;
    std::vector<uint32_t> sightStamp_;
    std::vector<uint8_t> sightKinds_;
    // Per phase: how many entries of every watcher list are free, and where (watchFreeAt_ from
    // watchFreeFirst_[i], the next one to fill first).
    std::vector<uint8_t> watchFree_;
    std::vector<int32_t> watchFreeFirst_;
    std::vector<uint8_t> watchFreeAt_;
    // Per phase: the objects whose watcher lists name each observer, with the kind they name it under
    // (watchedFirst_[i] .. watchedFirst_[i + 1] in watchedBy_); per observer scan, the ones of its own kind.
    std::vector<int32_t> watchedFirst_;
    std::vector<uint32_t> watchedBy_; // object << 8 | kind
    // The watcher entries in use as Prepare read them, list by list: (the observer named, object << 8 | kind).
    std::vector<std::pair<int32_t, uint32_t>> watchEntries_;
    std::vector<uint32_t> watchStamp_;
    // The objects that may enter a list this phase, and those of them whose watcher lists had a free entry
    // when the phase began: the only candidates of an observer whose own sight list is full (neither of the
    // pair's entries could change otherwise).
    SquareLists addable_;
    SquareLists openWatchers_;
    std::vector<std::vector<int>> liveItems_;
    std::vector<bool> liveItemsReady_;
    std::vector<int32_t> fill_;
    std::vector<int32_t> seenNow_; // SeenOf's answer
    // VisitSeenInOrder's squares: what is left of each to visit.
    struct Run
    {
        const SquareLists::Entry* at;
        const SquareLists::Entry* end;
        bool whole;
    };
    std::vector<Run> runs_;
};

// The objects of the lists that the observer sees, with an index of at least first, the observer left out. Where
// its table answers for the whole box the candidates are kept or dropped without a branch: which of them lie in
// sight is as good as random to a branch predictor.
// The squares around a centred observer whose sight box lies inside the map, by how much of each it sees: the
// same for every observer at the same cell within its square.
struct SquareOfSight
{
    int8_t dx; // squares from the observer's own
    int8_t dy;
    bool whole; // every cell of the square is seen
};

const std::vector<SquareOfSight>& SquaresSeenFrom(int cellInSquareX, int cellInSquareY)
{
    constexpr int kCells = 1 << SquareLists::kShift;
    thread_local std::array<std::vector<SquareOfSight>, kCells * kCells> shapes;
    thread_local std::array<bool, kCells * kCells> made{};
    const size_t key = static_cast<size_t>(cellInSquareY * kCells + cellInSquareX);
    if (!made[key])
    {
        made[key] = true;
        // An observer at cell (c, c) of square (s, s), far from any edge.
        const int s = 16;
        const int x = s * kCells + cellInSquareX;
        const int y = s * kCells + cellInSquareY;
        for (int sy = (y - kSightBox) >> SquareLists::kShift; sy <= (y + kSightBox) >> SquareLists::kShift; ++sy)
            for (int sx = (x - kSightBox) >> SquareLists::kShift; sx <= (x + kSightBox) >> SquareLists::kShift; ++sx)
            {
                int seen = 0;
                for (int cy = sy * kCells; cy < (sy + 1) * kCells; ++cy)
                    for (int cx = sx * kCells; cx < (sx + 1) * kCells; ++cx)
                        seen += std::abs(cx - x) <= kSightBox && std::abs(cy - y) <= kSightBox &&
                                ObserverSight::TemplateSees(cx - x, cy - y);
                if (seen > 0)
                    shapes[key].push_back({static_cast<int8_t>(sx - s), static_cast<int8_t>(sy - s),
                                           seen == kCells * kCells});
            }
    }
    return shapes[key];
}

// A centred observer whose sight box keeps away from the edge squares (where cells beyond the map are filed too):
// the squares it sees are those of SquaresSeenFrom.
bool SeesByTemplate(const OBJECT_DATA& o, const ObserverSight& sight)
{
    constexpr int kInner = 1 << SquareLists::kShift;
    const int x = o.X;
    const int y = o.Y;
    return sight.Centred() && IsValidMapNumber(o.MapNumber) && x - kSightBox >= kInner && x + kSightBox < 256 - kInner &&
           y - kSightBox >= kInner && y + kSightBox < 256 - kInner;
}

std::span<const int32_t> AddScan::SeenOf(const SquareLists& lists, const OBJECT_DATA& o, const ObserverSight& sight,
                                          int first, int index)
{
    std::vector<int32_t>& out = seenNow_;
    size_t count = 0;
    const int x = o.X;
    const int y = o.Y;
    if (SeesByTemplate(o, sight))
    {
        // Squares it cannot see are passed over, squares it sees whole taken without a test.
        constexpr int kMask = (1 << SquareLists::kShift) - 1;
        const int sx = x >> SquareLists::kShift;
        const int sy = y >> SquareLists::kShift;
        for (const SquareOfSight& q : SquaresSeenFrom(x & kMask, y & kMask))
        {
            const std::span<const SquareLists::Entry> square = lists.Square(o.MapNumber, sx + q.dx, sy + q.dy);
            if (out.size() < count + square.size())
                out.resize(2 * (count + square.size()));
            int32_t* put = out.data() + count;
            for (const SquareLists::Entry& e : square)
            {
                *put = e.index;
                put += (q.whole || sight.SeesInBox(e.x, e.y)) & (e.index >= first) & (e.index != index);
            }
            count = static_cast<size_t>(put - out.data());
        }
        return {out.data(), count};
    }
    lists.ForEachSquareNear(o.MapNumber, o.X, o.Y, kSightBox, [&](const SquareLists::Entry* e,
                                                                 const SquareLists::Entry* last) {
        if (out.size() < count + static_cast<size_t>(last - e))
            out.resize(2 * (count + static_cast<size_t>(last - e)));
        int32_t* put = out.data() + count;
        if (sight.ByTableOnly())
        {
            for (; e != last; ++e)
            {
                *put = e->index;
                put += sight.SeesInBox(e->x, e->y) & (e->index >= first) & (e->index != index);
            }
        }
        else
        {
            for (; e != last; ++e)
                if (e->index >= first && e->index != index && sight.Sees(e->x, e->y))
                    *put++ = e->index;
        }
        count = static_cast<size_t>(put - out.data());
    });
    return {out.data(), count};
}

AddScan gAddScan;

void AddScan::Prepare(bool wholePhase)
{
    gObjGrid.Update();
    wholePhase_ = wholePhase;
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    seen_.assign(static_cast<size_t>(count), Seen{});
    zoneBosses_.clear();
    for (int i = 0; i < count; ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING)
            continue;
        Seen& s = seen_[static_cast<size_t>(i)];
        s.x = o.X;
        s.y = o.Y;
        s.map = o.MapNumber;
        s.type = o.Type;
        if (o.STATE == OBJ_STATE_CREATED || o.STATE == OBJ_STATE_PRESENT)
            s.flags |= kAddable;
        if (o.Class == 523 || o.Class == 603)
            s.flags |= kNeverSeen;
        if (o.Class == kBossClass746)
        {
            s.flags |= kZoneBoss;
            zoneBosses_.push_back(i);
        }
        s.watchLength = o.WatcherList != nullptr ? static_cast<uint8_t>(gObjViewportLength(o)) : 0;
    }
    bits_.assign((static_cast<size_t>(count) + 63) / 64, 0);
    low_ = SIZE_MAX;
    high_ = 0;
    if (sightStamp_.size() != static_cast<size_t>(count))
    {
        sightStamp_.assign(static_cast<size_t>(count), 0);
        sightKinds_.assign(static_cast<size_t>(count), 0);
        watchStamp_.assign(static_cast<size_t>(count), 0);
        scanId_ = 0;
    }
    liveItems_.resize(MAX_NUMBER_MAP);
    liveItemsReady_.assign(MAX_NUMBER_MAP, false);
    if (wholePhase)
    {
        watchFree_.assign(static_cast<size_t>(count), 0);
        watchFreeFirst_.assign(static_cast<size_t>(count), 0);
        watchFreeAt_.clear();
        addable_.Clear();
        openWatchers_.Clear();
        // One walk over every watcher list in play: its free entries (of an object that may enter lists) and
        // the entries in use, counted by the observer they name.
        watchedFirst_.assign(static_cast<size_t>(count) + 1, 0);
        watchEntries_.clear();
        for (int i = 0; i < count; ++i)
        {
            const Seen& t = seen_[static_cast<size_t>(i)];
            const bool addable = (t.flags & kAddable) != 0;
            if (addable)
                addable_.Add(i, t.map, t.x, t.y);
            if (t.watchLength == 0)
                continue;
            const VIEWPORT_ENTRY* watchers = gObj[i].WatcherList;
            const size_t firstFree = watchFreeAt_.size();
            for (int k = 0; k < t.watchLength; ++k)
            {
                const VIEWPORT_ENTRY& e = watchers[k];
                if (e.state == VIEWPORT_FREE)
                {
                    if (addable)
                        watchFreeAt_.push_back(static_cast<uint8_t>(k));
                }
                else if (e.index >= 0 && e.index < count)
                {
                    ++watchedFirst_[static_cast<size_t>(e.index) + 1];
                    watchEntries_.emplace_back(e.index, static_cast<uint32_t>(i) << 8 | e.type);
                }
            }
            if (!addable)
                continue;
            watchFreeFirst_[static_cast<size_t>(i)] = static_cast<int32_t>(firstFree);
            const size_t free = watchFreeAt_.size() - firstFree;
            watchFree_[static_cast<size_t>(i)] = static_cast<uint8_t>(free);
            if (free > 0)
                openWatchers_.Add(i, t.map, t.x, t.y);
        }
        IndexWatcherEntries();
    }
}

// The entries Prepare read, grouped by the observer they name (watchedFirst_ holds their counts).
void AddScan::IndexWatcherEntries()
{
    for (size_t i = 1; i < watchedFirst_.size(); ++i)
        watchedFirst_[i] += watchedFirst_[i - 1];
    watchedBy_.resize(static_cast<size_t>(watchedFirst_.back()));
    std::vector<int32_t>& fill = fill_;
    fill.assign(watchedFirst_.begin(), watchedFirst_.end() - 1);
    for (const auto& [named, entry] : watchEntries_)
        watchedBy_[static_cast<size_t>(fill[static_cast<size_t>(named)]++)] = entry;
}

// Stamps the objects whose watcher list names the observer under its kind (for this scan's id).
void AddScan::MarkWatched(int index, int watcherKind)
{
    const size_t at = static_cast<size_t>(index);
    for (int32_t k = watchedFirst_[at]; k < watchedFirst_[at + 1]; ++k)
    {
        const uint32_t entry = watchedBy_[static_cast<size_t>(k)];
        if ((entry & 0xFF) == static_cast<uint32_t>(watcherKind))
            watchStamp_[static_cast<size_t>(entry >> 8)] = scanId_;
    }
}

void AddScan::NextScanId()
{
    if (++scanId_ == 0)
    {
        std::fill(sightStamp_.begin(), sightStamp_.end(), 0);
        std::fill(watchStamp_.begin(), watchStamp_.end(), 0);
        scanId_ = 1;
    }
}

const std::vector<int>& AddScan::LiveItems(int map)
{
    std::vector<int>& slots = liveItems_[static_cast<size_t>(map)];
    if (!liveItemsReady_[static_cast<size_t>(map)])
    {
        slots.clear();
        const MapClass& m = MapC[map];
        for (int slot = 0; slot < m.ItemCount(); ++slot)
        {
            const CMapItem& item = m.m_Item[static_cast<size_t>(slot)];
            if (!item.IsFree() && item.Live != 0 &&
                (item.State == MAP_ITEM_STATE_NEW || item.State == MAP_ITEM_STATE_SHOWN))
                slots.push_back(slot);
        }
        liveItemsReady_[static_cast<size_t>(map)] = true;
    }
    return slots;
}

// A user first offers the live ground items of its map in sight, in slot order.
void AddScan::ScanItems(int index, const OBJECT_DATA& o)
{
    const MapClass& map = MapC[o.MapNumber];
    for (const int slot : LiveItems(o.MapNumber))
    {
        const CMapItem& item = map.m_Item[static_cast<size_t>(slot)];
        if (gObjIsInSight(index, item.X, item.Y) == 1)
            gObjAddToSightList(index, slot, VIEWPORT_KIND_MAP_ITEM);
    }
}

void AddScan::MarkListed(const OBJECT_DATA& o)
{
    if (o.SightList != nullptr)
    {
        const int length = gObjViewportLength(o);
        for (int k = 0; k < length; ++k)
        {
            const VIEWPORT_ENTRY& e = o.SightList[k];
            if (e.state == VIEWPORT_FREE || !IsObjectKind(e.type) || e.index < 0 ||
                static_cast<size_t>(e.index) >= sightStamp_.size())
                continue;
            const size_t at = static_cast<size_t>(e.index);
            if (sightStamp_[at] != scanId_)
            {
                sightStamp_[at] = scanId_;
                sightKinds_[at] = 0;
            }
            sightKinds_[at] = static_cast<uint8_t>(sightKinds_[at] | (1u << e.type));
        }
    }
}

// The first free entry at or after the cursor; entries before it are known to be taken.
int AddScan::NextFree(const VIEWPORT_ENTRY* list, int length, uint8_t& cursor) const
{
    while (cursor < length && list[cursor].state != VIEWPORT_FREE)
        ++cursor;
    return cursor < length ? cursor : -1;
}

void AddScan::Scan(int index)
{
    if (!gObjIndexInRange(index) || static_cast<size_t>(index) >= seen_.size())
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.RegenOk > 0)
        return;
    const bool user = o.Type == OBJ_USER;
    if (user && IsValidMapNumber(o.MapNumber))
    {
        if (wholePhase_)
            ScanItems(index, o);
        else
        {
            const MapClass& map = MapC[o.MapNumber];
            for (int slot = 0; slot < map.ItemCount(); ++slot)
            {
                const CMapItem& item = map.m_Item[static_cast<size_t>(slot)];
                if (item.IsFree() || item.Live == 0 ||
                    (item.State != MAP_ITEM_STATE_NEW && item.State != MAP_ITEM_STATE_SHOWN))
                    continue;
                if (gObjIsInSight(index, item.X, item.Y) == 1)
                    gObjAddToSightList(index, slot, VIEWPORT_KIND_MAP_ITEM);
            }
        }
    }

    // A user looks at every object, a monster or NPC only at summons and users.
    const int first = user ? 0 : gConfigread.MonsterCount;
    const int watcherKind = user ? OBJ_USER : o.Type;
    const bool inBossZone = user && !zoneBosses_.empty() && gMomentInBossZone.Ask(o).has_value();
    const ObserverSight sight(o);
    if (wholePhase_)
    {
        ScanInPhase(index, o, first, watcherKind, inBossZone, sight);
        return;
    }
    const auto markFrom = [&](int i) {
        if (i >= first)
            Mark(i);
    };
    gObjGrid.ForEachNear(o.MapNumber, o.X, o.Y, kSightBox, markFrom);
    if (inBossZone)
        for (const int i : zoneBosses_)
            markFrom(i);
    VisitMarkedInOrder([&](int i) {
        if (i == index)
            return true;
        const Seen& t = seen_[static_cast<size_t>(i)];
        if ((t.flags & kAddable) == 0 || t.map != o.MapNumber)
            return true;
        if (sight.Sees(t.x, t.y) || (inBossZone && (t.flags & kZoneBoss) != 0))
        {
            gObjAddToSightList(index, i, t.type);
            gObjAddToWatcherList(i, index, watcherKind);
        }
        return true;
    });
}

// The scan of one observer in the state tick's phase. The observer's watcher entries go into the lists of the
// objects it sees, each list its own, so their order among the objects changes nothing; its own sight list fills
// in index order until it is full.
// Offers the observer to the objects it sees whose watcher lists had a free entry when the phase began
// (openWatchers_). The scan only fills entries during the phase, so an object whose list is full is dropped
// from its square for the rest of it: the later observers do not read it again.
template <class Offer>
void AddScan::OfferToOpenWatchers(const OBJECT_DATA& o, const ObserverSight& sight, int first, int index, Offer&& offer)
{
    const auto offerFrom = [&](std::vector<SquareLists::Entry>& list, bool whole) {
        size_t kept = 0;
        for (size_t at = 0; at < list.size(); ++at)
        {
            const SquareLists::Entry e = list[at];
            if (watchFree_[static_cast<size_t>(e.index)] == 0)
                continue;
            list[kept++] = e;
            if (e.index >= first && e.index != index &&
                (whole || (sight.ByTableOnly() ? sight.SeesInBox(e.x, e.y) != 0 : sight.Sees(e.x, e.y))))
                offer(e.index);
        }
        list.resize(kept);
    };
    if (SeesByTemplate(o, sight))
    {
        constexpr int kMask = (1 << SquareLists::kShift) - 1;
        const int sx = o.X >> SquareLists::kShift;
        const int sy = o.Y >> SquareLists::kShift;
        for (const SquareOfSight& q : SquaresSeenFrom(o.X & kMask, o.Y & kMask))
            if (std::vector<SquareLists::Entry>* list = openWatchers_.MutableSquare(o.MapNumber, sx + q.dx, sy + q.dy))
                offerFrom(*list, q.whole);
        return;
    }
    openWatchers_.ForEachMutableSquareNear(o.MapNumber, o.X, o.Y, kSightBox,
                                           [&](std::vector<SquareLists::Entry>& list) { offerFrom(list, false); });
}

// For an observer SeesByTemplate answers: visits what SeenOf(addable_) and the zone bosses give, in index order, until
// visit answers false, a share of indexes at a time. Each square lists its objects in index order, so a sight list
// with a few free entries fills from the first shares without the rest being read.
template <class Visit>
void AddScan::VisitSeenInOrder(const OBJECT_DATA& o, const ObserverSight& sight, int first, int index, bool inBossZone,
                               Visit&& visit)
{
    constexpr int kMask = (1 << SquareLists::kShift) - 1;
    const int sx = o.X >> SquareLists::kShift;
    const int sy = o.Y >> SquareLists::kShift;
    runs_.clear();
    for (const SquareOfSight& q : SquaresSeenFrom(o.X & kMask, o.Y & kMask))
    {
        const std::span<const SquareLists::Entry> square = addable_.Square(o.MapNumber, sx + q.dx, sy + q.dy);
        const SquareLists::Entry* end = square.data() + square.size();
        const SquareLists::Entry* at = std::lower_bound(
            square.data(), end, first, [](const SquareLists::Entry& e, int value) { return e.index < value; });
        if (at != end)
            runs_.push_back({at, end, q.whole});
    }
    const std::span<const int> bosses = inBossZone ? std::span<const int>(zoneBosses_) : std::span<const int>();
    size_t boss = 0;
    while (true)
    {
        while (boss < bosses.size() && (bosses[boss] < first || bosses[boss] == index))
            ++boss;
        int next = boss < bosses.size() ? bosses[boss] : INT32_MAX;
        for (const Run& r : runs_)
            if (r.at != r.end)
                next = std::min(next, r.at->index);
        if (next == INT32_MAX)
            return;
        const int64_t end = static_cast<int64_t>(next) + gSeenShare;
        for (Run& r : runs_)
        {
            const SquareLists::Entry* e = r.at;
            for (; e != r.end && e->index < end; ++e)
                if ((r.whole || sight.SeesInBox(e->x, e->y) != 0) && e->index != index)
                    Mark(e->index);
            r.at = e;
        }
        for (; boss < bosses.size() && bosses[boss] < end; ++boss)
            if (bosses[boss] >= first && bosses[boss] != index)
                Mark(bosses[boss]);
        if (!VisitMarkedInOrder(visit))
            return;
    }
}

void AddScan::ScanInPhase(int index, OBJECT_DATA& o, int first, int watcherKind, bool inBossZone,
                          const ObserverSight& sight)
{
    NextScanId();
    MarkWatched(index, watcherKind);
    const auto offerWatch = [&](int i) {
        if (i < first || i == index)
            return;
        uint8_t& free = watchFree_[static_cast<size_t>(i)];
        if (free == 0 || watchStamp_[static_cast<size_t>(i)] == scanId_)
            return;
        const Seen& t = seen_[static_cast<size_t>(i)];
        if ((t.flags & kAddable) == 0 || t.map != o.MapNumber)
            return;
        // The first free entry: the list's free entries fill in order.
        int32_t& next = watchFreeFirst_[static_cast<size_t>(i)];
        ViewportCommitWatcherEntry(gObj[i], watchFreeAt_[static_cast<size_t>(next)], index, watcherKind);
        ++next;
        --free;
        watchStamp_[static_cast<size_t>(i)] = scanId_;
    };
    const int sightLength = gObjViewportLength(o);
    uint8_t sightCursor = 0;
    const bool sightFull = o.SightList == nullptr || NextFree(o.SightList, sightLength, sightCursor) < 0;
    // Only objects whose watcher lists had a free entry when the phase began can take the observer in; each
    // list is its own, so the order of the offers changes nothing.
    OfferToOpenWatchers(o, sight, first, index, offerWatch);
    if (inBossZone)
        for (const int i : zoneBosses_)
            offerWatch(i);
    if (sightFull)
        return;
    // The observer's own sight list fills in index order.
    MarkListed(o);
    const auto visit = [&](int i) {
        const Seen& t = seen_[static_cast<size_t>(i)];
        if ((t.flags & kAddable) == 0 || t.map != o.MapNumber)
            return true;
        if (!IsObjectKind(t.type))
        {
            const int entry = gObjAddToSightList(index, i, t.type);
            if (entry >= sightCursor)
                sightCursor = static_cast<uint8_t>(entry + 1);
            return true;
        }
        if ((t.flags & kNeverSeen) != 0 ||
            (sightStamp_[static_cast<size_t>(i)] == scanId_ &&
             (sightKinds_[static_cast<size_t>(i)] & (1u << t.type)) != 0))
            return true;
        if (NextFree(o.SightList, sightLength, sightCursor) < 0)
            return false; // full: nothing later can enter it
        ViewportCommitSightEntry(o, sightCursor, i, t.type);
        ++sightCursor;
        return true;
    };
    if (SeesByTemplate(o, sight))
    {
        VisitSeenInOrder(o, sight, first, index, inBossZone, visit);
        return;
    }
    for (const int32_t i : SeenOf(addable_, o, sight, first, index))
        Mark(i);
    if (inBossZone)
        for (const int i : zoneBosses_)
            if (i >= first && i != index)
                Mark(i);
    VisitMarkedInOrder(visit);
}
} // namespace

void gObjViewportScanAdd(int index)
{
    gAddScan.Prepare(false);
    gAddScan.Scan(index);
}

void gObjViewportScanShareForTest(int indexes)
{
    gSeenShare = indexes > 0 ? indexes : kSeenShare;
}

void gObjViewportScanAddAll()
{
    gAddScan.Prepare(true);
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    for (int i = 0; i < count; ++i)
        gAddScan.Scan(i);
}
