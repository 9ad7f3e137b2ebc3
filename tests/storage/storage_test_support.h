#pragma once
// Helpers of the storage tests: the console captured, and a throwaway database with storage/sql/
// applied on the server that test.sh started (PGHOST, PGPORT, PGUSER).
#include "platform/console.h"
#include "support/temp_dir.h"
#include "storage/core/query.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

// The link key of the tests' settings, which their registrations show.
constexpr const char* kTestLinkKey = "unit-tests-link-key";

// A world server's registration on the storage service (C1 5E 00) with its code and the link key given.
inline std::vector<uint8_t> KsRegistration(uint8_t code, const std::string& key = kTestLinkKey)
{
    std::vector<uint8_t> login(94, 0);
    login[0] = 0xC1;
    login[1] = 94;
    login[3] = 0x01;
    login[4] = 0x8D;
    login[5] = 0xDA;
    std::memcpy(login.data() + 6, "Valdor-7", 8);
    login[56] = code;
    std::memcpy(login.data() + 62, key.data(), std::min<size_t>(key.size(), 32));
    return login;
}

// Every console line while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard lock(m_);
            lines_.emplace_back(text);
        });
    }
    ~LogCapture() { platform::SetConsoleSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines()
    {
        std::lock_guard lock(m_);
        return lines_;
    }
    int Count(std::string_view needle)
    {
        std::lock_guard lock(m_);
        int n = 0;
        for (const auto& l : lines_)
            if (l.find(needle) != std::string::npos)
                ++n;
        return n;
    }
    bool Has(std::string_view needle) { return Count(needle) > 0; }
    // Waits up to timeoutMs for a line holding needle.
    bool WaitFor(std::string_view needle, int timeoutMs = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end)
        {
            if (Has(needle))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Has(needle);
    }

private:
    std::mutex m_;
    std::vector<std::string> lines_;
};

inline std::string SourceDir()
{
    const char* dir = std::getenv("PROJECT_SOURCE_DIR");
    return dir ? dir : ".";
}

