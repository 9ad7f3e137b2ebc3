// The combination request: numbers without a recipe answer result 0 and clear the running flag, numbers with
// one (150 and above all the custom recipes) are dispatched, a running recipe blocks the next; the close of the
// box commits the inventory transaction only under the combination window.
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/items/inventory.h"
#include "world/handlers/client/chaos_box_requests.h"

namespace
{
class ChaosBoxRequestsTest : public ClientMessagesTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(kUser, "Mixer");
        sent_.clear();
    }
    OBJECT_DATA& User() { return gObj[kUser]; }
    void Mix(uint8_t number, uint8_t count = 1)
    {
        const Bytes frame = C1(0x86, -1, {number, 0, 0, count});
        CGChaosMixRecv(frame.data(), static_cast<int>(frame.size()), kUser);
    }
};
} // namespace

TEST_F(ChaosBoxRequestsTest, NumbersWithoutARecipeAnswerZeroAndTheOthersAreDispatched)
{
    const Bytes undefined = {0xC1, 0x11, 0x86, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (const int number : {0, 9, 10, 19, 21, 29, 42, 45, 53, 58, 74, 125, 149})
    {
        sent_.clear();
        lines_.clear();
        User().ChaosMixRequested = 1;
        Mix(static_cast<uint8_t>(number));
        EXPECT_EQ(SentTo(kUser, 0x86), std::vector<Bytes>{undefined}) << number;
        EXPECT_TRUE(Logged("Undefine chaosmix type detect " + std::to_string(number))) << number;
        EXPECT_EQ(User().ChaosMixRequested, 0) << number;
    }
    for (const int number : {1, 2, 11, 38, 57, 124, 150, 151, 255})
    {
        lines_.clear();
        User().ChaosMixRequested = 0;
        Mix(static_cast<uint8_t>(number), 3);
        EXPECT_FALSE(Logged("Undefine chaosmix type detect")) << number;
        EXPECT_EQ(User().ChaosMixRequested, 1) << number;
    }
}

TEST_F(ChaosBoxRequestsTest, ARunningRecipeOrAnOpenPersonalShopBlocksTheRequest)
{
    User().ChaosLock = 1;
    Mix(1);
    EXPECT_TRUE(Logged("[Mixer][Mixer] Already Used Chaos"));
    User().ChaosLock = 0;
    User().PersonalShopOpen = 1;
    Mix(1);
    EXPECT_TRUE(Logged("[Mixer][Mixer] is Already Opening PShop, ChaosBox Failed"));
    EXPECT_EQ(User().ChaosMixRequested, 0);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(ChaosBoxRequestsTest, TheCloseCommitsOnlyUnderTheCombinationWindow)
{
    // Under a trade window the close would commit the trade's transaction: it is refused.
    ASSERT_EQ(gObjInventoryTransaction(kUser), 1);
    User().m_IfState.use = 1;
    User().m_IfState.type = 1;
    CGChaosBoxCloseRecv(nullptr, 0, kUser);
    EXPECT_TRUE(SentTo(kUser, 0x87).empty());
    EXPECT_EQ(User().pTransaction, TRANSACTION_OPEN);

    User().m_IfState.type = 7;
    CGChaosBoxCloseRecv(nullptr, 0, kUser);
    EXPECT_EQ(SentTo(kUser, 0x87), std::vector<Bytes>{Bytes({0xC1, 0x03, 0x87})});
    EXPECT_EQ(User().pTransaction, TRANSACTION_COMMITTED);
    EXPECT_EQ(User().m_IfState.use, 0u);
}
