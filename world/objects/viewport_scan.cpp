// The addition scan of the viewport by neighbourhood. An observer's candidates come from the object grid
// (the squares within 15 cells, the box of the in-sight rule) instead of the whole table, and are visited
// in index order, so that the lists fill exactly as a walk over every index fills them. During the state
// tick's phase the lists change only through this scan, so "a free entry left?" (a count per object) and
// "already listed?" on either side (the observer's sight list, and every watcher list that names the observer)
// are answered from tables made once for the phase, and a pair whose two entries could change nothing is
// passed over before its distance is even tested.
#include "world/objects/viewport.h"

#include "world/base/config_read.h"
#include "world/base/pass_workers.h"
#include "world/data/moments.h"
#include "world/objects/map.h"
#include "world/data/object_grid.h"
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
    kScans = 8,     // Connected 3 and placed: it runs its own scan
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

// What one thread's scans use for themselves: the whole phase gives each slice of the pass workers its own, on
// cache lines of its own.
struct alignas(64) ScanScratch
{
    void Mark(int index)
    {
        const size_t word = static_cast<size_t>(index) >> 6;
        bits[word] |= uint64_t{1} << (index & 63);
        low = std::min(low, word);
        high = std::max(high, word);
    }
    // visit(index) returns false once no later index can change anything: the rest are only cleared, and the
    // answer is false.
    template <class Visit>
    bool VisitMarkedInOrder(Visit&& visit)
    {
        bool more = true;
        for (size_t word = low; word <= high && word < bits.size(); ++word)
        {
            uint64_t w = bits[word];
            bits[word] = 0;
            while (more && w != 0)
            {
                more = visit(static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(w))));
                w &= w - 1;
            }
        }
        low = SIZE_MAX;
        high = 0;
        return more;
    }
    // Sized for a table of count objects, the marks cleared.
    void Ready(size_t count)
    {
        bits.assign((count + 63) / 64, 0);
        low = SIZE_MAX;
        high = 0;
        if (stamp.size() != count)
        {
            stamp.assign(count, 0);
            kinds.assign(count, 0);
            scanId = 0;
        }
    }
    void NextScanId()
    {
        if (++scanId == 0)
        {
            std::fill(stamp.begin(), stamp.end(), 0);
            scanId = 1;
        }
    }

    std::vector<uint64_t> bits;
    size_t low = SIZE_MAX;
    size_t high = 0;
    // Per scan: the kinds (bits 0-7) under which each index stands in the list read (its sight list for an observer,
    // its watcher list for an object taking watchers).
    uint32_t scanId = 0;
    std::vector<uint32_t> stamp;
    std::vector<uint8_t> kinds;
    std::vector<int32_t> seenNow; // SeenOf's answer
    // VisitSeenInOrder's squares: what is left of each to visit.
    struct Run
    {
        const SquareLists::Entry* at;
        const SquareLists::Entry* end;
        bool whole;
    };
    std::vector<Run> runs;

    // Visits, in index order and a share of indexes at a time, the entries of the runs that sees(run, entry)
    // takes and the indexes of extra (in order) that takes(index) takes, until visit answers false. Each run
    // lists its entries in index order, so a visit that stops early leaves the rest unread.
    template <class Sees, class Takes, class Visit>
    void VisitInShares(std::span<const int> extra, Sees&& sees, Takes&& takes, Visit&& visit)
    {
        size_t at = 0;
        while (true)
        {
            while (at < extra.size() && !takes(extra[at]))
                ++at;
            int next = at < extra.size() ? extra[at] : INT32_MAX;
            for (const Run& r : runs)
                if (r.at != r.end)
                    next = std::min(next, r.at->index);
            if (next == INT32_MAX)
                return;
            const int64_t end = static_cast<int64_t>(next) + gSeenShare;
            for (Run& r : runs)
            {
                const SquareLists::Entry* e = r.at;
                for (; e != r.end && e->index < end; ++e)
                    if (sees(r, *e))
                        Mark(e->index);
                r.at = e;
            }
            for (; at < extra.size() && extra[at] < end; ++at)
                if (takes(extra[at]))
                    Mark(extra[at]);
            if (!VisitMarkedInOrder(visit))
                return;
        }
    }
};

