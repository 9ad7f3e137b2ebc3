// The full character update command's table, its excellent list rule, and the evolution answer's reward kinds.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/economy/char_update_full.h"
#include "world/economy/custom_evo.h"

namespace
{
constexpr int kUser = 5;

class CharUpdateTest : public ClientMessagesTest
{
protected:
    void TearDown() override
    {
        g_CharUpdateFull.Rows.clear();
        ClientMessagesTest::TearDown();
    }
};

std::string Info(int cls, int enable, int level, int strength, const std::string& items)
{
    return "<Info Class=\"" + std::to_string(cls) + "\" Enable=\"" + std::to_string(enable) + "\" ChangeUp=\"1\" Level=\"" +
           std::to_string(level) + "\" MLevel=\"3\" MPoint=\"4\" Strenght=\"" + std::to_string(strength) +
           "\" Dexterity=\"20\" Vitality=\"30\" Energy=\"40\" LeaderShip=\"0\">" + items + "</Info>";
}

const std::string kItem = "<Item Cat=\"0\" Index=\"5\" Durability=\"0\" Level=\"7\" Excellent=\"1;4;x;300\" />";

TEST_F(CharUpdateTest, EveryEnabledRowOfTheClassAppliesAndTheCharacterGoesBackToTheSelection)
{
    g_CharUpdateFull.LoadCharacterUpdate(dir_.Write(
        "CharacterUpdate.xml", "<CharacterUpdate>" + Info(1, 1, 200, 100, kItem) + Info(1, 1, 250, 300, kItem) +
                                   Info(1, 0, 400, 999, kItem) + Info(2, 1, 300, 5, kItem) + Info(1, 1, 380, 7, "") +
                                   "</CharacterUpdate>"));
    ASSERT_EQ(g_CharUpdateFull.Rows.size(), 4u) << "an Info without an Item gives no row";
    EXPECT_EQ(g_CharUpdateFull.Rows[0].Excellent, (std::vector<uint8_t>{1, 4})) << "bad values are skipped";

    OBJECT_DATA& u = Player(kUser, "climber");
    u.Class = 1;
    g_CharUpdateFull.ApplyToCharacter(&u);
    EXPECT_EQ((std::vector<int>{u.Level, u.Strength, u.mLevel, u.mlPoint, u.Energy, u.ChangeUp}),
              (std::vector<int>{250, 300, 3, 4, 40, 1}))
        << "both rows apply; the last one's statistics stay";
    EXPECT_GT(u.CloseCount, 0);
    EXPECT_EQ(u.CloseType, 2);
}

TEST_F(CharUpdateTest, TheExcellentListRule)
{
    struct Case
    {
        std::vector<uint8_t> list;
        uint8_t bits;
        std::vector<uint8_t> sockets;
    };
    const Case cases[] = {
        {{}, 0, {255, 255, 255, 255, 255}},
        {{253, 1}, 0, {255, 255, 255, 255, 255}},
        {{0, 5, 2}, 0x20 | 0x01 | 0x08, {255, 255, 255, 255, 255}},
        {{9, 6, 9, 3}, 0x04, {9, 6, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        const CharUpdateExcellent got = CCharUpdateFull::ReadExcellent(c.list, 5);
        EXPECT_EQ(got.bits, c.bits);
        EXPECT_EQ(std::vector<uint8_t>(got.sockets, got.sockets + 5), c.sockets);
    }
    const CharUpdateExcellent counted = CCharUpdateFull::ReadExcellent({254, 3}, 5);
    EXPECT_EQ(__builtin_popcount(counted.bits), 3);
}

TEST_F(CharUpdateTest, AFailedEvolutionAnswerIsLoggedAndAShortOneRefused)
{
    Player(kUser, "climber");
    const uint8_t failed[7] = {0xC1, 0x07, 0x0F, 0x02, kUser, 0, 0};
    g_CustomEvo.DGAnsEvolution(failed, sizeof(failed));
    EXPECT_TRUE(Logged("[EVO][climber][climber] Evo command Error"));
    g_CustomEvo.DGAnsEvolution(failed, 6);
    EXPECT_TRUE(Logged("[EVO] answer of 6 bytes is shorter than its 7"));
}
} // namespace
