// The trade handlers: the refusals of a request and of its answer, the zen in the window with its limit, and
// the OK flags that a change of the zen resets.
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/base/config_ardo.h"
#include "world/items/inventory.h"
#include "world/handlers/client/trade.h"

#include <functional>

namespace
{
class TradeTest : public ClientMessagesTest
{
protected:
    static constexpr int kAsker = kFirstUser;
    static constexpr int kAsked = kFirstUser + 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        gConfigArdo.EnableTrade = 1;
        Player(kAsker, "Asker");
        Player(kAsked, "Asked", 101, 100);
        for (int i : {kAsker, kAsked})
        {
            gObj[i].CloseType = 255;
            gObj[i].Money = 5000;
        }
        sent_.clear();
    }
    void Request()
    {
        Advance(400);
        const Bytes frame = C1(0x36, -1, {0x00, static_cast<uint8_t>(kAsked)});
        CGTradeRequestSend(frame.data(), static_cast<int>(frame.size()), kAsker);
    }
    void Answer(uint8_t accept)
    {
        Advance(400);
        const Bytes frame = C1(0x37, -1, {accept});
        CGTradeResponseRecv(frame.data(), static_cast<int>(frame.size()), kAsked);
    }
    void Zen(int index, uint32_t amount)
    {
        Advance(400);
        Bytes body = {0, 0, 0, 0, 0};
        PutLE32(&body[1], amount);
        const Bytes frame = C1(0x3A, -1, body);
        CGTradeMoneyRecv(frame.data(), static_cast<int>(frame.size()), index);
    }
    void Ok(int index)
    {
        Advance(400);
        const Bytes frame = C1(0x3C, -1, {1});
        CGTradeOkButtonRecv(frame.data(), static_cast<int>(frame.size()), index);
    }
    int ResultTo(int index) const
    {
        const auto answers = SentTo(index, 0x37);
        return answers.empty() ? -1 : answers.back()[3];
    }
};
} // namespace

TEST_F(TradeTest, ARequestIsAnsweredAtOnceWhenEitherSideCannotTrade)
{
    const struct
    {
        const char* name;
        std::function<void()> set;
        int answer;
    } cases[] = {
        {"the asked user takes no requests", [] { gObj[kAsked].m_Option &= ~1u; }, 0},
        {"the asker has a window open", [] { gObj[kAsker].m_IfState.use = 1; gObj[kAsker].m_IfState.type = 3; }, 3},
        {"the asked user has a window open", [] { gObj[kAsked].m_IfState.use = 1; gObj[kAsked].m_IfState.type = 6; }, 2},
    };
    for (const auto& c : cases)
    {
        SetUp();
        c.set();
        Request();
        EXPECT_EQ(ResultTo(kAsker), c.answer) << c.name;
        EXPECT_TRUE(SentTo(kAsked, 0x36).empty()) << c.name;
        TearDown();
    }
    SetUp();
}

TEST_F(TradeTest, AnAcceptanceThreeCellsApartTurnsIntoARefusal)
{
    Request();
    ASSERT_EQ(SentTo(kAsked, 0x36).size(), 1u);
    gObj[kAsked].X = gObj[kAsked].TX = 103;
    Answer(1);
    EXPECT_EQ(ResultTo(kAsker), 0);
    EXPECT_EQ(gObj[kAsker].m_IfState.use, 0u);
    EXPECT_EQ(gObj[kAsked].m_IfState.use, 0u);
    EXPECT_NE(gObj[kAsker].pTransaction, TRANSACTION_OPEN);
}

TEST_F(TradeTest, ZenIsBoundedAndAChangeResetsBothOkButtons)
{
    Request();
    Answer(1);
    ASSERT_EQ(ResultTo(kAsker), 1);
    ASSERT_EQ(ResultTo(kAsked), 1);

    sent_.clear();
    Zen(kAsker, 1000000001);
    EXPECT_TRUE(SentTo(kAsker, 0x3A).empty());
    EXPECT_EQ(gObj[kAsker].TradeMoney, 0);
    Zen(kAsker, 5001);
    EXPECT_TRUE(SentTo(kAsker, 0x3A).empty());
    Zen(kAsker, 5000); // all of it
    EXPECT_EQ(gObj[kAsker].TradeMoney, 5000);
    EXPECT_EQ(SentTo(kAsker, 0x3A), std::vector<Bytes>{Bytes({0xC1, 0x04, 0x3A, 0x01})});

    // The asker presses OK; the zen changes: both flags fall back and the partner sees state 2.
    Ok(kAsker);
    ASSERT_EQ(gObj[kAsker].TradeOk, 1);
    sent_.clear();
    Zen(kAsker, 10);
    EXPECT_EQ(gObj[kAsker].TradeOk, 0);
    EXPECT_EQ(gObj[kAsked].TradeOk, 0);
    EXPECT_EQ(SentTo(kAsked, 0x3C), std::vector<Bytes>{Bytes({0xC1, 0x04, 0x3C, 0x02})});
    Bytes shown = {0xC1, 0x08, 0x3B, 0, 0, 0, 0, 0};
    PutLE32(&shown[4], 10);
    EXPECT_EQ(SentTo(kAsked, 0x3B), std::vector<Bytes>{shown});
}