class AddScan
{
public:
    // Takes the grid and the candidates' figures as they are now; wholePhase also reads every watcher
    // list once, for a phase in which every object scans once.
    void Prepare(bool wholePhase);
    // The addition scan of one object outside the phase.
    void Scan(int index);
    // The phase, in two steps that each write only what their own index owns: every observer fills its own sight
    // list, then every object's watcher list takes the observers that see it, in index order.
    void ScanOwnSight(int index, ScanScratch& scratch);
    void AfterOwnSights();
    void FillWatchers(int index, ScanScratch& scratch);
    // On the holder, before the slices run: a scratch each, sized for the table.
    void ReadySlices(int slices)
    {
        slices_.resize(static_cast<size_t>(slices));
        for (ScanScratch& s : slices_)
            s.Ready(seen_.size());
    }
    ScanScratch& SliceScratch(int slice) { return slices_[static_cast<size_t>(slice)]; }
    size_t Count() const { return seen_.size(); }

private:
    void ScanItems(int index, const OBJECT_DATA& o);
    std::span<const int32_t> SeenOf(const SquareLists& lists, const OBJECT_DATA& o, const ObserverSight& sight,
                                    int first, int index, ScanScratch& scratch);
    template <class Visit>
    void VisitSeenInOrder(const OBJECT_DATA& o, const ObserverSight& sight, int first, int index, bool inBossZone,
                          ScanScratch& scratch, Visit&& visit);
    const std::vector<int>& LiveItems(int map);
    void MarkListed(const OBJECT_DATA& o, ScanScratch& scratch);
    static bool NamesWatcher(const VIEWPORT_ENTRY* list, int length, int watcher, int kind,
                             const ScanScratch& scratch);
    int NextFree(const VIEWPORT_ENTRY* list, int length, uint8_t& cursor) const;

