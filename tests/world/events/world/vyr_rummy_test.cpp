// The card game: the scoring of three cards with and without a special card, a game dealt for a card item and
// drawn into the hand, a combination on the play positions, the end's zen or item by score, and the stored game's
// load refusing a bad special record.
#include "world/events/world/vyr_rummy.h"

#include "tests/world/objects/world_objects_fixture.h"
#include "world/data/items/item.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
CVyrRummyCardInfo Card(int color, int number)
{
    return {color, number, RUMMY_ON_SLOT, 0};
}

TEST(RummyScoring, RunsSetsAndTheSpecialCardsScoreAsTheirTablesSay)
{
    struct Case
    {
        std::array<CVyrRummyCardInfo, 3> cards;
        int plain;
        int ignoreColor;
    } cases[] = {
        {{Card(1, 3), Card(2, 4), Card(3, 5)}, 30, 70},
        {{Card(1, 3), Card(1, 4), Card(1, 5)}, 70, 70},
        {{Card(1, 6), Card(2, 6), Card(3, 6)}, 70, 70},
        {{Card(1, 1), Card(2, 3), Card(3, 5)}, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RummyScore(c.cards), c.plain);
        EXPECT_EQ(RummyScore(c.cards, true), c.ignoreColor);
    }
    EXPECT_EQ(RummySpNumberScore({Card(1, 3), Card(1, 4), Card(1, 5)}, 6), 90);
    EXPECT_EQ(RummySpNumberScore({Card(1, 4), Card(2, 4), Card(3, 4)}, 4), 70);
    EXPECT_EQ(RummySpNumberScore({Card(1, 4), Card(2, 4), Card(3, 4)}, 7), 50);
}

class VyrRummyTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        player_ = &User(kFirstUser, "Aldric", 0, 130, 130);
        player_->Connected = PLAYER_PLAYING;
        player_->lpUserData->VuziruvCaseLoaded = 1;
        info_ = player_->lpUserData->lpRummy;
        ASSERT_NE(info_, nullptr);
        info_->Clear();
        info_->InfoLoaded = 1;
        g_VyrRummyMng.EventEnable = 1;
        g_VyrRummyMng.RewardScore_First = 100;
        g_VyrRummyMng.RewardScore_Second = 300;
        g_VyrRummyMng.RewardScore_Three = 600;
        SetChatRelayObserverForTest([this](int, const uint8_t* f, int n) { storage_.emplace_back(f, f + n); });
    }
    void TearDown() override
    {
        SetChatRelayObserverForTest({});
        g_VyrRummyMng.EventEnable = 0;
        WorldObjectsTest::TearDown();
    }
    std::vector<uint8_t> Last(uint8_t sub)
    {
        std::vector<uint8_t> last;
        for (const auto& f : FramesTo(player_->m_Index, 0xC1, 0x4D))
            if (f[3] == sub)
                last = f;
        return last;
    }
    int Messages(uint8_t code)
    {
        int n = 0;
        for (const auto& f : FramesTo(player_->m_Index, 0xC1, 0x4D))
            n += f[3] == 0x17 && f[4] == code ? 1 : 0;
        return n;
    }
    // Lays the deck cards of sequences a, b, c on the play positions.
    void Lay(int a, int b, int c)
    {
        int slot = 5;
        for (const int seq : {a, b, c})
        {
            info_->pCCardInfo[static_cast<size_t>(seq)].State = RUMMY_ON_SLOT;
            info_->pCCardInfo[static_cast<size_t>(seq)].SlotNum = slot;
            info_->pSlotIndexInfo[static_cast<size_t>(slot++)] = static_cast<uint8_t>(seq);
        }
    }
    OBJECT_DATA* player_ = nullptr;
    CVyrRummyInfo* info_ = nullptr;
    std::vector<std::vector<uint8_t>> storage_;
};

