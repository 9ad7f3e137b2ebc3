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
