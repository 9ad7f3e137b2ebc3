#pragma once
// The card game's part of the user record: the deck of 24 cards, the hand and play positions, the special cards
// and the score, as the storage service keeps them between sessions.
#include <array>
#include <cstdint>

constexpr int RUMMY_CARDS = 24;
constexpr int RUMMY_SPECIAL_CARDS = 3;
constexpr int RUMMY_SLOTS = 8;   // 0-4 the hand, 5-7 the play positions
constexpr int RUMMY_SHOW_SLOT = 8;
constexpr int RUMMY_CALC_SLOT = 9;
constexpr uint8_t RUMMY_EMPTY = 255;

enum RummyCardState : int32_t
{
    RUMMY_IN_DECK = 0,
    RUMMY_ON_SLOT = 1,
    RUMMY_THROWN = 2,
    RUMMY_USED = 3,
};

struct CVyrRummyCardInfo
{
    int32_t Color = 0; // 1 red, 2 blue, 3 yellow; 4 SpNumber, 5 SpMultiply (1) or SpIgnoreColor (2)
    int32_t Number = 0;
    int32_t State = RUMMY_IN_DECK;
    int32_t SlotNum = -1;
};

class CVyrRummyInfo
{
public:
    virtual ~CVyrRummyInfo() = default;
    void Clear();

    int32_t Score = 0;
    int32_t CardDeckCnt = 0;
    uint8_t RummyGameState = 0;
    uint8_t InfoLoaded = 0;
    uint8_t IsSpecialGame = 0;
    int32_t SpecialCardCnt = 0;
    int32_t SpecialCardsDrawn = 0;
    std::array<CVyrRummyCardInfo, RUMMY_CARDS> pCCardInfo{};
    std::array<uint8_t, RUMMY_SLOTS> pSlotIndexInfo{};
    std::array<CVyrRummyCardInfo, RUMMY_SPECIAL_CARDS> pCSpecialCardInfo{};
    std::array<uint8_t, 2> pSpecialSlotIndexInfo{};
};
