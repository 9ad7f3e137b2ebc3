#pragma once
// The duel system (section "DuelSystem" of its Common.ini).
// TODO(build): the loaders below are empty until the social systems and chat are built.

class CNewPVP
{
public:
    virtual ~CNewPVP() = default;

    void LoadSettings();
    // the duel system's periodic step (timer 1006)
    void Run();
    // the rectangle of the duel room on map 6 whose member list holds the user; false when none
    bool GetDuelRoomRect(int index, int& left, int& top, int& right, int& bottom) const;
};

extern CNewPVP g_NewPVP;
