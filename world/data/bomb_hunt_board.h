#pragma once
// The bomb hunt's part of the user record: the board of 8 x 6 tiles with its bombs, flags and score, as the
// storage service keeps it between sessions.
#include <array>
#include <cstdint>

constexpr int BOMB_HUNT_TILES = 48;
constexpr int BOMB_HUNT_COLUMNS = 8;
constexpr int BOMB_HUNT_ROWS = 6;
constexpr int BOMB_HUNT_BOMBS = 11;

enum BombHuntTile : int32_t
{
    BOMB_TILE_CLOSED = 0,
    BOMB_TILE_FLAGGED = 1,
    BOMB_TILE_OPENED = 2,
    BOMB_TILE_EXPLODED = 6,
};

enum BombHuntState : int32_t
{
    BOMB_GAME_NONE = 0,
    BOMB_GAME_STARTED = 1,
    BOMB_GAME_PLAYING = 2,
    BOMB_GAME_OVER = 4,
};

class CBombHuntInfo
{
public:
    virtual ~CBombHuntInfo() = default;

    // The board emptied and the game reset; ClosedCount and InfoLoaded stay.
    void Clear();
    // TileValue of every tile from the bombs.
    void CountAroundBombs();
    // The stored form: one digit a tile and a terminating zero.
    void WriteBoard(char (&board)[BOMB_HUNT_TILES + 1]) const;
    void ReadBoard(const char* board);

    std::array<int32_t, BOMB_HUNT_TILES> TileValue{};
    std::array<int32_t, BOMB_HUNT_TILES> TileState{};
    std::array<uint8_t, BOMB_HUNT_TILES> IsBomb{};
    int32_t FlagsLeft = BOMB_HUNT_BOMBS;
    int32_t ClosedCount = BOMB_HUNT_TILES;
    int32_t GameState = BOMB_GAME_NONE;
    int32_t Score = 0;
    uint8_t InfoLoaded = 0;
};

namespace bomb_hunt
{
inline int Row(int tile)
{
    return tile / BOMB_HUNT_COLUMNS;
}

inline int Column(int tile)
{
    return tile % BOMB_HUNT_COLUMNS;
}

// The tiles around one, off-board ones left out.
template <class F>
void ForEachNeighbour(int tile, F&& f)
{
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
        {
            const int r = Row(tile) + dr;
            const int c = Column(tile) + dc;
            if ((dr != 0 || dc != 0) && r >= 0 && r < BOMB_HUNT_ROWS && c >= 0 && c < BOMB_HUNT_COLUMNS)
                f(r * BOMB_HUNT_COLUMNS + c);
        }
}
} // namespace bomb_hunt
