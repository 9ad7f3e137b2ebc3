// The addition scan of the viewport by neighbourhood. An observer's candidates come from the object grid
// (the squares within 15 cells, the box of the in-sight rule) instead of the whole table, and are visited
// in index order, so that the lists fill exactly as a walk over every index fills them. During the state
// tick's phase the lists change only through this scan, so "a free entry left?" and the observer's own
// "already listed?" are answered from tables made once for the phase, and a pair whose two entries could
// change nothing is passed over before its distance is even tested.
#include "world/objects/viewport.h"

#include "world/events/world/nixies_lake.h"
#include "world/base/config_read.h"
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
    VIEWPORT_ENTRY* watchers = nullptr;
};

bool IsObjectKind(int kind)
{
    return kind >= OBJ_USER && kind <= OBJ_NPC;
}

// Some of the objects in play, by map and square (the squares of the object grid), refilled each phase.
class SquareLists
{
public:
    void Clear()
    {
        for (const size_t key : used_)
            lists_[key].clear();
        used_.clear();
        strays_.clear();
    }
    void Add(int index, int map, int x, int y)
    {
        if (!IsValidMapNumber(map))
        {
            strays_.push_back(index);
            return;
        }
        if (lists_.empty())
            lists_.resize(static_cast<size_t>(MAX_NUMBER_MAP) * kPerMap);
        const size_t key = static_cast<size_t>(map) * kPerMap +
                           static_cast<size_t>(ObjectGrid::SquareOf(y) * ObjectGrid::kSide + ObjectGrid::SquareOf(x));
        if (lists_[key].empty())
            used_.push_back(key);
        lists_[key].push_back(index);
    }
    template <class Visit>
    void ForEachNear(int map, int x, int y, int range, Visit&& visit) const
    {
        if (!IsValidMapNumber(map))
        {
            for (const int32_t index : strays_)
                visit(index);
            return;
        }
        if (lists_.empty())
            return;
        const size_t base = static_cast<size_t>(map) * kPerMap;
        for (int sy = ObjectGrid::SquareOf(y - range); sy <= ObjectGrid::SquareOf(y + range); ++sy)
            for (int sx = ObjectGrid::SquareOf(x - range); sx <= ObjectGrid::SquareOf(x + range); ++sx)
                for (const int32_t index : lists_[base + static_cast<size_t>(sy * ObjectGrid::kSide + sx)])
                    visit(index);
    }

private:
    static constexpr size_t kPerMap = static_cast<size_t>(ObjectGrid::kSide) * ObjectGrid::kSide;
    std::vector<std::vector<int32_t>> lists_;
    std::vector<size_t> used_;
    std::vector<int32_t> strays_;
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
    // Per phase: every watcher list's first entry that may still be free.
    std::vector<uint8_t> watchCursor_;
    // The objects whose watcher lists had a free entry when the phase began: the only candidates of an
    // observer whose own sight list is full (neither of the pair's entries could change otherwise).
    SquareLists openWatchers_;
    std::vector<std::vector<int>> liveItems_;
    std::vector<bool> liveItemsReady_;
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
        s.watchLength = static_cast<uint8_t>(gObjViewportLength(o));
        s.watchers = o.WatcherList;
    }
    bits_.assign((static_cast<size_t>(count) + 63) / 64, 0);
    low_ = SIZE_MAX;
    high_ = 0;
    if (sightStamp_.size() != static_cast<size_t>(count))
    {
        sightStamp_.assign(static_cast<size_t>(count), 0);
        sightKinds_.assign(static_cast<size_t>(count), 0);
        scanId_ = 0;
    }
    liveItems_.resize(MAX_NUMBER_MAP);
    liveItemsReady_.assign(MAX_NUMBER_MAP, false);
    if (wholePhase)
    {
        watchCursor_.assign(static_cast<size_t>(count), 0);
        openWatchers_.Clear();
        for (int i = 0; i < count; ++i)
        {
            const Seen& t = seen_[static_cast<size_t>(i)];
            if ((t.flags & kAddable) != 0 && t.watchers != nullptr &&
                NextFree(t.watchers, t.watchLength, watchCursor_[static_cast<size_t>(i)]) >= 0)
                openWatchers_.Add(i, t.map, t.x, t.y);
        }
    }
}

void AddScan::NextScanId()
{
    if (++scanId_ == 0)
    {
        std::fill(sightStamp_.begin(), sightStamp_.end(), 0);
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

// The watcher list already holds the observer under that kind.
bool Listed(const VIEWPORT_ENTRY* list, int length, int index, int kind)
{
    for (int k = 0; k < length; ++k)
        if (list[k].state != VIEWPORT_FREE && list[k].index == index && list[k].type == kind)
            return true;
    return false;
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
    if (wholePhase_ && sightFull)
        openWatchers_.ForEachNear(o.MapNumber, o.X, o.Y, kSightBox, markFrom);
    else
        gObjGrid.ForEachNear(o.MapNumber, o.X, o.Y, kSightBox, markFrom);
    if (inBossZone)
        for (const int i : zoneBosses_)
            markFrom(i);
    if (low_ > high_)
        return; // nobody near
    if (wholePhase_)
        MarkListed(o);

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
            watchOpen = t.watchers != nullptr &&
                        NextFree(t.watchers, t.watchLength, watchCursor_[static_cast<size_t>(i)]) >= 0;
            if (!sightOpen && !watchOpen)
                return;
        }
        const bool inSight = gObjIsInSight(index, t.x, t.y) == 1 || (inBossZone && (t.flags & kZoneBoss) != 0);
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
        if (watchOpen && !Listed(t.watchers, t.watchLength, index, watcherKind))
        {
            uint8_t& cursor = watchCursor_[static_cast<size_t>(i)];
            ViewportCommitWatcherEntry(gObj[i], cursor, index, watcherKind);
            ++cursor;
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
