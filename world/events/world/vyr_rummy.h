#pragma once
// The card game event.
// TODO(build): the game comes with the boss zones and scheduled events.
#include <cstdint>

class CVyrRummyMng
{
public:
    virtual ~CVyrRummyMng() = default;

    // The storage answer with the user's stored game (E8 00).
    void DGAnsCardInfoLoad(const uint8_t* frame, int size);
    // EventEnable of the card game's settings
    bool IsEventEnabled() const;
};

extern CVyrRummyMng g_VyrRummyMng;
