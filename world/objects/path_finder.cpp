#include "world/objects/path_finder.h"

const int32_t PathDirX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
const int32_t PathDirY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

namespace
{
// More iterations than any walk of 14 points with 10 steps back can take; a guard against loops
// through cells that the herd rule lets the walker re-enter.
constexpr int kMaxIterations = 65536;

bool IsHerdOpenMap(int map)
{
    return map >= 82 && map <= 90;
}
} // namespace

MapPathFinder::MapPathFinder() = default;

void MapPathFinder::SetMapAttr(const uint8_t* grid, int width, int height, int mapNumber)
{
    m_Grid = grid;
    m_Width = grid != nullptr ? width : 0;
    m_Height = grid != nullptr ? height : 0;
    m_MapNumber = mapNumber;
}

void MapPathFinder::MarkVisited(int x, int y)
{
    if (Inside(x, y))
        m_Visited[y * 256 + x] = 1;
}

void MapPathFinder::Append(int x, int y)
{
    if (m_PathCount >= kMaxStoredPoints)
        return;
    m_PathX[m_PathCount] = static_cast<uint8_t>(x);
    m_PathY[m_PathCount] = static_cast<uint8_t>(y);
    ++m_PathCount;
}

bool MapPathFinder::TestOpen(PathSearchKind kind, int x, int y)
{
    if (!Inside(x, y))
        return false;
    const uint8_t attr = Cell(x, y);
    bool open = false;
    switch (kind)
    {
    case PathSearchKind::Basic:
        open = (attr == 0 || attr == 1) && !Visited(x, y);
        break;
    case PathSearchKind::Herd:
        open = IsHerdOpenMap(m_MapNumber) ? (attr != 1 && attr != 4) : (attr == 0 && !Visited(x, y));
        break;
    case PathSearchKind::Strict:
        open = attr == 0 && !Visited(x, y);
        break;
    }
    if (!open)
        MarkVisited(x, y);
    return open;
}

void MapPathFinder::CutBackTo(int x, int y)
{
    for (int e = 0; e < m_PathCount; ++e)
    {
        if (m_PathX[e] == x && m_PathY[e] == y)
        {
            m_PathCount = e;
            MarkVisited(x, y);
            return;
        }
    }
}

int MapPathFinder::ChooseStep(PathSearchKind kind, int x, int y, int targetX, int targetY, int lastDir, bool first,
                              bool sideSteps)
{
    m_LastDir = lastDir;
    int best = -1;
    int bestDistance = 0;
    auto consider = [&](int d)
    {
        const int nx = x + PathDirX[d];
        const int ny = y + PathDirY[d];
        if (!Inside(nx, ny) || Visited(nx, ny))
            return;
        if (kind == PathSearchKind::Strict && Cell(nx, ny) != 0)
        {
            MarkVisited(nx, ny);
            return;
        }
        const int distance = (nx - targetX) * (nx - targetX) + (ny - targetY) * (ny - targetY);
        if (best < 0 || distance < bestDistance)
        {
            best = d;
            bestDistance = distance;
        }
    };
    if (first)
    {
        for (int d = 0; d < 8; ++d)
            consider(d);
    }
    else
    {
        for (int k = -1; k <= 1; ++k)
            consider((lastDir + k + 8) % 8);
        if (best < 0)
        {
            for (int k = 2; k <= 6; ++k)
                consider((lastDir + k) % 8);
        }
    }
    if (best < 0)
        return -1;

    if (TestOpen(kind, x + PathDirX[best], y + PathDirY[best]))
    {
        CutBackTo(x, y);
        return best;
    }
    if (sideSteps)
    {
        for (int side : {(best + 7) % 8, (best + 1) % 8})
        {
            if (TestOpen(kind, x + PathDirX[side], y + PathDirY[side]))
            {
                CutBackTo(x, y);
                return side;
            }
        }
    }
    MarkVisited(x, y);
    return -1;
}

bool MapPathFinder::Search(PathSearchKind kind, int startX, int startY, int targetX, int targetY, bool stepBack)
{
    m_PathCount = 0;
    if (m_Grid == nullptr || !Inside(startX, startY))
        return false;
    ClearVisited();

    int x = startX;
    int y = startY;
    bool first = true;
    int lastDir = 0;
    int stepsBack = 0;
    for (int iteration = 0;; ++iteration)
    {
        if (iteration == kMaxIterations)
            return false;
        if (x == targetX && y == targetY)
            break;
        if (kind == PathSearchKind::Basic && m_MapNumber >= 69 && m_MapNumber <= 72 && m_PathCount == 8)
            break;
        if (kind == PathSearchKind::Herd && IsHerdOpenMap(m_MapNumber) && m_PathCount >= 6)
            break;

        const int d = ChooseStep(kind, x, y, targetX, targetY, lastDir, first, stepBack);
        first = false;
        if (d >= 0)
        {
            lastDir = d;
            Append(x, y);
            x += PathDirX[d];
            y += PathDirY[d];
            if (kind == PathSearchKind::Basic && m_PathCount == MAX_PATH_POINTS)
                return false;
            if (kind != PathSearchKind::Basic && m_PathCount == MAX_PATH_POINTS - 1)
            {
                // The reached cell takes the place of the 14th point.
                --m_PathCount;
                break;
            }
            continue;
        }
        if (!stepBack)
            break;
        if (m_PathCount == 0)
            return false;
        --m_PathCount;
        x = m_PathX[m_PathCount];
        y = m_PathY[m_PathCount];
        if (++stepsBack == 10)
            return false;
    }
    Append(x, y);
    return m_PathCount < MAX_PATH_POINTS;
}

bool MapPathFinder::FindPath(PathSearchKind kind, int startX, int startY, int targetX, int targetY, PathRecord& path)
{
    for (bool stepBack : {true, false})
    {
        if (!Search(kind, startX, startY, targetX, targetY, stepBack) || m_PathCount < 2)
            continue;
        path.Count = m_PathCount;
        for (int i = 0; i < m_PathCount; ++i)
        {
            path.X[i] = m_PathX[i];
            path.Y[i] = m_PathY[i];
        }
        path.Current = 0;
        return true;
    }
    return false;
}
