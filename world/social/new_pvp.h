#pragma once
// The duel system (section "DuelSystem" of its Common.ini).
// TODO(build): the loaders below are empty until the social systems and chat are built.

#include <cstdint>

class CNewPVP
{
public:
    virtual ~CNewPVP() = default;

    void LoadSettings();
    // the duel system's no-drop rule for a user on map 63
    bool IsVulcanusNoDropUser(int index) const;
    // the duel system's periodic step (timer 1006)
    void Run();
    // the rectangle of the duel room on map 6 whose member list holds the user; false when none
    bool GetDuelRoomRect(int index, int& left, int& top, int& right, int& bottom) const;
    // a chat frame to the user's duel channel
    void ChannelChatSend(int index, const uint8_t* frame, int size);
};

extern CNewPVP g_NewPVP;
