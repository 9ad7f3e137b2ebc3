// The guessing limit on its own: what a minute of failures locks (an account from one address, or an address), for
// how long, what lets it go, what only slows an account down, and that a try counts from the moment it is taken.
#include "storage/core/ks_settings.h"
#include "storage/core/login_failure_limit.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint64_t kStart = 5000000;

struct LoginFailureLimitTest : ::testing::Test
{
    KsSettings settings;
    LoginFailureLimit limit;
    LogCapture log;

    void SetUp() override
    {
        settings.LoginFailuresPerMinute = 3;
        settings.LoginLockSeconds = 10;
        settings.LauncherProxyWhiteListIP = "10.7.7.7";
    }
    // A wrong password, taken and ended at the moment.
    void Fail(const std::string& account, const std::string& address, uint64_t at)
    {
        LoginTry t = limit.Take(settings, account, address, at);
        ASSERT_FALSE(t.Locked()) << account << " " << address;
        t.Failed(at);
    }
    bool Locked(const std::string& account, const std::string& address, uint64_t at)
    {
        return limit.Take(settings, account, address, at).Locked();
    }
    uint32_t Delay(const std::string& account, const std::string& address, uint64_t at)
    {
        return limit.Take(settings, account, address, at).DelayMs();
    }
};
}

