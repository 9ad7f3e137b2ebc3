#pragma once
// Who sees whom: every object's view frustum, its two lists (SightList: what it sees; WatcherList: who
// sees it), the once-a-second removal and addition scans, the packet pass that tells each player what
// appeared and vanished, and the one-object operations other code calls when an object changes or goes.
#include "world/data/viewport_records.h"

#include <algorithm>
#include <cstdint>

struct OBJECT_DATA;

// Kinds of a viewport entry besides the object types 1-3.
constexpr uint8_t VIEWPORT_KIND_MAP_ITEM = 5;

// Entry states.
constexpr uint8_t VIEWPORT_FREE = 0;
constexpr uint8_t VIEWPORT_NEW = 1;
constexpr uint8_t VIEWPORT_KNOWN = 2;
constexpr uint8_t VIEWPORT_DESTROY = 3;

// The four corner offsets of every frustum, computed once (gObjBuildViewFrustumTemplate).
struct ViewFrustumTemplate
{
    int32_t X[4];
    int32_t Y[4];
};
const ViewFrustumTemplate& gObjViewFrustumTemplate();

void gObjBuildViewFrustumTemplate();
void gObjSetViewFrustum(int x, int y, int index);
// 0 out of sight, 1 in sight, 2 beyond 2 cells for a blinded observer.
int gObjIsInSight(int index, int x, int y);

// gObjIsInSight(index, x, y) == 1 for one observer and many cells: the observer's figures are read once, and a
// frustum placed by gObjSetViewFrustum is tested by a table of the template's cells instead of its four edges.
class ObserverSight
{
public:
    ObserverSight() = default; // sees nothing but its own cell's box, unplaced: filled in later
    explicit ObserverSight(const OBJECT_DATA& o);
    bool Sees(int x, int y) const
    {
        if (x < x_ - 15 || x > x_ + 15 || y < y_ - 15 || y > y_ + 15)
            return false;
        if (blinded_ && (x < x_ - 2 || x > x_ + 2 || y < y_ - 2 || y > y_ + 2))
            return false;
        const int dx = x - fx_;
        const int dy = y - fy_;
        if (placed_ && dx >= -kReach && dx < kReach && dy >= -kReach && dy < kReach)
            return inside_[(dy + kReach) * 2 * kReach + dx + kReach] != 0;
        return SeesByEdges(x, y);
    }
    // The template's cells of the table: -kReach .. kReach - 1 on each axis around its origin.
    static constexpr int kReach = 32;
    // True when every cell of the sight box lies in the table (a placed frustum near the observer, not blinded):
    // then SeesInBox answers for any cell, without a branch.
    bool ByTableOnly() const { return byTableOnly_; }
    // True when, besides, the frustum stands on the observer's own cell: whether a cell is seen then depends on
    // its offset from the observer alone (TemplateSees).
    bool Centred() const { return byTableOnly_ && fx_ == x_ && fy_ == y_; }
    // For a centred observer: sees the cell at that offset from it (both within 15).
    static bool TemplateSees(int dx, int dy);
    uint8_t SeesInBox(int x, int y) const
    {
        const unsigned inBox = static_cast<unsigned>(x - x_ + 15) <= 30u && static_cast<unsigned>(y - y_ + 15) <= 30u;
        // Outside the box the cell is clamped into the table; the box bit masks its answer.
        const int dx = std::clamp(x - fx_, -kReach, kReach - 1);
        const int dy = std::clamp(y - fy_, -kReach, kReach - 1);
        return static_cast<uint8_t>(inside_[(dy + kReach) * 2 * kReach + dx + kReach] & inBox);
    }

private:
    bool SeesByEdges(int x, int y) const;

    int x_ = 0;
    int y_ = 0;
    bool blinded_ = false;
    bool placed_ = false; // the corners are the template's, moved by (fx_, fy_)
    int fx_ = 0;
    int fy_ = 0;
    int32_t cx_[4] = {};
    int32_t cy_[4] = {};
    const uint8_t* inside_ = nullptr; // the template's cells
    bool byTableOnly_ = false;
};
// The same edge test against the object's direction frustum (DirFrustumX/Y).
int gObjIsPointInFrustum(int x, int y, int index);

// Entries an object's lists use: 75, or the monster length for a monster.
int gObjViewportLength(const OBJECT_DATA& obj);

int gObjAddToSightList(int observer, int seen, int kind);
int gObjAddToWatcherList(int index, int watcher, int kind);
// Fill a free entry found by the caller (the count and the agro entry of a monster follow).
void ViewportCommitSightEntry(OBJECT_DATA& o, int entry, int seen, int kind);
void ViewportCommitWatcherEntry(OBJECT_DATA& o, int entry, int watcher, int kind);

void gObjViewportScanRemove(int index);
// The removal scan of every object (the state tick's phase), reading the named objects' figures from a copy
// taken once; the objects are cut into slices for the pass workers, each object's lists its own.
void gObjViewportScanRemoveAll();
// The addition scan of one object, and of every object in index order (the state tick's phase, with the
// lists of the whole table read once for all); both look only at the objects near the observer.
void gObjViewportScanAdd(int index);
void gObjViewportScanAddAll();
// Tests: the addition scan reads its candidates in shares of this many indexes (0: the usual share).
void gObjViewportScanShareForTest(int indexes);
void gObjViewportListProtocol(int index);

void gObjViewportListProtocolCreate(OBJECT_DATA* lpObj);
void gObjSendDisappearToViewers(OBJECT_DATA* lpObj);
void gObjRemoveFromOthersViewports(OBJECT_DATA* lpObj);
void gObjResetViewportLists(OBJECT_DATA* lpObj);
void gObjClearSightList(OBJECT_DATA* lpObj);
int gObjIsInViewport(int index, int other);
// A frame to the object itself (when a user) and to every user watching it.
void ClientPacketSendToSelfAndWatchers(OBJECT_DATA& obj, const void* frame, int length);

// The live ground items the addition scan last counted on a user's map (status display).
int gObjViewportLiveItemCount();
