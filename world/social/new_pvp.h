#pragma once
// The duel system (section "DuelSystem" of its Common.ini).
// TODO(build): the loaders below are empty until the social systems and chat are built.

class CNewPVP
{
public:
    virtual ~CNewPVP() = default;

    void LoadSettings();
};

extern CNewPVP g_NewPVP;