TEST_F(LoginFailureLimitTest, TheLimitWithinAMinuteLocksThePairAndTheAddressForTheLockTime)
{
    struct Case
    {
        const char* what;
        std::vector<uint64_t> failures; // ms after kStart, of one account from one address each time anew
        uint64_t askedAt;
        bool locked;
    };
    const Case cases[] = {
        {"below the limit", {0, 1000}, 2000, false},
        {"the limit within a minute", {0, 1000, 59999}, 60000, true},
        {"the limit over more than a minute", {0, 1000, 60000}, 60001, false},
        {"the last moment of the lock", {0, 1, 2}, 2 + 9999, true},
        {"the lock over", {0, 1, 2}, 2 + 10000, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string account = "acct" + std::to_string(n);
        const std::string address = "10.9.9." + std::to_string(n++);
        for (uint64_t at : c.failures)
            Fail(account, address, kStart + at);
        EXPECT_EQ(Locked(account, address, kStart + c.askedAt), c.locked) << "the pair";
        EXPECT_EQ(Locked("other", address, kStart + c.askedAt), c.locked) << "the address";
        EXPECT_FALSE(Locked(account, "10.8.8.8", kStart + c.askedAt)) << "the account from another address";
    }
}

// Wrong passwords from everywhere never shut an account: they slow its tries down, a step for each one at and above
// the limit, up to the bound; the owner's own address is not locked.
TEST_F(LoginFailureLimitTest, AnAccountGuessedFromManyAddressesIsSlowedDownNeverLocked)
{
    EXPECT_EQ(Delay("alice", "10.0.0.1", kStart), 0u);
    for (int i = 0; i < 2; ++i)
        Fail("alice", "10.1.0." + std::to_string(i), kStart + i);
    EXPECT_EQ(Delay("alice", "10.0.0.1", kStart + 10), 0u) << "below the limit";
    Fail("alice", "10.1.0.2", kStart + 11);
    EXPECT_EQ(log.Count("[MeVyrOnline] Log-ins slowed down after 3 wrong passwords in a minute - ID : alice"), 1);
    EXPECT_FALSE(Locked("alice", "10.0.0.1", kStart + 12));
    EXPECT_EQ(Delay("ALICE", "10.0.0.1", kStart + 12), LoginFailureLimit::kSlowStepMs);
    for (int i = 3; i < 20; ++i)
        Fail("alice", "10.1.0." + std::to_string(i), kStart + 20 + i);
    EXPECT_EQ(Delay("alice", "10.0.0.1", kStart + 100), LoginFailureLimit::kSlowMaxMs);
    EXPECT_EQ(log.Count("slowed down"), 1) << "once, when the account reached the limit";
    EXPECT_EQ(log.Count("Log-ins locked"), 0);
    EXPECT_EQ(Delay("alice", "10.0.0.1", kStart + 11 + LoginFailureLimit::kWindowMs + 100), 0u)
        << "a minute later it is quick again";
}

// Tries sent together: those under way count, so no more than the limit are checked at once; one that ends without a
// wrong password makes room again.
TEST_F(LoginFailureLimitTest, TriesUnderWayCountFromTheMomentTheyAreTaken)
{
    std::vector<LoginTry> underWay;
    for (int i = 0; i < 3; ++i)
    {
        underWay.push_back(limit.Take(settings, "bob", "10.0.0.2", kStart));
        EXPECT_FALSE(underWay.back().Locked()) << i;
    }
    EXPECT_TRUE(Locked("bob", "10.0.0.2", kStart));
    EXPECT_TRUE(Locked("carol", "10.0.0.2", kStart)) << "the address has three under way too";
    underWay[0] = LoginTry(); // ended by neither
    EXPECT_FALSE(Locked("bob", "10.0.0.2", kStart));
    underWay[1].Failed(kStart + 1);
    underWay[2].Failed(kStart + 2);
    EXPECT_FALSE(Locked("bob", "10.0.0.2", kStart + 3)) << "two wrong passwords, nothing under way";
    Fail("bob", "10.0.0.2", kStart + 4);
    EXPECT_TRUE(Locked("bob", "10.0.0.2", kStart + 5));
    EXPECT_EQ(log.Count("Log-ins locked for 10 s after 3 wrong passwords in a minute - ID : bob IP : 10.0.0.2"), 1);
    EXPECT_EQ(log.Count("Log-ins locked for 10 s after 3 wrong passwords in a minute - IP : 10.0.0.2"), 1);
}

// A try held back waits for its way back: one is let go when a try under way ends without a wrong password, all when
// the wrong passwords lock the pair (they are refused then).
TEST_F(LoginFailureLimitTest, HeldBackTriesComeBackWhenATryUnderWayEnds)
{
    std::vector<LoginTry> underWay;
    for (int i = 0; i < 3; ++i)
        underWay.push_back(limit.Take(settings, "gina", "10.0.0.6", kStart));
    int resumed = 0;
    std::vector<LoginTry> held;
    for (int i = 0; i < 3; ++i)
    {
        held.push_back(limit.Take(settings, "gina", "10.0.0.6", kStart, [&] { ++resumed; }));
        EXPECT_TRUE(held.back().Waiting());
        EXPECT_FALSE(held.back().Locked());
    }
    underWay[0].Succeeded();
    EXPECT_EQ(resumed, 1) << "the room it made";
    underWay[1].Failed(kStart + 1);
    EXPECT_EQ(resumed, 1) << "a wrong password makes no room";
    for (int i = 0; i < 2; ++i)
        underWay.push_back(limit.Take(settings, "gina", "10.0.0.6", kStart + 2));
    underWay[2].Failed(kStart + 3);
    underWay[3].Failed(kStart + 4);
    EXPECT_EQ(resumed, 3) << "the lock lets every held-back try go, to be refused";
    EXPECT_TRUE(Locked("gina", "10.0.0.6", kStart + 5));
}

// The launcher proxy speaks for every player behind it: its address is never locked, though an account guessed
// through it is, from there.
TEST_F(LoginFailureLimitTest, TheProxyAddressIsNeverLockedButItsPairsAre)
{
    for (int i = 0; i < 5; ++i)
        Fail("guest" + std::to_string(i), "10.7.7.7", kStart + i);
    EXPECT_FALSE(Locked("dave", "10.7.7.7", kStart + 10));
    EXPECT_EQ(log.Count("- IP : 10.7.7.7"), 0);
    for (int i = 0; i < 3; ++i)
        Fail("erin", "10.7.7.7", kStart + 20 + i);
    EXPECT_TRUE(Locked("erin", "10.7.7.7", kStart + 30));
    EXPECT_FALSE(Locked("frank", "10.7.7.7", kStart + 30));
    EXPECT_FALSE(Locked("erin", "10.0.0.5", kStart + 30));
}

TEST_F(LoginFailureLimitTest, ARightPasswordClearsThePairButNotTheAddress)
{
    // Through the proxy, whose address is not locked, the pair alone.
    Fail("Alice", "10.7.7.7", kStart);
    Fail("alice", "10.7.7.7", kStart + 1);
    limit.Take(settings, "ALICE", "10.7.7.7", kStart + 2).Succeeded();
    Fail("alice", "10.7.7.7", kStart + 3);
    EXPECT_FALSE(Locked("alice", "10.7.7.7", kStart + 4)) << "the count started again";
    // A guesser's own account does not clear his address.
    Fail("bob", "10.0.0.1", kStart);
    Fail("carol", "10.0.0.1", kStart + 1);
    limit.Take(settings, "mallory", "10.0.0.1", kStart + 2).Succeeded();
    Fail("dave", "10.0.0.1", kStart + 3);
    EXPECT_TRUE(Locked("erin", "10.0.0.1", kStart + 4)) << "the address counted all three";
    EXPECT_EQ(log.Count("Log-ins locked for 10 s after 3 wrong passwords in a minute - IP : 10.0.0.1"), 1);
    EXPECT_EQ(log.Count("Log-ins locked for 10 s after 3 wrong passwords in a minute - ID : "), 0);

    // Accounts are one whatever their case; an unknown address counts for no address.
    for (int i = 0; i < 3; ++i)
        Fail(i % 2 ? "CAROL" : "carol", "", kStart + 10 + i);
    EXPECT_TRUE(Locked("Carol", "", kStart + 20));
    EXPECT_FALSE(Locked("frank", "", kStart + 20));
}

TEST_F(LoginFailureLimitTest, ALimitOfZeroLocksNothing)
{
    settings.LoginFailuresPerMinute = 0;
    for (int i = 0; i < 50; ++i)
        Fail("eve", "10.0.0.3", kStart + i);
    EXPECT_FALSE(Locked("eve", "10.0.0.3", kStart + 100));
    EXPECT_EQ(Delay("eve", "10.0.0.4", kStart + 100), 0u);
    EXPECT_TRUE(log.Lines().empty());
}
