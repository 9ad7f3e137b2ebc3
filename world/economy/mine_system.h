#pragma once
// The mining system (MiningSystem.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>

class CMineSystem
{
public:
    virtual ~CMineSystem() = default;

    void LoadData();
    // The storage answer of a mining-record change (4C 00).
    void DGAnsModifyUPTUserInfo(const uint8_t* frame, int size);
    // The reward of a mining left unfinished at log-out.
    void GiveRewardItemToUPTUser(int index, uint16_t stage, int32_t type);
    // the mining spots placed with the monsters; a spot (classes 605-607) came back at its respawn
    void PlaceTwinkles();
    void ResetTwinkleOnRespawn(int index);
    // true while the user mines
    bool IsMining(int index) const;
    // ends an ongoing mining (C1 0C 4C 02)
    void CancelMining(int index);
    // the Value of the first repair row of the item code and level; -1 when none
    int GetRepairValue(int code, int level) const;
};

extern CMineSystem g_MineSystem;
