#pragma once
// The card game: a deck of 24 cards (three colours, numbers 1 to 8) dealt five at a time into the player's hand;
// three cards laid on the play positions score as a run or a set. A special game adds up to three special cards
// that change the scoring. The storage service keeps the whole deck between sessions; the points buy zen or one
// of three reward items.
#include "world/data/vyr_rummy_cards.h"

#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;

// The points of three cards (colour, number each): a run of one colour (lowest + 4) x 10, a run of mixed colours
// lowest x 10 (or as one colour when ignoreColor), three of one number (number + 1) x 10; 0 no combination.
int RummyScore(const std::array<CVyrRummyCardInfo, 3>& cards, bool ignoreColor = false);
// The best points of the three play cards with a number card: standing in for each of them, the three alone, and
// all four together.
int RummySpNumberScore(const std::array<CVyrRummyCardInfo, 3>& cards, int specialNumber);

class CVyrRummyMng
{
public:
    virtual ~CVyrRummyMng() = default;

    // "\\Events\\VyrRummy.ini"
    void LoadData(const std::string& path);

    // Client 4D 0F, 10-15, 19.
    void CGReqEventInvenOpen(int index);
    void CGReqOpenGame(int index, const uint8_t* body, int length);
    void CGReqCardDraw(int index);
    void CGReqSlotCardMove(int index, int from, int to);
    void CGReqSlotCardDump(int index, int position);
    void CGReqCardMatch(int index);
    void CGReqGameEnd(int index);
    void CGReqCardMatch4Slot(int index);

    // Storage: the stored game asked for at world entry, its answer (E8 00) and the save at leave.
    void GDReqCardInfo(const OBJECT_DATA& o) const;
    void DGAnsCardInfoLoad(const uint8_t* frame, int size);
    void GDReqCardInfoSave(const OBJECT_DATA& o) const;

    // EventEnable of the card game's settings
    bool IsEventEnabled() const;
    // The user's card-game record for the item rules: 0 missing, 1 present, 2 present and waiting for its reward.
    int GetRecordState(int index) const;
    int GetScore(int index) const;
    void ClearWaitingReward(int index);
    // C1 07 4D 17: a card message of a kind with a value.
    void GCSendCardMessage(int index, int kind, int value) const;
    // The score to the storage log (when configured), then the record cleared and the stored game deleted.
    void GDReqSaveScoreLog(int index) const;
    void ClearRecord(int index);
    void GDReqDeleteCardInfo(int index) const;

    uint8_t EventEnable = 0;
    int32_t CardItemDropRate = 0;
    int32_t IsSaveLogInDatabase = 0;
    int32_t RewardScore_First = 0;
    int32_t RewardScore_Second = 0;
    int32_t RewardScore_Three = 0;

private:
    CVyrRummyInfo* Playing(int index) const;
    void SendGame(int index, const CVyrRummyInfo& info, bool resumed) const;
    void StartGame(OBJECT_DATA& o, CVyrRummyInfo& info, bool special);
    // laid: every play position held a card; a request without them moves nothing and scores nothing.
    bool FinishMatch(OBJECT_DATA& o, CVyrRummyInfo& info, int points, bool special, bool laid = true);
};

extern CVyrRummyMng g_VyrRummyMng;

// The client handlers of the dispatch table.
void CGReqRummyOpenGame(const uint8_t* packet, int length, int index);
void CGReqRummyCardDraw(const uint8_t* packet, int length, int index);
void CGReqRummySlotCardMove(const uint8_t* packet, int length, int index);
void CGReqRummyCardDump(const uint8_t* packet, int length, int index);
void CGReqRummyCardMatch(const uint8_t* packet, int length, int index);
void CGReqRummyGameEnd(const uint8_t* packet, int length, int index);
void CGReqRummyCardMatch4Slot(const uint8_t* packet, int length, int index);

// Log-out: the game under way is stored.
void VyrRummyOnLogOut(OBJECT_DATA& obj);
