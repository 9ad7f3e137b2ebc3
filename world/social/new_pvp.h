#pragma once
// The duel system (section "DuelSystem" of its Common.ini).
// TODO(build): the loaders below are empty until the social systems and chat are built.

#include <cstdint>

struct OBJECT_DATA;

class CNewPVP
{
public:
    virtual ~CNewPVP() = default;

    // the user leaves the duel arena: his duel or his watching ends
    void CancelOnExit(OBJECT_DATA* obj);

    // a kill between duel partners; the duel ends once the killer's score reaches 10
    void DuelKill(OBJECT_DATA* killer, OBJECT_DATA* victim);
    // one more on the duel score of a duellist whose duel channel runs
    void AddDuelScore(OBJECT_DATA* duellist);

    void LoadSettings();
    // the duel system's no-drop rule for a user on map 63
    bool IsVulcanusNoDropUser(int index) const;
    // the duel system's periodic step (timer 1006)
    void Run();
    // the rectangle of the duel room on map 6 whose member list holds the user; false when none
    bool GetDuelRoomRect(int index, int& left, int& top, int& right, int& bottom) const;
    // a chat frame to the user's duel channel
    void ChannelChatSend(int index, const uint8_t* frame, int size);
    // drops a waiting request; with notify 1 both users are told
    void CancelRequest(int requester, int target, int notify);
    // the duellist leaves his duel
    int LeaveDuel(int index);
    // the status byte of the duel channel in which that character duels (2-5 running, 3 the fight), -1 none
    int FindChannelByName(const char* name) const;

    // [DuelSystem] "DamageReduction": the damage percent of hits between duel partners.
    int32_t DamageReduction = 60;
};

extern CNewPVP g_NewPVP;
