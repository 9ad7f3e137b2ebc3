#include "platform/crt_random.h"

#include <gtest/gtest.h>

TEST(CrtRandom, SequenceAndRangeMatchTheCLibraryTheGameWasWrittenFor)
{
    platform::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(platform::rand(), e);
    platform::srand(12345);
    for (int i = 0; i < 10000; ++i)
    {
        int v = platform::rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, platform::CRT_RAND_MAX);
    }
}
