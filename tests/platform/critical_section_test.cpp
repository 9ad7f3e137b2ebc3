#include "platform/critical_section.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
int gReleases = 0;
void CountRelease()
{
    ++gReleases;
}

bool OtherThreadGetsIt(CriticalSection& cs)
{
    bool got = false;
    std::thread other([&] {
        got = cs.TryLock();
        if (got)
            cs.Unlock();
    });
    other.join();
    return got;
}
} // namespace

// Spinning waiters go by LooksHeld: it must be true for as long as any hold lasts, nested ones included, and
// false once the outermost hold ends, or waiters would spin past a free lock or try a held one.
TEST(CriticalSection, LooksHeldFollowsTheOutermostHold)
{
    CriticalSection cs;
    gReleases = 0;
    cs.SetReleaseHook(CountRelease);
    EXPECT_FALSE(cs.LooksHeld());

    cs.Lock();
    EXPECT_TRUE(cs.LooksHeld());
    ASSERT_TRUE(cs.TryLock()); // re-entrant
    cs.Lock();
    cs.Unlock();
    cs.Unlock();
    EXPECT_TRUE(cs.LooksHeld()) << "an inner release must not look like the end of the hold";
    EXPECT_EQ(gReleases, 0);
    EXPECT_FALSE(OtherThreadGetsIt(cs));

    cs.Unlock();
    EXPECT_FALSE(cs.LooksHeld());
    EXPECT_EQ(gReleases, 1) << "the hook runs once, after the outermost release";
    EXPECT_TRUE(OtherThreadGetsIt(cs));
    EXPECT_FALSE(cs.LooksHeld());
    EXPECT_EQ(gReleases, 2);

    ASSERT_TRUE(cs.TryLock());
    EXPECT_TRUE(cs.LooksHeld());
    cs.Unlock();
    EXPECT_FALSE(cs.LooksHeld());
    cs.SetReleaseHook(nullptr);
}

// A re-entry by the holder only counts, leaving the mutex alone; an entry without the lock must still take
// it, and a thread that merely sees the lock held by another must not believe it holds it.
TEST(CriticalSection, AReentryOnlyCountsAndAnEntryWithoutTheLockTakesIt)
{
    CriticalSection cs;
    gReleases = 0;
    cs.SetReleaseHook(CountRelease);
    EXPECT_FALSE(cs.HeldByCaller());
    {
        CsLock lock(cs);
        EXPECT_TRUE(cs.HeldByCaller());
        EXPECT_FALSE(OtherThreadGetsIt(cs));
    }
    EXPECT_FALSE(cs.HeldByCaller());
    EXPECT_EQ(gReleases, 1) << "taken and let go: an outermost hold";

    cs.Lock();
    bool otherThinksItHolds = true;
    std::thread other([&] { otherThinksItHolds = cs.HeldByCaller(); });
    other.join();
    EXPECT_FALSE(otherThinksItHolds);
    {
        CsLock lock(cs);
        EXPECT_TRUE(cs.HeldByCaller());
    }
    EXPECT_TRUE(cs.LooksHeld()) << "the caller's own hold goes on";
    EXPECT_EQ(gReleases, 1);
    cs.Unlock();
    EXPECT_FALSE(cs.HeldByCaller());
    EXPECT_EQ(gReleases, 2);
    EXPECT_TRUE(OtherThreadGetsIt(cs));
    cs.SetReleaseHook(nullptr);
}
