#pragma once
// The master levels: the master experience table and the gain of master experience.
// TODO(build): the master level system comes with skills and buffs.
#include <cstdint>

struct OBJECT_DATA;

// Entries 0-421 of the master experience table (entry k: the total at master level k).
constexpr int MAX_MASTER_EXP = 421;

class CMasterLevelSystem
{
public:
    virtual ~CMasterLevelSystem() = default;

    // The caller has added the gain to mlExperience already. True when the gain needs the normal experience
    // message; false after a master level-up, at the cap, or for a non-player.
    bool AddMasterExp(OBJECT_DATA* lpObj, int64_t gain, int monsterClass);
    // 1 when killing the monster gives the player experience.
    int CheckMasterExpGain(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster);

    int64_t MasterExpTable[MAX_MASTER_EXP + 1] = {};
};

extern CMasterLevelSystem gMasterLevelSystem;
