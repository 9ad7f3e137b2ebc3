#pragma once
// The bomb hunt: a board of 8 x 6 tiles hiding 11 bombs, played in the client for a card from the event
// inventory; the board is stored by the storage service between sessions and the final score buys one of four
// reward items.
#include "world/data/bomb_hunt_board.h"

#include <cstdint>

struct OBJECT_DATA;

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
