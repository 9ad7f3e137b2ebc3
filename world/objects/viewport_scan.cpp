// The addition scan of the viewport by neighbourhood. An observer's candidates come from the object grid
// (the squares within 15 cells, the box of the in-sight rule) instead of the whole table, and are visited
// in index order, so that the lists fill exactly as a walk over every index fills them. During the state
// tick's phase the lists change only through this scan, so "a free entry left?" (a count per object) and
// "already listed?" on either side (the observer's sight list, and every watcher list that names the observer)
// are answered from tables made once for the phase, and a pair whose two entries could change nothing is
// passed over before its distance is even tested.
#include "world/objects/viewport.h"

#include "world/events/world/nixies_lake.h"
#include "world/frame/config_read.h"
#include "world/objects/map.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace
{
constexpr int kSightBox = 15; // gObjIsInSight answers 0 beyond 15 cells on either axis
constexpr int kBossClass746 = 746;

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
    // Calls visit(index, x, y) for every object filed on the map within range of the cell on both axes (on a
    // map outside the table, for every object filed there).
    template <class Visit>
    void ForEachNear(int map, int x, int y, int range, Visit&& visit) const
    {
        if (!IsValidMapNumber(map))
        {
            for (const Entry& e : strays_)
                visit(e.index, e.x, e.y);
            return;
        }
        if (maps_.empty() || maps_[static_cast<size_t>(map)].empty())
            return;
        const std::vector<std::vector<Entry>>& squares = maps_[static_cast<size_t>(map)];
        for (int sy = SquareOf(y - range); sy <= SquareOf(y + range); ++sy)
            for (int sx = SquareOf(x - range); sx <= SquareOf(x + range); ++sx)
                for (const Entry& e : squares[static_cast<size_t>(sy * kSide + sx)])
                    if (e.x >= x - range && e.x <= x + range && e.y >= y - range && e.y <= y + range)
                        visit(e.index, e.x, e.y);
    }

private:
    struct Entry
    {
        int32_t index;
        int16_t x;
        int16_t y;
    };
    static constexpr int kShift = 2;
    static constexpr int kSide = 256 >> kShift;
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
    template <class Visit>
    void VisitMarkedInOrder(Visit&& visit)
    {
        for (size_t word = low_; word <= high_ && word < bits_.size(); ++word)
        {
            uint64_t w = bits_[word];
            bits_[word] = 0;
            while (w != 0)
            {
                visit(static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(w))));
                w &= w - 1;
            }
        }
        low_ = SIZE_MAX;
        high_ = 0;
    }
    void NextScanId();
    void ScanItems(int index, const OBJECT_DATA& o);
    const std::vector<int>& LiveItems(int map);
    void MarkListed(const OBJECT_DATA& o);
    void IndexWatcherEntries(int count);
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
    std::vector<std::pair<int32_t, uint8_t>> watchedBy_;
    std::vector<uint32_t> watchStamp_;
    // The objects that may enter a list this phase, and those of them whose watcher lists had a free entry
    // when the phase began: the only candidates of an observer whose own sight list is full (neither of the
    // pair's entries could change otherwise).
    SquareLists addable_;
    SquareLists openWatchers_;
    std::vector<std::vector<int>> liveItems_;
    std::vector<bool> liveItemsReady_;
    std::vector<int32_t> fill_;
};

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
        for (int i = 0; i < count; ++i)
        {
            const Seen& t = seen_[static_cast<size_t>(i)];
            if ((t.flags & kAddable) != 0)
                addable_.Add(i, t.map, t.x, t.y);
            if ((t.flags & kAddable) == 0 || t.watchLength == 0)
                continue;
            const VIEWPORT_ENTRY* watchers = gObj[i].WatcherList;
            watchFreeFirst_[static_cast<size_t>(i)] = static_cast<int32_t>(watchFreeAt_.size());
            for (int k = 0; k < t.watchLength; ++k)
                if (watchers[k].state == VIEWPORT_FREE)
                    watchFreeAt_.push_back(static_cast<uint8_t>(k));
            const size_t free = watchFreeAt_.size() - static_cast<size_t>(watchFreeFirst_[static_cast<size_t>(i)]);
            watchFree_[static_cast<size_t>(i)] = static_cast<uint8_t>(free);
            if (free > 0)
                openWatchers_.Add(i, t.map, t.x, t.y);
        }
        IndexWatcherEntries(count);
    }
}

