#include "world/data/bomb_hunt_board.h"

#include <cstddef>

using bomb_hunt::ForEachNeighbour;

void CBombHuntInfo::Clear()
{
    TileValue.fill(0);
    TileState.fill(BOMB_TILE_CLOSED);
    IsBomb.fill(0);
    FlagsLeft = BOMB_HUNT_BOMBS;
    GameState = BOMB_GAME_NONE;
    Score = 0;
}

void CBombHuntInfo::CountAroundBombs()
{
    for (int tile = 0; tile < BOMB_HUNT_TILES; ++tile)
    {
        int bombs = 0;
        ForEachNeighbour(tile, [&](int n) { bombs += IsBomb[static_cast<size_t>(n)]; });
        TileValue[static_cast<size_t>(tile)] = bombs;
    }
}

void CBombHuntInfo::WriteBoard(char (&board)[BOMB_HUNT_TILES + 1]) const
{
    for (size_t tile = 0; tile < BOMB_HUNT_TILES; ++tile)
    {
        int digit = TileState[tile];
        if (IsBomb[tile] != 0 && digit == BOMB_TILE_CLOSED)
            digit = 4;
        else if (IsBomb[tile] != 0 && digit == BOMB_TILE_FLAGGED)
            digit = 5;
        board[tile] = static_cast<char>('0' + digit);
    }
    board[BOMB_HUNT_TILES] = '\0';
}

void CBombHuntInfo::ReadBoard(const char* board)
{
    ClosedCount = BOMB_HUNT_TILES;
    FlagsLeft = BOMB_HUNT_BOMBS;
    for (size_t tile = 0; tile < BOMB_HUNT_TILES; ++tile)
    {
        const char c = board[tile];
        if (c == '4' || c == '5' || c == '6')
        {
            IsBomb[tile] = 1;
            TileState[tile] = c == '5' ? BOMB_TILE_FLAGGED : c == '6' ? BOMB_TILE_EXPLODED : BOMB_TILE_CLOSED;
        }
        else if (c >= '0' && c <= '9')
            TileState[tile] = c - '0';
        if (c == '1' || c == '2' || c == '5')
            --ClosedCount;
        if (c == '1' || c == '5')
            --FlagsLeft;
    }
    CountAroundBombs();
}
