#pragma once
// The bomb-hunt game.
// TODO(build): the game comes with the boss zones and scheduled events.
#include <cstdint>

class CBombHuntMng
{
public:
    virtual ~CBombHuntMng() = default;

    // The storage answer with the user's stored board (E8 20).
    void DGAnsBombHuntLoad(const uint8_t* frame, int size);
};

extern CBombHuntMng g_BombHuntMng;
