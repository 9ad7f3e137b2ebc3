#pragma once
// The evolution command's storage answer (0F 02): the class-quest reward of the class and result.
#include <cstdint>

class cCustomEvo
{
public:
    virtual ~cCustomEvo() = default;

    // Bytes 4-5 the user index, byte 6 the result.
    void DGAnsEvolution(const uint8_t* frame, int size);
    // The reward kind of a class and result; 0 none.
    static int RewardKind(int characterClass, int result);
};

extern cCustomEvo g_CustomEvo;
