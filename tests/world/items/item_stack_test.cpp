#include "world/items/item_stack.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
TEST(ItemStack, RowsUntilTheEndWord)
{
    TempDir dir;
    CItemStack stack;
    stack.LoadScript(
        dir.Write("ItemStack.txt", "// code max result\n7181 10 6174\n7181 20 1\n7200 0 -1\nend\n7300 5 1\n"));
    EXPECT_EQ(10, stack.GetMaxStack(7181)); // the first row of a code stays
    EXPECT_EQ(6174, stack.GetResultItem(7181));
    EXPECT_EQ(0, stack.GetMaxStack(7200));  // present but never stacks
    EXPECT_NE(nullptr, stack.Find(7200));
    EXPECT_EQ(nullptr, stack.Find(7300));   // after "end"
    EXPECT_EQ(-1, stack.GetResultItem(1234));
    EXPECT_EQ(0, stack.GetMaxStack(1234));
}

TEST(ItemStack, EndFirstLeavesTheTableEmptyAndAMissingFileKeepsIt)
{
    TempDir dir;
    CItemStack stack;
    stack.LoadScript(dir.Write("a.txt", "7181 10 6174 7182 3.9 -1"));
    EXPECT_EQ(3, stack.GetMaxStack(7182)); // reals are truncated
    stack.LoadScript(dir.File("missing.txt"));
    EXPECT_EQ(10, stack.GetMaxStack(7181));
    stack.LoadScript(dir.Write("b.txt", "end 7181 10 6174"));
    EXPECT_EQ(nullptr, stack.Find(7181));
}

TEST(ItemStack, SampleFileLoads)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    CItemStack stack;
    stack.LoadScript(std::string(source) + "/data/Data/Items/ItemStack.txt");
    EXPECT_EQ(50, stack.GetMaxStack(7269));
    EXPECT_EQ(7270, stack.GetResultItem(7269));
}
}
