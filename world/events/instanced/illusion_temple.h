#pragma once
// The illusion temple event and its temples.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>

class CIllusionTempleProcess_Renewal
{
public:
    virtual ~CIllusionTempleProcess_Renewal() = default;

    uint8_t GetMinutesToNextStart() const;
};

class CIllusionTempleEvent_Renewal
{
public:
    virtual ~CIllusionTempleEvent_Renewal() = default;

    // The death hooks of the temple of a map (45-50).
    void IncreaseKillCount(int map, int index);
    void DropRelicsItem(int map, int index);
    void ClearUserOnDie(int map, int index);

    // the files of "\\Events\\IllusionTemple_Renewal\\"
    void LoadEventFiles();
    void IllusionTemple_EventInit();
    CIllusionTempleProcess_Renewal& FirstTemple();

    uint8_t Enable = 0; // the event's enable byte
    // the per-second step of a user in temple 0-5 (CIllusionTempleProcess_Renewal::UserSecondProc)
    void UserSecondProc(int temple, int index);
    // the temple's state (2 while running)
    int GetTempleState(int temple) const;
    // the user's team on a temple map (45-50), 255 none
    int GetUserTeam(int map, int index) const;
    // a dead user: the temple clears him (ClearUserOnDie) and cancels a pending relic or stone capture
    void UserDied(int map, int index);
    // true when the user carries the relics item on a playing temple map
    bool CheckRelicsHolder(int index) const;
    // true when the user's slot (0-9) of the temple of that map is taken with its active mark set
    bool IsUserSlotActive(int map, int slot) const;
    // cancels a user's pending stone action
    void CancelUserStoneState(int stoneIndex, int map);
    // every temple's object indexes become -1 (the monster reload)
    void ClearTempleObjects();
    // the user leaves temple 0-5
    void LeaveUser(int temple, int index);
    // 1 when that user slot of a playing temple of the map has its protection flag set
    int IsProtectedUser(int slot, int map) const;
    // the relics item of the temple of that map went to an inventory position of the user
    void SetRelicsInventoryPos(int map, int index, int position);
};

extern CIllusionTempleEvent_Renewal g_IllusionTempleEvent;
