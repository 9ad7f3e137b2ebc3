#include "storage/core/login_account_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
}

TEST(PellamAccountIndex, AnAccountIsFoundAsTheTableComparesIt)
{
    PellamAccountIndex index;
    index.Add(4, "Alice", "HW-1");
    index.Add(9, "bob1234567", "HW-1");
    struct Case
    {
        std::string account;
        int entry;
    };
    const std::vector<Case> cases = {
        {"Alice", 4},
        {"ALICE", 4},          // case does not count
        {"alic", -1},
        {"alice2", -1},
        {"BOB1234567", 9},
        {"bob1234567xyz", 9}, // only the field's ten characters count
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.Find(c.account), c.entry) << c.account;
}

TEST(PellamAccountIndex, MachineIdsGroupTheirEntriesUntilEachLeaves)
{
    PellamAccountIndex index;
    const std::string longId(120, 'M');
    index.Add(1, "a1", "HW-1");
    index.Add(2, "a2", "HW-1");
    index.Add(3, "a3", "hw-1"); // machine ids keep their case
    index.Add(5, "a5", longId);
    EXPECT_EQ(Sorted(index.WithMachineId("HW-1")), (std::vector<int>{1, 2}));
    EXPECT_EQ(Sorted(index.WithMachineId(std::string("HW-1\0junk", 9))), (std::vector<int>{1, 2}));
    EXPECT_EQ(index.WithMachineId("hw-1"), (std::vector<int>{3}));
    // Only the first hundred characters count.
    EXPECT_EQ(index.WithMachineId(std::string(100, 'M') + "other"), (std::vector<int>{5}));
    EXPECT_TRUE(index.WithMachineId("HW-2").empty());

    index.Remove(1, "a1", "HW-1");
    EXPECT_EQ(index.Find("a1"), -1);
    EXPECT_EQ(index.WithMachineId("HW-1"), (std::vector<int>{2}));
    // A removal naming another entry leaves the account's entry in place.
    index.Remove(7, "a2", "HW-1");
    EXPECT_EQ(index.Find("a2"), 2);
    EXPECT_EQ(index.WithMachineId("HW-1"), (std::vector<int>{2}));

    index.Clear();
    EXPECT_EQ(index.Find("a2"), -1);
    EXPECT_TRUE(index.WithMachineId("HW-1").empty());
}