TEST_F(VyrRummyTest, ACardItemDealsTheDeckAndADrawFillsTheHand)
{
    const uint8_t normal[5] = {0xC1, 0x05, 0x4D, 0x10, 0};
    g_VyrRummyMng.CGReqOpenGame(player_->m_Index, normal, 5);
    EXPECT_EQ(Messages(0), 1) << "no card item";
    player_->pEventInventory[3].m_Code = 7384;
    g_VyrRummyMng.CGReqOpenGame(player_->m_Index, normal, 5);
    EXPECT_EQ(Last(0x04), (std::vector<uint8_t>{0xC1, 0x06, 0x4D, 0x04, 3, 1}));
    EXPECT_EQ(Messages(1), 1) << "game started";
    ASSERT_EQ(info_->RummyGameState, 1);
    std::array<int, 24> seen{};
    for (const CVyrRummyCardInfo& c : info_->pCCardInfo)
        ++seen[static_cast<size_t>((c.Color - 1) * 8 + c.Number - 1)];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 24) << "each colour and number once";
    EXPECT_EQ(storage_.back().size(), 166u) << "the new game stored";

    g_VyrRummyMng.CGReqCardDraw(player_->m_Index);
    EXPECT_EQ(info_->CardDeckCnt, 19);
    const auto drawn = Last(0x11);
    ASSERT_EQ(drawn.size(), 24u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(drawn[static_cast<size_t>(4 + 3 * k + 2)], k) << "positions 0-4";
    EXPECT_EQ(drawn[22], 19);
    g_VyrRummyMng.CGReqCardDraw(player_->m_Index);
    EXPECT_EQ(Messages(2), 1) << "a full hand draws nothing";

    g_VyrRummyMng.CGReqSlotCardMove(player_->m_Index, 0, 5);
    EXPECT_EQ(Last(0x12)[4], 0);
    EXPECT_EQ(Last(0x12)[5], 5);
    g_VyrRummyMng.CGReqCardDraw(player_->m_Index);
    EXPECT_EQ(Messages(3), 1) << "a card on a play position refuses the draw";
}

TEST_F(VyrRummyTest, ACombinationScoresAndTheEndGivesZenOrAnItemByScore)
{
    info_->RummyGameState = 1;
    for (int i = 0; i < RUMMY_CARDS; ++i)
        info_->pCCardInfo[static_cast<size_t>(i)] = {1 + i / 8, 1 + i % 8, RUMMY_IN_DECK, -1};
    info_->pSlotIndexInfo.fill(RUMMY_EMPTY);
    Lay(2, 3, 4); // red 3, 4, 5
    g_VyrRummyMng.CGReqCardMatch(player_->m_Index);
    EXPECT_EQ(Last(0x14), (std::vector<uint8_t>{0xC1, 0x09, 0x4D, 0x14, 0, 70, 0, 70, 1}));
    EXPECT_EQ(info_->pCCardInfo[2].State, RUMMY_USED);
    Lay(8, 17, 5); // blue 1, yellow 2, red 6: nothing
    g_VyrRummyMng.CGReqCardMatch(player_->m_Index);
    EXPECT_EQ(Messages(6), 1);
    EXPECT_EQ(info_->pCCardInfo[8].SlotNum, 0) << "back to the hand";

    player_->Money = 1000;
    g_VyrRummyMng.CGReqGameEnd(player_->m_Index);
    EXPECT_EQ(player_->Money, 501000) << "70 points is below the first threshold: zen";
    EXPECT_EQ(info_->RummyGameState, 0);

    struct Case
    {
        int score;
        int item;
    } cases[] = {{100, 7535}, {300, 7535}, {301, 7536}, {601, 7537}};
    for (const Case& c : cases)
    {
        info_->RummyGameState = 1;
        info_->Score = c.score;
        g_VyrRummyMng.CGReqGameEnd(player_->m_Index);
        EXPECT_TRUE(Logged("(Reward Source: 100) (ItemID: " + std::to_string(c.item) + ")")) << c.score;
    }
}

// A combination asked for while a play position is empty is none, and moves nothing: the card laid stays on its
// play position, and the positions shown afterwards are those of before.
TEST_F(VyrRummyTest, ACombinationWithAnEmptyPlayPositionMovesNoCard)
{
    const uint8_t normal[5] = {0xC1, 0x05, 0x4D, 0x10, 0};
    player_->pEventInventory[3].m_Code = 7384;
    g_VyrRummyMng.CGReqOpenGame(player_->m_Index, normal, 5);
    g_VyrRummyMng.CGReqCardDraw(player_->m_Index);
    g_VyrRummyMng.CGReqSlotCardMove(player_->m_Index, 0, 5);
    const int laid = info_->pSlotIndexInfo[5];
    ASSERT_NE(laid, RUMMY_EMPTY);
    g_VyrRummyMng.CGReqCardMatch(player_->m_Index);
    EXPECT_EQ(Messages(6), 1);
    EXPECT_TRUE(Logged("[Aldric][Aldric][Vyr Rummy] Slot[3] - Combine Fail"));
    EXPECT_EQ(info_->pSlotIndexInfo[5], laid);
    EXPECT_EQ(info_->pSlotIndexInfo[0], RUMMY_EMPTY);
    std::vector<uint8_t> shown = {0xC1, 0x16, 0x4D, 0x16};
    for (int position = 1; position <= 5; ++position)
    {
        const CVyrRummyCardInfo& c = info_->pCCardInfo[info_->pSlotIndexInfo[static_cast<size_t>(position)]];
        shown.insert(shown.end(), {static_cast<uint8_t>(c.Color), static_cast<uint8_t>(c.Number),
                                   static_cast<uint8_t>(position)});
    }
    shown.insert(shown.end(), 3, RUMMY_EMPTY);
    EXPECT_EQ(Last(0x16), shown);
}

