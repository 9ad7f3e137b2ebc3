// The stack split and decomposition requests: a split takes the amount off the stack and tells the client, a
// split that would leave no stack, split nothing or split a non-stacking item is refused, a position past the bag
// answers 3, and the short frames of both requests are dropped.
#include "tests/world/crafting/crafting_fixture.h"
#include "tests/world/store_reset.h"

#include "world/items/item_stack.h"
#include "world/handlers/client/item_split_requests.h"

#include <gtest/gtest.h>

#include <vector>

using namespace crafttest;

namespace
{
constexpr int kStackAt = 12;

class ItemSplitTest : public CraftingFixture
{
protected:
    void SetUp() override
    {
        CraftingFixture::SetUp();
        TempDir dir;
        gItemStack.LoadScript(dir.Write("ItemStack.txt", "7181 20 -1\nend\n"));
    }
    void TearDown() override
    {
        RebuildStores(gItemStack); // a later test counts its jewels one by one, not by their stacks
        CraftingFixture::TearDown();
    }

    void Split(int position, int wanted, int amount)
    {
        const std::vector<uint8_t> f = {0xC1, 0x07, 0xE8, 0, static_cast<uint8_t>(position),
                                        static_cast<uint8_t>(wanted), static_cast<uint8_t>(amount)};
        CGItemSplitRecv(f.data(), static_cast<int>(f.size()), kUser);
    }
};

TEST_F(ItemSplitTest, ASplitLowersTheStackAndTellsItsCount)
{
    Put(Make(kBless, 0, 0, 10.0f), kStackAt);
    Split(kStackAt, 30, 4);
    EXPECT_FLOAT_EQ(User().pInventory[kStackAt].m_Durability, 6.0f);
    EXPECT_EQ(Sent(0x2A), (std::vector<std::vector<uint8_t>>{{0xC1, 0x06, 0x2A, kStackAt, 6, 0}}));
}

TEST_F(ItemSplitTest, SplitsThatWouldMakeItemsAreRefused)
{
    struct Case
    {
        const char* name;
        int code;
        float count;
        int amount;
    } cases[] = {
        {"an amount of 0", kBless, 10.0f, 0},
        {"the whole stack", kBless, 10.0f, 10},
        {"more than the stack", kBless, 10.0f, 200},
        {"an item that does not stack", kBlade, 22.0f, 5},
    };
    for (const Case& c : cases)
    {
        Reset();
        Put(Make(c.code, 0, 0, c.count), kStackAt);
        Split(kStackAt, 30, c.amount);
        EXPECT_FLOAT_EQ(User().pInventory[kStackAt].m_Durability, c.count) << c.name;
        EXPECT_TRUE(sent_.empty()) << c.name;
    }
}

TEST_F(ItemSplitTest, APositionPastTheBagAnswersThree)
{
    Split(204, 30, 1);
    EXPECT_EQ(Sent(0xE8), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xE8, 0, 3}}));
}

TEST_F(ItemSplitTest, ShortFramesAreDropped)
{
    Put(Make(kBless, 0, 0, 10.0f), kStackAt);
    const std::vector<uint8_t> split = {0xC1, 0x06, 0xE8, 0, kStackAt, 30};
    CGItemSplitRecv(split.data(), static_cast<int>(split.size()), kUser);
    const std::vector<uint8_t> decompose = {0xC1, 0x04, 0x35, kStackAt};
    CGItemDecompositionRecv(decompose.data(), static_cast<int>(decompose.size()), kUser);
    EXPECT_TRUE(sent_.empty());
    EXPECT_FLOAT_EQ(User().pInventory[kStackAt].m_Durability, 10.0f);
}
} // namespace
