// The bomb hunt: the card paid at the start, the first opened tile never a bomb and opening its area, flags and
// their limit, the result's figures and its reward item by score, the stored board's round trip and the load
// answer, and the refusals.
#include "world/events/world/bomb_hunt.h"

#include "tests/world/objects/world_objects_fixture.h"
#include "world/app/character_save_steps.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int kCard = 7384;

class BombHuntTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        player_ = &User(kFirstUser, "Aldric", 0, 130, 130);
        player_->Connected = PLAYER_PLAYING;
        player_->lpUserData->VuziruvCaseLoaded = 1;
        info_ = player_->lpBombHunt;
        ASSERT_NE(info_, nullptr);
        info_->Clear();
        info_->InfoLoaded = 1;
        gConfigArdo.BombHuntEventOn = 1;
        SetChatRelayObserverForTest([this](int, const uint8_t* f, int n) { storage_.emplace_back(f, f + n); });
    }
    void TearDown() override
    {
        SetChatRelayObserverForTest({});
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
    int StorageCount(uint8_t sub) const
    {
        int n = 0;
        for (const auto& f : storage_)
            n += f.size() > 3 && f[2] == 0xE8 && f[3] == sub ? 1 : 0;
        return n;
    }
    // A game in play with bombs on the tiles given and nothing opened or flagged.
    void Board(std::initializer_list<int> bombs)
    {
        info_->Clear();
        for (const int b : bombs)
            info_->IsBomb[static_cast<size_t>(b)] = 1;
        info_->CountAroundBombs();
        info_->ClosedCount = BOMB_HUNT_TILES;
        info_->GameState = BOMB_GAME_PLAYING;
    }
    OBJECT_DATA* player_ = nullptr;
    CBombHuntInfo* info_ = nullptr;
    std::vector<std::vector<uint8_t>> storage_;
};

TEST_F(BombHuntTest, AStartTakesTheCardAndTheFirstTileOpensAnAreaWithoutBombs)
{
    // Without a game a character save keeps no board.
    BombHuntOnCharacterSave(*player_, player_->m_Index);
    EXPECT_EQ(StorageCount(0x21), 0);
    g_BombHuntMng.CGReqBombHuntStart(player_->m_Index);
    EXPECT_EQ(Last(0x23), (std::vector<uint8_t>{0xC1, 0x05, 0x4D, 0x23, 1})) << "no card";
    player_->pEventInventory[5].m_Code = kCard;
    g_BombHuntMng.CGReqBombHuntStart(player_->m_Index);
    EXPECT_EQ(Last(0x04), (std::vector<uint8_t>{0xC1, 0x06, 0x4D, 0x04, 5, 1}));
    EXPECT_EQ(Last(0x23), (std::vector<uint8_t>{0xC1, 0x05, 0x4D, 0x23, 0}));
    EXPECT_FALSE(player_->pEventInventory[5].IsItem());
    EXPECT_EQ(info_->GameState, BOMB_GAME_STARTED);
    player_->pEventInventory[6].m_Code = kCard;
    g_BombHuntMng.CGReqBombHuntStart(player_->m_Index);
    EXPECT_TRUE(player_->pEventInventory[6].IsItem()) << "a started game refuses a second start";

    const int corner = 0;
    g_BombHuntMng.CGReqTileOpen(player_->m_Index, corner);
    EXPECT_EQ(info_->GameState, BOMB_GAME_PLAYING);
    int bombs = 0;
    for (const uint8_t b : info_->IsBomb)
        bombs += b;
    EXPECT_EQ(bombs, BOMB_HUNT_BOMBS);
    for (const int safe : {0, 1, 8, 9})
        EXPECT_EQ(info_->IsBomb[static_cast<size_t>(safe)], 0) << "tile " << safe;
    const auto opened = Last(0x24);
    ASSERT_GE(opened.size(), 10u);
    EXPECT_EQ(opened[4], corner);
    EXPECT_GE(opened[7], 4) << "the corner's value is 0, so its neighbours open too";
    EXPECT_EQ(opened.size(), 8u + 2u * opened[7]);
    EXPECT_EQ(StorageCount(0x21), 1) << "the board stored";
    BombHuntOnCharacterSave(*player_, player_->m_Index);
    EXPECT_EQ(StorageCount(0x21), 2) << "and again with the character";
}

