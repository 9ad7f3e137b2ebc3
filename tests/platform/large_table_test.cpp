#include "platform/large_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
int gLive = 0;
int gThrowAt = -1; // the construction that throws, -1: none
int gMade = 0;

struct Counted
{
    Counted()
    {
        if (gMade++ == gThrowAt)
            throw std::runtime_error("refused");
        ++gLive;
    }
    ~Counted() { --gLive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int value = 7;
    char bytes[6000]; // larger than a page, as the object table's entries
};

struct Plain
{
    int a;
    double b;
};

class LargeTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLive = 0;
        gMade = 0;
        gThrowAt = -1;
    }
};
} // namespace

TEST_F(LargeTableTest, MakesEveryObjectAndDestroysThemOnResetAndReplace)
{
    LargeTable<Counted> table;
    EXPECT_EQ(table.get(), nullptr);
    table.make(1000);
    ASSERT_NE(table.get(), nullptr);
    EXPECT_EQ(gLive, 1000);
    EXPECT_EQ(table.get()[999].value, 7);
    table.get()[999].bytes[5999] = 1; // the whole table is writable
    table.make(10);
    EXPECT_EQ(gLive, 10);
    table.reset();
    EXPECT_EQ(gLive, 0);
    EXPECT_EQ(table.get(), nullptr);
    table.reset(); // a second reset does nothing
}

TEST_F(LargeTableTest, PlainObjectsStartAtZeroAsAValueInitialisedArray)
{
    LargeTable<Plain> table;
    table.make(100000);
    for (int i : {0, 4096, 99999})
    {
        EXPECT_EQ(table.get()[i].a, 0);
        EXPECT_EQ(table.get()[i].b, 0.0);
    }
}

TEST_F(LargeTableTest, AConstructorThatThrowsLeavesNothingBehind)
{
    LargeTable<Counted> table;
    table.make(3);
    gThrowAt = gMade + 5;
    EXPECT_THROW(table.make(20), std::runtime_error);
    EXPECT_EQ(gLive, 0); // the old table went first, the five made of the new one were destroyed
    EXPECT_EQ(table.get(), nullptr);
}

TEST_F(LargeTableTest, DestroysWhatItHoldsWhenItGoes)
{
    {
        LargeTable<Counted> table;
        table.make(4);
    }
    EXPECT_EQ(gLive, 0);
}
