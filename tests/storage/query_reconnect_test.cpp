#include "storage/core/query.h"
#include "storage/core/server_info_displayer.h"
#include "storage_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace
{
// A cluster of the test's own, so that restarting it disturbs no other test; always stopped.
class OwnCluster
{
public:
    OwnCluster()
    {
        std::string out;
        started_ = RunShell(Script() + " start " + ShellQuote(dir_.File("pg")), &out) == 0;
        error_ = out;
        std::ifstream env(dir_.File("pg/cluster.env"));
        for (std::string line; std::getline(env, line);)
            if (line.rfind("PGPORT=", 0) == 0)
                port_ = line.substr(7);
    }
    ~OwnCluster() { RunShell(Script() + " stop " + ShellQuote(dir_.File("pg"))); }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    bool Started() const { return started_ && !port_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Port() const { return port_; }
    // Stops the server and starts it again on its port after pauseSeconds.
    std::string RestartCommand(int pauseSeconds) const
    {
        return ShellQuote(SourceDir() + "/scripts/db-restart.sh") + " " + ShellQuote(dir_.File("pg")) + " " +
               std::to_string(pauseSeconds);
    }

private:
    static std::string Script() { return ShellQuote(SourceDir() + "/scripts/pg-cluster.sh"); }

    TempDir dir_;
    bool started_ = false;
    std::string error_;
    std::string port_;
};
}

TEST(QueryReconnect, ALostLinkIsReconnectedAndTheStatementRunsOnceTheServerIsBack)
{
    REQUIRE_DATABASE_SERVER();
    OwnCluster cluster;
    ASSERT_TRUE(cluster.Started()) << cluster.Error();
    TestDatabase db("127.0.0.1", cluster.Port());
    ASSERT_TRUE(db.Ok()) << db.Error();
    CQuery::SetServerSettings(db.Settings());
    CQuery::SetDisplayAllQueries(false);
    CQuery query;
    ASSERT_EQ(query.Connect("VyrOnline", db.User(), ""), 1);
    ASSERT_EQ(query.ExecQuery("SELECT 1 AS one"), 1);
    query.Close();

    // A restart between two statements: the next one logs, reconnects and runs.
    {
        LogCapture log;
        std::string out;
        ASSERT_EQ(RunShell(cluster.RestartCommand(0), &out), 0) << out;
        gServerInfoDisplayer.ClearSqlError();
        ASSERT_EQ(query.ExecQuery("SELECT %d AS two", 2), 1);
        ASSERT_EQ(query.Fetch(), SQL_SUCCESS);
        EXPECT_EQ(query.GetInt("two"), 2);
        query.Close();
        EXPECT_EQ(log.Count("[SQL Error] Error executing: SELECT 2 AS two"), 1);
        EXPECT_TRUE(log.Has("SQLSTATE: 57P01") || log.Has("SQLSTATE: 08S01")) << "the lost link is diagnosed";
        EXPECT_TRUE(log.Has("[CQuery] Link to the database VyrOnline restored"));
        EXPECT_TRUE(gServerInfoDisplayer.SqlError());
    }

    // The server down for a while: the statement waits for it instead of failing, and the
    // failure is logged once, not on every attempt.
    {
        LogCapture log;
        std::thread restart([&] { RunShell(cluster.RestartCommand(2)); });
        // Wait until the server is down.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end &&
               RunShell("PGCONNECT_TIMEOUT=1 pg_isready -q -h 127.0.0.1 -p " + cluster.Port()) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto start = std::chrono::steady_clock::now();
        int ok = query.ExecQuery("INSERT INTO ValdorInfo (Number, ItemCount) VALUES (%d, %d)", 7, 70);
        auto waited = std::chrono::steady_clock::now() - start;
        restart.join();
        EXPECT_EQ(ok, 1);
        EXPECT_GT(waited, std::chrono::milliseconds(500));
        EXPECT_EQ(log.Count("[SQL Error] Error executing:"), 1);
        EXPECT_EQ(db.Psql("SELECT ItemCount FROM vyronline.ValdorInfo WHERE Number = 7"), "70");
    }

    // At shutdown a statement waiting for the link gives up.
    {
        LogCapture log;
        std::thread restart([&] { RunShell(cluster.RestartCommand(3)); });
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end &&
               RunShell("PGCONNECT_TIMEOUT=1 pg_isready -q -h 127.0.0.1 -p " + cluster.Port()) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    gServerInfoDisplayer.ClearSqlError();
    CQuery::SetDisplayAllQueries(true);
}
