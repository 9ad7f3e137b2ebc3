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

    // The user's card-game record (CVyrRummyInfo) for the item rules: 0 missing, 1 present, 2 present and
    // waiting for its reward item.
    int GetRecordState(int index) const;
    // The game's score, and the end of the wait for the reward item.
    int GetScore(int index) const;
    void ClearWaitingReward(int index);
    // The card game's event window and period (4D 0F while the game's event is on).
    void CGReqEventInvenOpen(int index);
    // C1 4D card message of a kind with a value.
    void GCSendCardMessage(int index, int kind, int value);
    // Stores the score in the storage log, clears the game state (CVyrRummyInfo::Clear), deletes the stored game.
    void GDReqSaveScoreLog(int index);
    void ClearRecord(int index);
    void GDReqDeleteCardInfo(int index);
};

extern CVyrRummyMng g_VyrRummyMng;
