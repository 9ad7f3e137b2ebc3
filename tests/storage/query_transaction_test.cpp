// Transactions of the query wrapper: all statements of a body commit together or not at all, and
// a link lost inside the body runs it again on a new link.
#include "storage/core/query.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct Transaction : ::testing::Test
{
    std::unique_ptr<TestDatabase> db;
    CQuery query;
    LogCapture log;

    void SetUp() override
    {
        REQUIRE_DATABASE_SERVER();
        db = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db->Ok()) << db->Error();
        db->Psql("CREATE TABLE vyronline.TxTest (Num integer PRIMARY KEY)");
        CQuery::SetServerSettings(db->Settings());
        CQuery::SetDisplayAllQueries(false);
        ASSERT_EQ(query.Connect("VyrOnline", db->User(), ""), 1);
    }
    void TearDown() override { CQuery::SetDisplayAllQueries(true); }
    std::string Rows()
    {
        return db->Psql("SELECT coalesce(string_agg(Num::text, ',' ORDER BY Num), '') FROM vyronline.TxTest");
    }
    bool Insert(int n)
    {
        int ok = query.ExecQuery("INSERT INTO TxTest (Num) VALUES (%d)", n);
        query.Close();
        return ok == 1;
    }
};
}

TEST_F(Transaction, CommitsTogetherOrRollsBackTogether)
{
    EXPECT_TRUE(query.RunInTransaction([&] { return Insert(1) && Insert(2); }));
    EXPECT_EQ(Rows(), "1,2");
    // The body says no: nothing of it stays.
    EXPECT_FALSE(query.RunInTransaction([&] { return Insert(3) && false; }));
    // A statement fails (the key exists): the one before it goes too.
    EXPECT_FALSE(query.RunInTransaction([&] { return Insert(4) && Insert(1); }));
    EXPECT_EQ(Rows(), "1,2");
    // Afterwards each statement commits on its own again.
    EXPECT_TRUE(Insert(5));
    EXPECT_EQ(Rows(), "1,2,5");
    EXPECT_FALSE(query.InTransaction());
}

TEST_F(Transaction, ALinkLostInsideTheBodyRunsTheWholeBodyAgain)
{
    int runs = 0;
    bool committed = query.RunInTransaction([&] {
        ++runs;
        if (!Insert(10))
            return false;
        if (runs == 1)
            db->Psql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                     "pid <> pg_backend_pid()");
        return Insert(11);
    });
    EXPECT_TRUE(committed);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Rows(), "10,11");
}