// Runs a shell command; its output is kept for the failure message.
inline int RunShell(const std::string& command, std::string* output = nullptr)
{
    std::string line = command + " 2>&1";
    FILE* p = ::popen(line.c_str(), "r");
    if (!p)
        return -1;
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p))
        out.append(buffer, n);
    int status = ::pclose(p);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ShellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
    {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

// A database of its own with storage/sql/ applied, dropped at the end.
class TestDatabase
{
public:
    static bool ServerConfigured() { return std::getenv("PGHOST") != nullptr; }

    // host/port/passwordFile: another server than the environment's (a test's own cluster) and the file that holds
    // its password (read by the shell, so that no command line shows it).
    explicit TestDatabase(std::string host = "", std::string port = "", std::string passwordFile = "")
        : host_(host.empty() ? Env("PGHOST", "127.0.0.1") : host), port_(port.empty() ? Env("PGPORT", "5432") : port),
          passwordFile_(std::move(passwordFile)), password_(passwordFile_.empty() ? Env("PGPASSWORD", "")
                                                                                  : FirstLine(passwordFile_))
    {
        std::random_device rd;
        name_ = "kstest_" + std::to_string(::getpid()) + "_" + std::to_string(rd() % 1000000);
        std::string out;
        ok_ = RunShell(EnvPrefix() + ShellQuote(SourceDir() + "/scripts/db-apply.sh") + " " + name_, &out) == 0;
        error_ = out;
    }
    ~TestDatabase()
    {
        if (!name_.empty())
            RunShell(EnvPrefix() + "psql -X -q -d postgres -c " +
                     ShellQuote("DROP DATABASE IF EXISTS \"" + name_ + "\" WITH (FORCE)"));
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }

    // Runs SQL on the database with psql; returns its unaligned output.
    std::string Psql(const std::string& sql, int* status = nullptr) const
    {
        std::string out;
        int rc =
            RunShell(EnvPrefix() + "psql -X -q -At -v ON_ERROR_STOP=1 -d " + name_ + " -c " + ShellQuote(sql), &out);
        if (status)
            *status = rc;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }

    // Applies storage/sql/ to the database again, as every start of the programs does.
    int ApplySchema(std::string* output = nullptr) const
    {
        return RunShell(EnvPrefix() + ShellQuote(SourceDir() + "/scripts/db-apply.sh") + " " + name_, output);
    }

    SqlServerSettings Settings() const
    {
        SqlServerSettings s;
        s.dialect = SqlDialect::PostgreSql;
        s.server = host_;
        s.port = std::stoi(port_);
        s.database = name_;
        return s;
    }
    const char* User() const { return userStorage().c_str(); }
    // The password of the database's server (the query objects of the environment's server may give none: the
    // driver takes PGPASSWORD then).
    const char* Password() const { return password_.c_str(); }

private:
    static std::string Env(const char* name, const char* fallback)
    {
        const char* v = std::getenv(name);
        return v ? v : fallback;
    }
    static const std::string& userStorage()
    {
        static std::string user = Env("PGUSER", "postgres");
        return user;
    }
    std::string EnvPrefix() const
    {
        return "PGHOST=" + ShellQuote(host_) + " PGPORT=" + ShellQuote(port_) + " PGUSER=" + ShellQuote(userStorage()) +
               (passwordFile_.empty() ? "" : " PGPASSWORD=\"$(cat " + ShellQuote(passwordFile_) + ")\"") +
               " PGOPTIONS='-c client_min_messages=warning' ";
    }

    static std::string FirstLine(const std::string& path)
    {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        return line;
    }

    std::string host_;
    std::string port_;
    std::string passwordFile_;
    std::string password_;
    std::string name_;
    bool ok_ = false;
    std::string error_;
};

// A PostgreSQL cluster of the test's own (scripts/pg-cluster.sh), so that stopping or restarting
// it disturbs no other test; always stopped at the end.
class OwnCluster
{
public:
    OwnCluster()
    {
        // As root the server runs as postgres, which must reach the cluster's folder inside this one.
        std::error_code ec;
        std::filesystem::permissions(dir_.Path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add, ec);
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
    // The file of the password of its user postgres, which every connection needs.
    std::string PasswordFile() const { return dir_.File("pg/password"); }
    // Stops the server and starts it again on its port after pauseSeconds.
    std::string RestartCommand(int pauseSeconds) const
    {
        return ShellQuote(SourceDir() + "/scripts/db-restart.sh") + " " + ShellQuote(dir_.File("pg")) + " " +
               std::to_string(pauseSeconds);
    }

    // Stops the server; starts it again on its port.
    bool Stop() const { return RunShell(Script() + " stop " + ShellQuote(dir_.File("pg"))) == 0; }
    bool Start() const { return RunShell(Script() + " start " + ShellQuote(dir_.File("pg"))) == 0; }

    // Waits until the server no longer answers.
    bool WaitDown(int timeoutSeconds = 20) const
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (RunShell("PGCONNECT_TIMEOUT=1 pg_isready -q -h 127.0.0.1 -p " + port_) != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    static std::string Script() { return ShellQuote(SourceDir() + "/scripts/pg-cluster.sh"); }

    TempDir dir_;
    bool started_ = false;
    std::string error_;
    std::string port_;
};

#define REQUIRE_DATABASE_SERVER()                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!TestDatabase::ServerConfigured())                                                                         \
            GTEST_SKIP() << "no PostgreSQL server: PGHOST is not set (run the tests through ./test.sh)";              \
    } while (0)

// A database of the test's own that every CQuery of the test connects to, its statements not
// echoed. A derived SetUp calls this one first and stops when it skipped or failed.
struct DatabaseFixture : ::testing::Test
{
    std::unique_ptr<TestDatabase> db;

    void SetUp() override
    {
        REQUIRE_DATABASE_SERVER();
        db = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db->Ok()) << db->Error();
        CQuery::SetServerSettings(db->Settings());
        CQuery::SetDisplayAllQueries(false);
    }
    void TearDown() override { CQuery::SetDisplayAllQueries(true); }
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }
};