    bool wholePhase_ = false;
    std::vector<Seen> seen_;
    std::vector<int> zoneBosses_;
    ScanScratch single_;
    std::vector<ScanScratch> slices_;
    // Per phase: how many entries of every watcher list are free, and where (watchFreeAt_ from
    // watchFreeFirst_[i], the next one to fill first).
    std::vector<uint8_t> watchFree_;
    std::vector<int32_t> watchFreeFirst_;
    std::vector<uint8_t> watchFreeAt_;
    // Per phase: what each observer's own scan found of itself, for the watcher step.
    struct Viewer
    {
        bool scans = false;
        bool inBossZone = false;
        int first = 0;
        int kind = 0;
    };
    std::vector<Viewer> viewers_;
    std::vector<ObserverSight> sights_;
    // The same, one byte an object for the watcher step's first tests: most observers are centred, and whether one
    // sees a cell is then a look into centredSees_ by the cell's offset from it.
    enum ViewerBit : uint8_t
    {
        kViewerUser = 1,
        kViewerCentred = 2,
    };
    std::vector<uint8_t> viewerBits_;
    std::array<uint8_t, (2 * kSightBox + 1) * (2 * kSightBox + 1)> centredSees_{};
    std::vector<int> zoneViewers_; // the scanning users in the boss zone, in index order
    // The objects that may enter a list this phase, and those that scan (the watchers to offer).
    SquareLists addable_;
    SquareLists scanning_;
    std::vector<std::vector<int>> liveItems_;
    std::vector<bool> liveItemsReady_;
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
                                          int first, int index, ScanScratch& scratch)
{
    std::vector<int32_t>& out = scratch.seenNow;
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
    const auto takeFigures = [this](int, int first, int last) {
        for (int i = first; i < last; ++i)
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
                s.flags |= kZoneBoss;
            if (o.RegenOk <= 0)
                s.flags |= kScans;
            s.watchLength = o.WatcherList != nullptr ? static_cast<uint8_t>(gObjViewportLength(o)) : 0;
        }
    };
    if (wholePhase)
        pass_workers::ForEachSlice(count, takeFigures);
    else
        takeFigures(0, 0, count);
    zoneBosses_.clear();
    for (int i = 0; i < count; ++i)
        if ((seen_[static_cast<size_t>(i)].flags & kZoneBoss) != 0)
            zoneBosses_.push_back(i);
    single_.Ready(static_cast<size_t>(count));
    liveItems_.resize(MAX_NUMBER_MAP);
    liveItemsReady_.assign(MAX_NUMBER_MAP, false);
    if (!wholePhase)
        return;
    watchFree_.assign(static_cast<size_t>(count), 0);
    watchFreeFirst_.assign(static_cast<size_t>(count), 0);
    watchFreeAt_.resize(static_cast<size_t>(count) * MAX_VIEWPORT);
    viewers_.assign(static_cast<size_t>(count), Viewer{});
    sights_.assign(static_cast<size_t>(count), ObserverSight{});
    viewerBits_.assign(static_cast<size_t>(count), 0);
    for (int dy = -kSightBox; dy <= kSightBox; ++dy)
        for (int dx = -kSightBox; dx <= kSightBox; ++dx)
            centredSees_[static_cast<size_t>((dy + kSightBox) * (2 * kSightBox + 1) + dx + kSightBox)] =
                ObserverSight::TemplateSees(dx, dy) ? 1 : 0;
    zoneViewers_.clear();
    // The free entries of every watcher list of an object that may enter lists, each list's in its own run.
    pass_workers::ForEachSlice(count, [this](int, int first, int last) {
        for (int i = first; i < last; ++i)
        {
            const Seen& t = seen_[static_cast<size_t>(i)];
            if ((t.flags & kAddable) == 0 || t.watchLength == 0)
                continue;
            const VIEWPORT_ENTRY* watchers = gObj[i].WatcherList;
            const size_t at = static_cast<size_t>(i) * MAX_VIEWPORT;
            watchFreeFirst_[static_cast<size_t>(i)] = static_cast<int32_t>(at);
            size_t free = 0;
            for (int k = 0; k < t.watchLength && k < MAX_VIEWPORT; ++k)
                if (watchers[k].state == VIEWPORT_FREE)
                    watchFreeAt_[at + free++] = static_cast<uint8_t>(k);
            watchFree_[static_cast<size_t>(i)] = static_cast<uint8_t>(free);
        }
    });
    addable_.Clear();
    scanning_.Clear();
    for (int i = 0; i < count; ++i)
    {
        const Seen& t = seen_[static_cast<size_t>(i)];
        if ((t.flags & kScans) != 0)
            scanning_.Add(i, t.map, t.x, t.y);
        if ((t.flags & kAddable) != 0)
            addable_.Add(i, t.map, t.x, t.y);
        // Users read their map's ground items: taken here, the scans on the pass workers only read them.
        if (t.type == OBJ_USER && (t.flags & kScans) != 0 && IsValidMapNumber(t.map))
            LiveItems(t.map);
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

void AddScan::MarkListed(const OBJECT_DATA& o, ScanScratch& scratch)
{
    if (o.SightList != nullptr)
    {
        const int length = gObjViewportLength(o);
        for (int k = 0; k < length; ++k)
        {
            const VIEWPORT_ENTRY& e = o.SightList[k];
            if (e.state == VIEWPORT_FREE || !IsObjectKind(e.type) || e.index < 0 ||
                static_cast<size_t>(e.index) >= scratch.stamp.size())
                continue;
            const size_t at = static_cast<size_t>(e.index);
            if (scratch.stamp[at] != scratch.scanId)
            {
                scratch.stamp[at] = scratch.scanId;
                scratch.kinds[at] = 0;
            }
            scratch.kinds[at] = static_cast<uint8_t>(scratch.kinds[at] | (1u << e.type));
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

    // A user looks at every object, a monster or NPC only at summons and users.
    const int first = user ? 0 : gConfigread.MonsterCount;
    const int watcherKind = user ? OBJ_USER : o.Type;
    const bool inBossZone = user && !zoneBosses_.empty() && gMomentInBossZone.Ask(o).has_value();
    const ObserverSight sight(o);
    const auto markFrom = [&](int i) {
        if (i >= first)
            single_.Mark(i);
    };
    gObjGrid.ForEachNear(o.MapNumber, o.X, o.Y, kSightBox, markFrom);
    if (inBossZone)
        for (const int i : zoneBosses_)
            markFrom(i);
    single_.VisitMarkedInOrder([&](int i) {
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

// For an observer SeesByTemplate answers: visits what SeenOf(addable_) and the zone bosses give, in index order, until
// visit answers false, a share of indexes at a time. Each square lists its objects in index order, so a sight list
// with a few free entries fills from the first shares without the rest being read.
template <class Visit>
void AddScan::VisitSeenInOrder(const OBJECT_DATA& o, const ObserverSight& sight, int first, int index, bool inBossZone,
                               ScanScratch& scratch, Visit&& visit)
{
    constexpr int kMask = (1 << SquareLists::kShift) - 1;
    const int sx = o.X >> SquareLists::kShift;
    const int sy = o.Y >> SquareLists::kShift;
    std::vector<ScanScratch::Run>& runs = scratch.runs;
    runs.clear();
    for (const SquareOfSight& q : SquaresSeenFrom(o.X & kMask, o.Y & kMask))
    {
        const std::span<const SquareLists::Entry> square = addable_.Square(o.MapNumber, sx + q.dx, sy + q.dy);
        const SquareLists::Entry* end = square.data() + square.size();
        const SquareLists::Entry* at = std::lower_bound(
            square.data(), end, first, [](const SquareLists::Entry& e, int value) { return e.index < value; });
        if (at != end)
            runs.push_back({at, end, q.whole});
    }
    const std::span<const int> bosses = inBossZone ? std::span<const int>(zoneBosses_) : std::span<const int>();
    scratch.VisitInShares(
        bosses,
        [&](const ScanScratch::Run& r, const SquareLists::Entry& e) {
            return (r.whole || sight.SeesInBox(e.x, e.y) != 0) && e.index != index;
        },
        [&](int boss) { return boss >= first && boss != index; }, visit);
}

// The phase's scan of one observer's own sight list: the items of its map, then the objects it sees in index
// order until the list is full. Writes only the observer's own records.
void AddScan::ScanOwnSight(int index, ScanScratch& scratch)
{
    if (!gObjIndexInRange(index) || static_cast<size_t>(index) >= seen_.size())
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.RegenOk > 0)
        return;
    const bool user = o.Type == OBJ_USER;
    if (user && IsValidMapNumber(o.MapNumber))
        ScanItems(index, o);
    // A user looks at every object, a monster or NPC only at summons and users.
    const int first = user ? 0 : gConfigread.MonsterCount;
    const bool inBossZone = user && !zoneBosses_.empty() && gMomentInBossZone.Ask(o).has_value();
    const ObserverSight sight(o);
    viewers_[static_cast<size_t>(index)] = {true, inBossZone, first, user ? OBJ_USER : o.Type};
    sights_[static_cast<size_t>(index)] = sight;
    viewerBits_[static_cast<size_t>(index)] =
        static_cast<uint8_t>((user ? kViewerUser : 0) | (sight.Centred() ? kViewerCentred : 0));

    const int sightLength = gObjViewportLength(o);
    uint8_t sightCursor = 0;
    if (o.SightList == nullptr || NextFree(o.SightList, sightLength, sightCursor) < 0)
        return;
    scratch.NextScanId();
    MarkListed(o, scratch);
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
            (scratch.stamp[static_cast<size_t>(i)] == scratch.scanId &&
             (scratch.kinds[static_cast<size_t>(i)] & (1u << t.type)) != 0))
            return true;
        if (NextFree(o.SightList, sightLength, sightCursor) < 0)
            return false; // full: nothing later can enter it
        ViewportCommitSightEntry(o, sightCursor, i, t.type);
        ++sightCursor;
        return true;
    };
    if (SeesByTemplate(o, sight))
    {
        VisitSeenInOrder(o, sight, first, index, inBossZone, scratch, visit);
        return;
    }
    for (const int32_t i : SeenOf(addable_, o, sight, first, index, scratch))
        scratch.Mark(i);
    if (inBossZone)
        for (const int i : zoneBosses_)
            if (i >= first && i != index)
                scratch.Mark(i);
    scratch.VisitMarkedInOrder(visit);
}

void AddScan::AfterOwnSights()
{
    zoneViewers_.clear();
    if (zoneBosses_.empty())
        return;
    for (size_t i = 0; i < viewers_.size(); ++i)
        if (viewers_[i].scans && viewers_[i].inBossZone)
            zoneViewers_.push_back(static_cast<int>(i));
}

// Whether the watcher list named that watcher under that kind when the phase began (scratch holds the list's kinds
// for kinds 0-7; a stranger kind is looked up in the list itself).
bool AddScan::NamesWatcher(const VIEWPORT_ENTRY* list, int length, int watcher, int kind, const ScanScratch& scratch)
{
    if (kind >= 0 && kind < 8)
        return scratch.stamp[static_cast<size_t>(watcher)] == scratch.scanId &&
               (scratch.kinds[static_cast<size_t>(watcher)] & (1u << kind)) != 0;
    for (int k = 0; k < length; ++k)
        if (list[k].state != VIEWPORT_FREE && list[k].index == watcher && list[k].type == kind)
            return true;
    return false;
}

// The phase's offers to one object's watcher list: every observer that sees it (or, for the zone's boss, every user
// in the zone) in index order, each one that the list does not name yet filling its next free entry, until none is
// left. Writes only the object's own list; the observers' figures were taken by their own scans.
void AddScan::FillWatchers(int index, ScanScratch& scratch)
{
    if (index < 0 || static_cast<size_t>(index) >= seen_.size())
        return;
    uint8_t& free = watchFree_[static_cast<size_t>(index)];
    if (free == 0)
        return;
    const Seen& t = seen_[static_cast<size_t>(index)];
    OBJECT_DATA& o = gObj[index];
    const int length = t.watchLength;
    scratch.NextScanId();
    for (int k = 0; k < length; ++k)
    {
        const VIEWPORT_ENTRY& e = o.WatcherList[k];
        if (e.state == VIEWPORT_FREE || e.index < 0 || static_cast<size_t>(e.index) >= scratch.stamp.size())
            continue;
        const size_t at = static_cast<size_t>(e.index);
        if (scratch.stamp[at] != scratch.scanId)
        {
            scratch.stamp[at] = scratch.scanId;
            scratch.kinds[at] = 0;
        }
        if (e.type < 8)
            scratch.kinds[at] = static_cast<uint8_t>(scratch.kinds[at] | (1u << e.type));
    }
    const auto takes = [&](int w) {
        const Viewer& v = viewers_[static_cast<size_t>(w)];
        return w != index && v.scans && index >= v.first && seen_[static_cast<size_t>(w)].map == t.map;
    };
    // An observer of the squares near the object: it scans, and on a map of the table it stands on the object's.
    const bool pastMonsters = index >= gConfigread.MonsterCount;
    const bool strays = !IsValidMapNumber(t.map);
    const auto sees = [&](const SquareLists::Entry& e) {
        const size_t w = static_cast<size_t>(e.index);
        const uint8_t bits = viewerBits_[w];
        if (e.index == index || (!pastMonsters && (bits & kViewerUser) == 0))
            return false;
        if (strays && seen_[w].map != t.map)
            return false;
        if ((bits & kViewerCentred) == 0)
            return sights_[w].Sees(t.x, t.y);
        const unsigned dx = static_cast<unsigned>(t.x - e.x + kSightBox);
        const unsigned dy = static_cast<unsigned>(t.y - e.y + kSightBox);
        return dx <= 2u * kSightBox && dy <= 2u * kSightBox &&
               centredSees_[dy * (2 * kSightBox + 1) + dx] != 0;
    };
    int32_t& next = watchFreeFirst_[static_cast<size_t>(index)];
    const auto offer = [&](int w) {
        const Viewer& v = viewers_[static_cast<size_t>(w)];
        if (NamesWatcher(o.WatcherList, length, w, v.kind, scratch))
            return true;
        ViewportCommitWatcherEntry(o, watchFreeAt_[static_cast<size_t>(next)], w, v.kind);
        ++next;
        return --free > 0;
    };
    std::vector<ScanScratch::Run>& runs = scratch.runs;
    runs.clear();
    scanning_.ForEachSquareNear(t.map, t.x, t.y, kSightBox, [&](const SquareLists::Entry* e,
                                                               const SquareLists::Entry* last) {
        if (e != last)
            runs.push_back({e, last, false});
    });
    const std::span<const int> zone =
        (t.flags & kZoneBoss) != 0 ? std::span<const int>(zoneViewers_) : std::span<const int>();
    scratch.VisitInShares(
        zone, [&](const ScanScratch::Run&, const SquareLists::Entry& e) { return sees(e); }, takes, offer);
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
    const int count = static_cast<int>(gAddScan.Count());
    gAddScan.ReadySlices(pass_workers::Slices());
    pass_workers::ForEachSlice(count, [](int slice, int first, int last) {
        ScanScratch& scratch = gAddScan.SliceScratch(slice);
        for (int i = first; i < last; ++i)
            gAddScan.ScanOwnSight(i, scratch);
    });
    gAddScan.AfterOwnSights();
    pass_workers::ForEachSlice(count, [](int slice, int first, int last) {
        ScanScratch& scratch = gAddScan.SliceScratch(slice);
        for (int i = first; i < last; ++i)
            gAddScan.FillWatchers(i, scratch);
    });
}