// Before any game the client's requests are answered as in a game without cards: a combination finds none and
// shows the empty positions, a draw finds nothing to draw; a move or a throw of an empty position changes nothing.
TEST_F(VyrRummyTest, RequestsBeforeAnyGameAreAnsweredAsInAGameWithoutCards)
{
    std::vector<uint8_t> shown = {0xC1, 0x16, 0x4D, 0x16};
    shown.insert(shown.end(), 18, RUMMY_EMPTY);
    const struct
    {
        const char* name;
        void (*handler)(const uint8_t*, int, int);
        std::vector<uint8_t> request;
        std::vector<std::vector<uint8_t>> answers;
        const char* line;
    } cases[] = {
        {"combination", CGReqRummyCardMatch, {0xC1, 0x04, 0x4D, 0x14}, {{0xC1, 0x07, 0x4D, 0x17, 6, 0, 0}, shown},
         "[Vyr Rummy] Slot[3] - Combine Fail"},
        {"draw", CGReqRummyCardDraw, {0xC1, 0x04, 0x4D, 0x11}, {{0xC1, 0x07, 0x4D, 0x17, 2, 0, 0}}, nullptr},
        {"move", CGReqRummySlotCardMove, {0xC1, 0x06, 0x4D, 0x12, 0, 5}, {}, nullptr},
        {"throw", CGReqRummyCardDump, {0xC1, 0x05, 0x4D, 0x13, 0}, {}, "[VyrRummy][Error] Slot is Empty"},
    };
    ASSERT_EQ(info_->RummyGameState, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearSent();
        c.handler(c.request.data(), static_cast<int>(c.request.size()), player_->m_Index);
        EXPECT_EQ(FramesTo(player_->m_Index, 0xC1, 0x4D), c.answers);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line));
        }
    }
    EXPECT_EQ(info_->RummyGameState, 0);
    EXPECT_TRUE(storage_.empty());
}

TEST_F(VyrRummyTest, AStoredGameLoadsItsCardsAndABadSpecialRecordLeavesItUnloaded)
{
    std::vector<uint8_t> answer(146, 0xFF);
    answer[0] = 0xC1;
    answer[1] = 146;
    answer[2] = 0xE8;
    answer[3] = 0x00;
    const int16_t index = static_cast<int16_t>(player_->m_Index);
    std::memcpy(answer.data() + 4, &index, 2);
    const int16_t score = 40;
    std::memcpy(answer.data() + 6, &score, 2);
    answer[8] = 1;
    answer[9] = 1; // special
    answer[10] = 1;
    for (int r = 0; r < 24; ++r)
    {
        uint8_t* rec = answer.data() + 11 + 5 * r;
        rec[0] = static_cast<uint8_t>(1 + r / 8);
        rec[1] = static_cast<uint8_t>(1 + r % 8);
        rec[2] = static_cast<uint8_t>(r < 2 ? r : 0);
        rec[3] = static_cast<uint8_t>(r);
        rec[4] = r < 2 ? RUMMY_ON_SLOT : RUMMY_IN_DECK;
    }
    uint8_t* special = answer.data() + 11 + 5 * 24;
    special[0] = 5;
    special[1] = 1;
    special[2] = 8;
    special[3] = 24;
    special[4] = RUMMY_ON_SLOT;
    info_->InfoLoaded = 0;
    g_VyrRummyMng.DGAnsCardInfoLoad(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(Last(0x18), (std::vector<uint8_t>{0xC1, 0x08, 0x4D, 0x18, 0, 0, 0, 0}));
    EXPECT_EQ(info_->InfoLoaded, 1);
    EXPECT_EQ(info_->Score, 40);
    EXPECT_EQ(info_->CardDeckCnt, 22);
    EXPECT_EQ(info_->SpecialCardsDrawn, 1);
    EXPECT_EQ(info_->pSlotIndexInfo[1], 1);
    EXPECT_EQ(info_->pSpecialSlotIndexInfo[0], 0) << "the special card on the show position";

    special[3] = 27;
    info_->InfoLoaded = 0;
    g_VyrRummyMng.DGAnsCardInfoLoad(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(info_->InfoLoaded, 0);
    EXPECT_TRUE(Logged("VyrRummy Card Info Load Error. [Aldric][Aldric] Seq:[27]"));
}
} // namespace
