#include "storage/core/database_restarts.h"
#include "storage/core/query.h"
#include "storage/core/server_info_displayer.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{
// A query object connected to a database on a cluster of the test's own, which the test restarts.
struct QueryReconnect : ::testing::Test
{
    std::unique_ptr<OwnCluster> cluster;
    std::unique_ptr<TestDatabase> db;
    CQuery query;

    void SetUp() override
    {
        REQUIRE_DATABASE_SERVER();
        cluster = std::make_unique<OwnCluster>();
        ASSERT_TRUE(cluster->Started()) << cluster->Error();
        db = std::make_unique<TestDatabase>("127.0.0.1", cluster->Port(), cluster->PasswordFile());
        ASSERT_TRUE(db->Ok()) << db->Error();
        CQuery::SetServerSettings(db->Settings());
        CQuery::SetDisplayAllQueries(false);
        ASSERT_EQ(query.Connect("VyrOnline", db->User(), db->Password()), 1);
    }
    void TearDown() override
    {
        query.Disconnect();
        db.reset();
        cluster.reset();
        gServerInfoDisplayer.ClearSqlError();
        CQuery::SetDisplayAllQueries(true);
    }
};
}

TEST_F(QueryReconnect, ALostLinkIsReconnectedAndTheStatementRunsOnceTheServerIsBack)
{
    ASSERT_EQ(query.ExecQuery("SELECT 1 AS one"), 1);
    query.Close();

    // A restart between two statements: the next one opens a new session and runs; the restart is one line, not a
    // failed statement.
    {
        LogCapture log;
        std::string out;
        ASSERT_EQ(RunShell(cluster->RestartCommand(0), &out), 0) << out;
        gServerInfoDisplayer.ClearSqlError();
        ASSERT_EQ(query.ExecQuery("SELECT %d AS two", 2), 1);
        ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
        EXPECT_EQ(query.GetInt("two"), 2);
        query.Close();
        EXPECT_EQ(log.Count("the database restarted: "), 1);
        EXPECT_EQ(log.Count("[SQL Error]"), 0);
        EXPECT_EQ(log.Count("SQLSTATE"), 0);
        EXPECT_FALSE(gServerInfoDisplayer.SqlError());
    }

    // The server down for a while: the statement waits for it instead of failing, and the
    // restart is one line once the server is back, not a failure on every attempt.
    {
        LogCapture log;
        std::thread restart([&] { RunShell(cluster->RestartCommand(2)); });
        ASSERT_TRUE(cluster->WaitDown());
        auto start = std::chrono::steady_clock::now();
        int ok = query.ExecQuery("INSERT INTO ValdorInfo (Number, ItemCount) VALUES (%d, %d)", 7, 70);
        auto waited = std::chrono::steady_clock::now() - start;
        restart.join();
        EXPECT_EQ(ok, 1);
        EXPECT_GT(waited, std::chrono::milliseconds(500));
        EXPECT_EQ(log.Count("[SQL Error] Error executing:"), 0);
        EXPECT_EQ(log.Count("the database restarted: "), 1);
        EXPECT_EQ(db->Psql("SELECT ItemCount FROM vyronline.ValdorInfo WHERE Number = 7"), "70");
    }

    // At shutdown a statement waiting for the link gives up.
    {
        LogCapture log;
        std::thread restart([&] { RunShell(cluster->RestartCommand(3)); });
        ASSERT_TRUE(cluster->WaitDown());
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            CQuery::SetStopRequested(true);
        });
        EXPECT_EQ(query.ExecQuery("SELECT 3"), 0);
        stopper.join();
        CQuery::SetStopRequested(false);
        restart.join();
        EXPECT_TRUE(log.Has("[CQuery] Shutting down: statement given up"));
    }
}

