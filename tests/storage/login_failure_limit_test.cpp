// The guessing limit on its own: what a minute of failures locks, for how long, and what lets it go.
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
    }
};

TEST_F(LoginFailureLimitTest, TheLimitWithinAMinuteLocksForTheLockTime)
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
            limit.Failed(settings, account, address, kStart + at);
        EXPECT_EQ(limit.Locked(settings, account, "", kStart + c.askedAt), c.locked) << "the account";
        EXPECT_EQ(limit.Locked(settings, "other", address, kStart + c.askedAt), c.locked) << "the address";
    }
}

TEST_F(LoginFailureLimitTest, ARightPasswordClearsTheAccountButNotTheAddress)
{
    limit.Failed(settings, "Alice", "10.0.0.1", kStart);
    limit.Failed(settings, "alice", "10.0.0.1", kStart + 1);
    limit.Succeeded("ALICE");
    limit.Failed(settings, "alice", "10.0.0.1", kStart + 2);
    EXPECT_FALSE(limit.Locked(settings, "alice", "", kStart + 3)) << "the count started again";
    EXPECT_TRUE(limit.Locked(settings, "bob", "10.0.0.1", kStart + 3)) << "the address counted all three";
    EXPECT_EQ(log.Count("Log-ins locked for 10 s after 3 wrong passwords in a minute - IP : 10.0.0.1"), 1);
    EXPECT_EQ(log.Count("- ID : "), 0);

    // Accounts are one whatever their case; an unknown address counts for nobody.
    for (int i = 0; i < 3; ++i)
        limit.Failed(settings, i % 2 ? "CAROL" : "carol", "", kStart + 10 + i);
    EXPECT_TRUE(limit.Locked(settings, "Carol", "10.0.0.2", kStart + 20));
    EXPECT_FALSE(limit.Locked(settings, "dave", "", kStart + 20));
}

TEST_F(LoginFailureLimitTest, ALimitOfZeroLocksNothing)
{
    settings.LoginFailuresPerMinute = 0;
    for (int i = 0; i < 50; ++i)
        limit.Failed(settings, "eve", "10.0.0.3", kStart + i);
    EXPECT_FALSE(limit.Locked(settings, "eve", "10.0.0.3", kStart + 100));
    EXPECT_TRUE(log.Lines().empty());
}
} // namespace
