#pragma once
// The path finder of one map: a greedy walk on the 8-neighbour grid toward a target cell, with
// dead-end marks and stepping back, for the short paths of monsters (at most 14 cells).
#include <array>
#include <cstdint>

constexpr int MAX_PATH_POINTS = 15;

// The caller's path record, filled by the map's path operations.
struct PathRecord
{
    int32_t Count = 0;
    int32_t X[MAX_PATH_POINTS] = {};
    int32_t Y[MAX_PATH_POINTS] = {};
    int32_t Current = 0; // next point to step to
};

enum class PathSearchKind
{
    Basic,  // ordinary and AI movement: free or safe-zone cells
    Herd,   // herd members; on maps 82-90 anything but safe zone and wall
    Strict, // free cells only
};

class MapPathFinder
{
public:
    static constexpr int kMaxStoredPoints = 500;

    MapPathFinder();

    // Binds the finder to its map's grid (owned by the map); a null grid makes every search fail.
    void SetMapAttr(const uint8_t* grid, int width, int height, int mapNumber);
    void ClearVisited() { m_Visited.fill(0); }

    // One search; true when it ended with fewer than 15 points.
    bool Search(PathSearchKind kind, int startX, int startY, int targetX, int targetY, bool stepBack);
    // The first pass with stepping back, the second without; true with a path of at least 2 points.
    bool FindPath(PathSearchKind kind, int startX, int startY, int targetX, int targetY, PathRecord& path);

    int PathCount() const { return m_PathCount; }
    int PathX(int i) const { return m_PathX[i]; }
    int PathY(int i) const { return m_PathY[i]; }

private:
    bool Inside(int x, int y) const { return x >= 0 && x < m_Width && y >= 0 && y < m_Height; }
    bool Visited(int x, int y) const { return m_Visited[y * 256 + x] != 0; }
    void MarkVisited(int x, int y);
    uint8_t Cell(int x, int y) const { return m_Grid[y * 256 + x]; }
    // Whether the walker may step onto (x, y); an inside cell that may not gets a dead-end mark.
    bool TestOpen(PathSearchKind kind, int x, int y);
    int ChooseStep(PathSearchKind kind, int x, int y, int targetX, int targetY, int lastDir, bool first,
                   bool sideSteps);
    void CutBackTo(int x, int y);
    void Append(int x, int y);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_PathCount = 0;
    std::array<uint8_t, kMaxStoredPoints> m_PathX{};
    std::array<uint8_t, kMaxStoredPoints> m_PathY{};
    int32_t m_LastDir = 0;
    const uint8_t* m_Grid = nullptr;
    std::array<uint8_t, 65536> m_Visited{};
    int32_t m_MapNumber = 0;
};

// The (column, row) step of each direction 0-7.
extern const int32_t PathDirX[8];
extern const int32_t PathDirY[8];