TEST_F(QueryReconnect, AWindowThreadQueryMakesOneAttemptAndPausesBeforeTheNext)
{
    query.SetLinkWait(CQuery::LinkWait::OneAttempt);

    LogCapture log;
    std::thread restart([&] { RunShell(cluster->RestartCommand(4)); });
    ASSERT_TRUE(cluster->WaitDown());
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    EXPECT_EQ(query.ExecQuery("SELECT 1"), 0);
    auto first = Clock::now() - start;
    EXPECT_LT(first, std::chrono::seconds(3)) << "one reconnect attempt, no wait for the server";
    EXPECT_TRUE(log.Has("[CQuery] Link to the database VyrOnline is down: statement given up (one attempt"));
    // Within the pause the next statement fails at once and says nothing more.
    start = Clock::now();
    EXPECT_EQ(query.ExecQuery("SELECT 2"), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(log.Count("is down: statement given up"), 1);
    EXPECT_EQ(log.Count("[SQL Error] Error executing: SELECT 2"), 0);
    restart.join();

    // Once the pause is over and the server is back, the next statement reconnects and runs; the restart is
    // counted then, and no statement was logged as failed.
    std::this_thread::sleep_for(std::chrono::milliseconds(CQuery::kReconnectPauseMs) - (Clock::now() - start));
    ASSERT_EQ(query.ExecQuery("SELECT %d AS three", 3), 1);
    ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
    EXPECT_EQ(query.GetInt("three"), 3);
    query.Close();
    EXPECT_EQ(log.Count("the database restarted: "), 1);
    EXPECT_EQ(log.Count("[SQL Error]"), 0);
}

// Every pooled connection meets a restart: whichever statement comes first (a transaction, a plain statement) opens
// a new session and says so in one line for the pool; the others open again before their next statement. Nothing
// fails and no statement is logged as failed; the next restart is one line again.
TEST_F(QueryReconnect, ARestartIsOneLineForEveryPooledConnection)
{
    CQuery plain;
    CQuery saves;
    CQuery blobs;
    for (CQuery* q : {&plain, &saves, &blobs})
    {
        ASSERT_EQ(q->Connect("VyrOnline", db->User(), db->Password()), 1);
        ASSERT_EQ(q->ExecQuery("SELECT 1 AS one"), 1);
        q->Close();
    }
    const std::string line = "the database restarted: " + std::to_string(database_restarts::OpenConnections()) +
                             " pooled connections opened again";
    auto save = [&](int number) {
        return saves.RunInTransaction([&] {
            const bool first = saves.ExecQuery("INSERT INTO ValdorInfo (Number, ItemCount) VALUES (%d, 1)", number);
            saves.Close();
            const bool second = saves.ExecQuery("UPDATE ValdorInfo SET ItemCount = 2 WHERE Number = %d", number);
            saves.Close();
            return first && second;
        });
    };
    auto statement = [](CQuery& q) {
        const bool ran = q.ExecQuery("SELECT 2 AS two") == 1 && q.Fetch() == SQL_SUCCESS && q.GetInt("two") == 2;
        q.Close();
        return ran;
    };
    auto blob = [&] {
        uint8_t bytes[4] = {};
        return blobs.ReadBlobDirect("SELECT decode('0102', 'hex')", bytes, sizeof bytes) == 2 && bytes[1] == 2;
    };

    LogCapture log;
    std::string out;
    ASSERT_EQ(RunShell(cluster->RestartCommand(0), &out), 0) << out;
    EXPECT_TRUE(save(11)) << "the transaction meets the restart first";
    EXPECT_TRUE(statement(query));
    EXPECT_TRUE(statement(plain));
    EXPECT_TRUE(blob());
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(db->Psql("SELECT ItemCount FROM vyronline.ValdorInfo WHERE Number = 11"), "2");

    ASSERT_EQ(RunShell(cluster->RestartCommand(0), &out), 0) << out;
    EXPECT_TRUE(statement(plain)) << "a plain statement meets the next restart first";
    EXPECT_TRUE(blob());
    EXPECT_TRUE(save(12));
    EXPECT_TRUE(statement(query));
    EXPECT_EQ(log.Count(line), 2);
    EXPECT_EQ(log.Count("the database restarted: "), 2);
    EXPECT_EQ(log.Count("[SQL Error]"), 0);
    EXPECT_EQ(log.Count("SQLSTATE"), 0);
    EXPECT_EQ(log.Count("[CQuery] Link to the database"), 0);
}
