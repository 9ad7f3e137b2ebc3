#include "storage/core/item_serial.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

namespace
{
struct ItemSerialFixture : DatabaseFixture
{
};
}

TEST_F(ItemSerialFixture, SerialsComeInBlocksOf3000)
{
    CItemSerial serials;
    ASSERT_EQ(serials.Connect("VyrOnline", db->User(), ""), 1);
    uint64_t first = serials.MakeSerial();
    EXPECT_EQ(db->Psql("SELECT ItemCount FROM vyronline.ValdorInfo WHERE Number = 0"), std::to_string(first + 3000));
    for (int i = 1; i < 3000; ++i)
        ASSERT_EQ(serials.MakeSerial(), first + static_cast<uint64_t>(i));
    // Still the first block: the database was asked once.
    EXPECT_EQ(db->Psql("SELECT ItemCount FROM vyronline.ValdorInfo WHERE Number = 0"), std::to_string(first + 3000));
    EXPECT_EQ(serials.MakeSerial(), first + 3000);
    EXPECT_EQ(db->Psql("SELECT ItemCount FROM vyronline.ValdorInfo WHERE Number = 0"), std::to_string(first + 6000));
}

TEST_F(ItemSerialFixture, TwoRunsAndTwoServersNeverShareASerial)
{
    std::set<uint64_t> seen;
    // Two runs one after the other: the second starts past the first one's block.
    for (int run = 0; run < 2; ++run)
    {
        CItemSerial serials;
        ASSERT_EQ(serials.Connect("VyrOnline", db->User(), ""), 1);
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(seen.insert(serials.MakeSerial()).second);
    }
    // Two servers at once, several threads each.
    CItemSerial a, b;
    ASSERT_EQ(a.Connect("VyrOnline", db->User(), ""), 1);
    ASSERT_EQ(b.Connect("VyrOnline", db->User(), ""), 1);
    std::vector<std::vector<uint64_t>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            CItemSerial& s = t % 2 ? b : a;
            for (int i = 0; i < 4000; ++i)
                got[static_cast<size_t>(t)].push_back(s.MakeSerial());
        });
    for (auto& t : threads)
        t.join();
    for (const auto& list : got)
        for (uint64_t serial : list)
            ASSERT_TRUE(seen.insert(serial).second) << serial;
}

TEST_F(ItemSerialFixture, WithoutAReservationTheCounterGoesOnAndRetries)
{
    CItemSerial serials;
    ASSERT_EQ(serials.Connect("VyrOnline", db->User(), ""), 1);
    LogCapture log;
    int status = 0;
    db->Psql("ALTER FUNCTION vyronline.YX_GetItemSerial2(integer) RENAME TO held_aside", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(serials.MakeSerial(), 0u);
    EXPECT_EQ(serials.MakeSerial(), 1u);
    db->Psql("ALTER FUNCTION vyronline.held_aside(integer) RENAME TO YX_GetItemSerial2", &status);
    ASSERT_EQ(status, 0);
    // The next call reserves a block at last.
    uint64_t next = serials.MakeSerial();
    EXPECT_GE(next, 1u);
    EXPECT_EQ(serials.MakeSerial(), next + 1);
}

TEST_F(ItemSerialFixture, ARowWithoutAFirstSerialReservesNothing)
{
    CItemSerial serials;
    ASSERT_EQ(serials.Connect("VyrOnline", db->User(), ""), 1);
    int status = 0;
    db->Psql("CREATE OR REPLACE FUNCTION vyronline.YX_GetItemSerial2(serials integer) RETURNS TABLE "
             "(\"ItemSerial\" bigint) LANGUAGE sql AS $$ SELECT NULL::bigint $$",
             &status);
    ASSERT_EQ(status, 0);
    // A NULL first serial is no block: the counter goes on from 0 and never hands out serial -1.
    EXPECT_EQ(serials.MakeSerial(), 0u);
    EXPECT_EQ(serials.MakeSerial(), 1u);
}