void AddScan::IndexWatcherEntries(int count)
{
    // Two passes over every watcher list: how many entries name each observer, then the entries themselves.
    watchedFirst_.assign(static_cast<size_t>(count) + 1, 0);
    const auto eachEntry = [count](auto&& visit) {
        for (int t = 0; t < count; ++t)
        {
            const OBJECT_DATA& o = gObj[t];
            if (o.Connected != PLAYER_PLAYING || o.WatcherList == nullptr)
                continue;
            const int length = gObjViewportLength(o);
            for (int k = 0; k < length; ++k)
            {
                const VIEWPORT_ENTRY& e = o.WatcherList[k];
                if (e.state != VIEWPORT_FREE && e.index >= 0 && e.index < count)
                    visit(t, e);
            }
        }
    };
    eachEntry([this](int, const VIEWPORT_ENTRY& e) { ++watchedFirst_[static_cast<size_t>(e.index) + 1]; });
    for (size_t i = 1; i < watchedFirst_.size(); ++i)
        watchedFirst_[i] += watchedFirst_[i - 1];
    watchedBy_.resize(static_cast<size_t>(watchedFirst_.back()));
    std::vector<int32_t>& fill = fill_;
    fill.assign(watchedFirst_.begin(), watchedFirst_.end() - 1);
    eachEntry([this, &fill](int t, const VIEWPORT_ENTRY& e) {
        watchedBy_[static_cast<size_t>(fill[static_cast<size_t>(e.index)]++)] = {t, e.type};
    });
}

// Stamps the objects whose watcher list names the observer under its kind (for this scan's id).
void AddScan::MarkWatched(int index, int watcherKind)
{
    const size_t at = static_cast<size_t>(index);
    for (int32_t k = watchedFirst_[at]; k < watchedFirst_[at + 1]; ++k)
        if (watchedBy_[static_cast<size_t>(k)].second == watcherKind)
            watchStamp_[static_cast<size_t>(watchedBy_[static_cast<size_t>(k)].first)] = scanId_;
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
    NextScanId();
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
    const bool inBossZone = user && !zoneBosses_.empty() && g_NixiesLakeBossZone.IsUserInZoneArea(&o) == 1;
    const int sightLength = gObjViewportLength(o);
    uint8_t sightCursor = 0;
    const bool sightFull = o.SightList == nullptr || NextFree(o.SightList, sightLength, sightCursor) < 0;
    const auto markFrom = [&](int i) {
        if (i >= first)
            Mark(i);
    };
    const ObserverSight sight(o);
    if (wholePhase_)
    {
        // Of the phase's candidates only those in sight can enter a list (the zone bosses are marked below).
        (sightFull ? openWatchers_ : addable_).ForEachNear(o.MapNumber, o.X, o.Y, kSightBox, [&](int i, int x, int y) {
            if (sight.Sees(x, y))
                markFrom(i);
        });
    }
    else
        gObjGrid.ForEachNear(o.MapNumber, o.X, o.Y, kSightBox, markFrom);
    if (inBossZone)
        for (const int i : zoneBosses_)
            markFrom(i);
    if (low_ > high_)
        return; // nobody near
    if (wholePhase_)
    {
        MarkListed(o);
        MarkWatched(index, watcherKind);
    }

    VisitMarkedInOrder([&](int i) {
        if (i == index)
            return;
        const Seen& t = seen_[static_cast<size_t>(i)];
        if ((t.flags & kAddable) == 0 || t.map != o.MapNumber)
            return;
        const bool objectKind = IsObjectKind(t.type);
        bool sightOpen = true;
        bool watchOpen = true;
        if (wholePhase_)
        {
            // A pair whose two entries can change nothing needs no distance test.
            if (objectKind)
                sightOpen = o.SightList != nullptr && (t.flags & kNeverSeen) == 0 &&
                            (sightStamp_[static_cast<size_t>(i)] != scanId_ ||
                             (sightKinds_[static_cast<size_t>(i)] & (1u << t.type)) == 0) &&
                            NextFree(o.SightList, sightLength, sightCursor) >= 0;
            watchOpen = watchFree_[static_cast<size_t>(i)] > 0;
            if (!sightOpen && !watchOpen)
                return;
        }
        const bool inSight = sight.Sees(t.x, t.y) || (inBossZone && (t.flags & kZoneBoss) != 0);
        if (!inSight)
            return;
        if (!wholePhase_)
        {
            gObjAddToSightList(index, i, t.type);
            gObjAddToWatcherList(i, index, watcherKind);
            return;
        }
        if (!objectKind)
        {
            const int entry = gObjAddToSightList(index, i, t.type);
            if (entry >= sightCursor)
                sightCursor = static_cast<uint8_t>(entry + 1);
        }
        else if (sightOpen)
        {
            ViewportCommitSightEntry(o, sightCursor, i, t.type);
            ++sightCursor;
        }
        if (watchOpen && watchStamp_[static_cast<size_t>(i)] != scanId_)
        {
            // The first free entry: the list's free entries fill in order.
            int32_t& next = watchFreeFirst_[static_cast<size_t>(i)];
            ViewportCommitWatcherEntry(gObj[i], watchFreeAt_[static_cast<size_t>(next)], index, watcherKind);
            ++next;
            --watchFree_[static_cast<size_t>(i)];
        }
    });
}
} // namespace

void gObjViewportScanAdd(int index)
{
    gAddScan.Prepare(false);
    gAddScan.Scan(index);
}

void gObjViewportScanAddAll()
{
    gAddScan.Prepare(true);
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    for (int i = 0; i < count; ++i)
        gAddScan.Scan(i);
}