TEST_F(BombHuntTest, FlagsStopAtElevenAndAClearedBoardGivesFlagPointsAndTheBonus)
{
    const std::initializer_list<int> bombs = {0, 2, 4, 6, 16, 18, 20, 22, 40, 42, 44};
    Board(bombs);
    for (const int b : bombs)
        g_BombHuntMng.CGReqTileMark(player_->m_Index, b);
    EXPECT_EQ(info_->FlagsLeft, 0);
    g_BombHuntMng.CGReqTileMark(player_->m_Index, 46);
    EXPECT_EQ(info_->TileState[46], BOMB_TILE_CLOSED) << "no flag left";
    int tilePoints = 0;
    for (int t = 0; t < BOMB_HUNT_TILES; ++t)
        if (info_->IsBomb[static_cast<size_t>(t)] == 0)
        {
            tilePoints += info_->TileValue[static_cast<size_t>(t)] * 10;
            g_BombHuntMng.CGReqTileOpen(player_->m_Index, t);
        }
    ASSERT_EQ(info_->GameState, BOMB_GAME_OVER);
    const auto result = Last(0x26);
    ASSERT_EQ(result.size(), 32u + 2u * 11u);
    int32_t figures[6];
    std::memcpy(figures, result.data() + 8, sizeof figures);
    EXPECT_EQ(result[4], 0) << "no wrong flag, no explosion";
    EXPECT_EQ(figures[0], tilePoints);
    EXPECT_EQ(figures[1], 550);
    EXPECT_EQ(figures[4], 500);
    EXPECT_EQ(figures[5], tilePoints + 1050);
    EXPECT_EQ(result[32], 0);
    EXPECT_EQ(result[33], 5) << "a bomb correctly flagged";
    EXPECT_EQ(StorageCount(0x23), 1) << "the result logged once";

    g_BombHuntMng.CGReqBombHuntOpen(player_->m_Index);
    EXPECT_EQ(Last(0x27), (std::vector<uint8_t>{0xC1, 0x0C, 0x4D, 0x27, 3, 11, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StorageCount(0x23), 1) << "reopening resends the result without a second log row";
}

TEST_F(BombHuntTest, ABombOnTheSecondClickEndsTheGameAndTheRewardFollowsTheScore)
{
    Board({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    g_BombHuntMng.CGReqTileOpen(player_->m_Index, 47);
    g_BombHuntMng.CGReqTileOpen(player_->m_Index, 3);
    EXPECT_EQ(Last(0x24), (std::vector<uint8_t>{0xC1, 0x08, 0x4D, 0x24, 3, 0, 0, 0}));
    ASSERT_EQ(info_->GameState, BOMB_GAME_OVER);
    EXPECT_EQ(Last(0x26)[4], 1) << "an exploded bomb";

    struct Case
    {
        int score;
        int item;
    } cases[] = {{150, 7542}, {151, 7543}, {850, 7543}, {851, 7544}, {1100, 7544}, {1101, 7545}};
    for (const Case& c : cases)
    {
        info_->GameState = BOMB_GAME_OVER;
        info_->Score = c.score;
        g_BombHuntMng.CGReqBombHuntReward(player_->m_Index);
        EXPECT_TRUE(Logged("(Reward Source: 17) (ItemID: " + std::to_string(c.item) + ") (ExpireDays: 30)"))
            << c.score;
        EXPECT_EQ(info_->GameState, BOMB_GAME_NONE);
    }
    EXPECT_EQ(Last(0x28), (std::vector<uint8_t>{0xC1, 0x05, 0x4D, 0x28, 0}));
    EXPECT_EQ(StorageCount(0x22), 6) << "the stored game deleted each time";
    g_BombHuntMng.CGReqBombHuntReward(player_->m_Index);
    EXPECT_TRUE(Logged("[BombHunt][GameStae Error][Aldric][Aldric][0]"));
}

TEST_F(BombHuntTest, TheStoredBoardComesBackWithItsFlagsBombsAndExplosion)
{
    char board[BOMB_HUNT_TILES + 1];
    std::memset(board, '0', BOMB_HUNT_TILES);
    board[BOMB_HUNT_TILES] = '\0';
    board[0] = '4';
    board[1] = '5';
    board[2] = '6';
    board[3] = '1';
    board[4] = '2';
    std::vector<uint8_t> answer(68, 0);
    answer[0] = 0xC1;
    answer[1] = 68;
    answer[2] = 0xE8;
    answer[3] = 0x20;
    const int32_t index = player_->m_Index;
    const int32_t score = 120;
    std::memcpy(answer.data() + 4, &index, 4);
    std::memcpy(answer.data() + 12, &score, 4);
    answer[16] = BOMB_GAME_PLAYING;
    std::memcpy(answer.data() + 17, board, BOMB_HUNT_TILES);
    info_->InfoLoaded = 0;
    g_BombHuntMng.DGAnsBombHuntLoad(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(info_->InfoLoaded, 1);
    EXPECT_EQ(info_->Score, 120);
    EXPECT_EQ(info_->FlagsLeft, 9) << "'1' and '5' are flags";
    EXPECT_EQ(info_->ClosedCount, 45) << "'1', '2' and '5' are not closed";
    EXPECT_EQ(info_->TileState[1], BOMB_TILE_FLAGGED);
    EXPECT_EQ(info_->TileState[2], BOMB_TILE_EXPLODED);
    EXPECT_EQ(info_->IsBomb[0], 1);
    char again[BOMB_HUNT_TILES + 1];
    info_->WriteBoard(again);
    EXPECT_STREQ(again, board);

    g_BombHuntMng.DGAnsBombHuntLoad(answer.data(), 40);
    EXPECT_TRUE(Logged("[BombHunt][Error] load answer of 40 bytes is short"));
}
} // namespace
