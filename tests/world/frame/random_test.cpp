#include "world/base/random.h"
#include "world/base/random_pickers.h"

#include "platform/crt_random.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

TEST(SharedRandom, SeedOf4357GivesTheReferenceSequence)
{
    LargeRandomSeed(4357);
    EXPECT_EQ(LargeRandomNext(), 3510405877u);
    EXPECT_EQ(LargeRandomNext(), 4290933890u);
    EXPECT_EQ(LargeRandomNext(), 2191955339u);
    // A whole block later the generator regenerates without a fault.
    for (int i = 0; i < 2000; ++i)
        LargeRandomNext();
}

TEST(SharedRandom, SettingFixesTheSeedOrLeavesItUnpredictable)
{
    TempDir dir;
    const std::string ini = dir.Write("Valdor.ini", "[ValdorInfo]\nRandomSeed=4357\n");
    LoadRandomSettings(ini.c_str());
    EXPECT_EQ(LargeRandomNext(), 3510405877u);

    dir.Write("Valdor.ini", "[ValdorInfo]\nRandomSeed=0\n");
    LoadRandomSettings(ini.c_str());
    const uint32_t first = LargeRandomNext(), second = LargeRandomNext();
    LoadRandomSettings(ini.c_str());
    EXPECT_FALSE(LargeRandomNext() == first && LargeRandomNext() == second);

    dir.Write("Valdor.ini", "[ValdorInfo]\nRandomSeed=12abc\n");
    LoadRandomSettings(ini.c_str()); // malformed: logged, not fixed
    EXPECT_NE(LargeRandomNext(), 3510405877u);
}

TEST(LargeRand, ReferenceSeeding)
{
    CLargeRand r;
    r.Seed(5489);
    EXPECT_EQ(r.Next(), 3499211612u);
    EXPECT_EQ(r.Next(), 581869302u);
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t v = r.RandomBelow(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}

TEST(WRandom512, SequenceAndIndexKeptAcrossSeeding)
{
    WRandom512 r;
    r.Seed(0);
    EXPECT_EQ(r.Next(), 3139005222u);
    EXPECT_EQ(r.Next(), 1990142781u);
    EXPECT_EQ(r.Next(), 1701696230u);
    r.Seed(0); // the index is not reset, so the sequence does not start over
    EXPECT_NE(r.Next(), 3139005222u);

    EXPECT_EQ(r.RandomRange(5, 4), 5);
    EXPECT_EQ(r.RandomRange(0, -2147483647 - 1), 0);
    EXPECT_EQ(r.RandomRange(9, 9), 9);
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t v = r.RandomRange(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
    }
}

TEST(RandomManager, ZeroWeightsChooseNothingAndDrawNothing)
{
    CRandomManager manager;
    manager.Add(5, 0);
    LargeRandomSeed(4357);
    EXPECT_FALSE(manager.Pick().has_value());
    EXPECT_EQ(LargeRandomNext(), 3510405877u); // no number was drawn
}

TEST(RandomManager, IntervalsFollowTheOrderOfAdding)
{
    // Weights 3 and 1 cover 0-2 and 3: the draw modulo 4 decides.
    LargeRandomSeed(4357);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 200; ++i)
        draws.push_back(LargeRandomNext() % 4);
    LargeRandomSeed(4357);
    for (uint32_t draw : draws)
    {
        CRandomManager manager;
        manager.Add(10, 3);
        manager.Add(20, 1);
        EXPECT_EQ(manager.Pick(), draw < 3 ? 10 : 20);
    }
}

TEST(RandomManager, DistributionFollowsWeights)
{
    LargeRandomSeed(20250305);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 40000; ++i)
    {
        CRandomManager manager;
        manager.Add(1, 60);
        manager.Add(2, 30);
        manager.Add(3, 10);
        ++seen[*manager.Pick()];
    }
    EXPECT_NEAR(seen[1], 24000, 600);
    EXPECT_NEAR(seen[2], 12000, 500);
    EXPECT_NEAR(seen[3], 4000, 300);
}

TEST(RandomPool, DuplicateValueIsRefused)
{
    TRandomPoolMgr pool;
    EXPECT_TRUE(pool.AddValue(7, 5));
    EXPECT_FALSE(pool.AddValue(7, 9));
    EXPECT_EQ(pool.Total(), 5);
    EXPECT_EQ(pool.Count(), 1);
}

TEST(RandomPool, WeightedDrawsOwnAsManyNumbersAsTheirWeight)
{
    TRandomPoolMgr pool;
    pool.AddValue(30, 1);
    pool.AddValue(10, 1);
    pool.AddValue(20, 0); // never chosen by a weighted draw
    LargeRandomSeed(4357);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 100; ++i)
        draws.push_back(LargeRandomNext() % 2);
    LargeRandomSeed(4357);
    for (uint32_t draw : draws)
    {
        // Ascending by value: 10 owns draw 0, 20 owns nothing, 30 owns draw 1.
        EXPECT_EQ(pool.GetRandomValue(TRandomPoolMgr::kWeighted), draw == 0 ? 10 : 30);
    }
}

TEST(RandomPool, WeightedDistributionOverAFixedSeed)
{
    TRandomPoolMgr pool;
    pool.AddValue(1, 1);
    pool.AddValue(2, 3);
    LargeRandomSeed(99);
    int twos = 0;
    for (int i = 0; i < 20000; ++i)
        twos += pool.GetRandomValue(TRandomPoolMgr::kWeighted) == 2 ? 1 : 0;
    EXPECT_NEAR(twos, 15000, 400);
}

TEST(RandomPool, ModesAndFallbacks)
{
    TRandomPoolMgr empty;
    EXPECT_EQ(empty.GetRandomValue(TRandomPoolMgr::kWeighted), 0);

    TRandomPoolMgr zero;
    zero.AddValue(4, 0);
    zero.AddValue(8, 0);
    platform::srand(1);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 100; ++i)
        ++seen[zero.GetRandomValue(TRandomPoolMgr::kWeighted)]; // weights sum to 0: uniform
    EXPECT_GT(seen[4], 0);
    EXPECT_GT(seen[8], 0);

    TRandomPoolMgr weighted;
    weighted.AddValue(4, 1);
    EXPECT_EQ(weighted.GetRandomValue(2), 0); // an unknown mode chooses nothing
    EXPECT_EQ(weighted.GetRandomValue(TRandomPoolMgr::kUniform), 4);
}
