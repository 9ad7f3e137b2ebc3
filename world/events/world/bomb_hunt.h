#pragma once
// The bomb hunt: a board of 8 x 6 tiles hiding 11 bombs, played in the client for a card from the event
// inventory; the board is stored by the storage service between sessions and the final score buys one of four
// reward items.
#include <array>
#include <cstdint>

struct OBJECT_DATA;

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

class CBombHuntMng
{
public:
    virtual ~CBombHuntMng() = default;

    // Client 4D 23, 24, 25, 27, 28.
    void CGReqBombHuntStart(int index);
    void CGReqTileOpen(int index, int tile);
    void CGReqTileMark(int index, int tile);
    void CGReqBombHuntOpen(int index);
    void CGReqBombHuntReward(int index);

    // Storage: the stored game asked for at world entry, its answer (E8 20), and the save.
    void GDReqBombHuntLoad(const OBJECT_DATA& o);
    void DGAnsBombHuntLoad(const uint8_t* frame, int size);
    void GDReqBombHuntSave(const OBJECT_DATA& o);

private:
    bool IsPlayableState(int index) const;
    bool GenerateBomb(CBombHuntInfo& info, int tile);
    void CheckTileState(CBombHuntInfo& info, int row, int column);
    void CheckGameEnd(OBJECT_DATA& o);
    void CalcGameResult(OBJECT_DATA& o);
    void GCSendBombHuntEventTime(int index) const;
    void SendStorage(const OBJECT_DATA& o, uint8_t sub) const;

    // The tile-open request under way (requests never run side by side: the world lock).
    int32_t openDepth_ = 0;
    std::array<int32_t, BOMB_HUNT_TILES> openedNow_{};
};

extern CBombHuntMng g_BombHuntMng;

// The client handlers of the dispatch table.
void CGReqBombHuntStart(const uint8_t* packet, int length, int index);
void CGReqBombHuntTileOpen(const uint8_t* packet, int length, int index);
void CGReqBombHuntTileMark(const uint8_t* packet, int length, int index);
void CGReqBombHuntOpen(const uint8_t* packet, int length, int index);
void CGReqBombHuntReward(const uint8_t* packet, int length, int index);

// Log-out: the board under way is stored (the battlefield world keeps none).
void BombHuntOnLogOut(OBJECT_DATA& obj);
