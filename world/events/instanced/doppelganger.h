#pragma once
// The doppelganger event.
// TODO(build): the loaders below are empty until the instanced events are built.

class CDoppelGangerRenewal
{
public:
    virtual ~CDoppelGangerRenewal() = default;

    // its files of "\\Events\\DoppelGanger_Renewal\\"
    void Init();
    // monsters 541 and 542 back to their room, with their two room fields
    void ReleaseMonster(int index, int room, int slot);
    // a dead user leaves his room (LeaveRoomUser; in room state 2 also GCEventFailSend with code 1)
    void LeaveRoomUser(int index);
    // the state of the user's doppelganger instance (2 while it plays)
    int GetDoppelgangerState(int index) const;
    // the monster act on maps 82-90, and the kill counter of the killer's room
    void MonsterAct(int index);
    void AddRoomKill(int killerIndex);
    // The death hooks of the rooms (maps 82-90).
    void IceWalkerDie(int room, int slot, int index);
    void SetKillerState(int room, int slot, int state);
    // the anger killer's state, and the index of the one that died
    void SetAngerKillerState(int room, int slot, int state, int index);
    void CreateMiddleTreasureBoxes(int room, int slot, int x, int y);
    // skill 239 of a killer monster: the members of the enemy room within two cells are hit
    void KillerSkillAttack(int killer, int skill, int target);
};

extern CDoppelGangerRenewal g_DoppleganerEvent;
