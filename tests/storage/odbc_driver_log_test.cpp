// The ODBC driver's own logs: off in a copy of the system's driver table, which every test of this program
// reads too, as Kestrin does (no log file per process in /tmp).
#include "storage/core/odbc_driver_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
class QuietDriver : public ::testing::Environment
{
public:
    void SetUp() override { KsQuietOdbcDriverLogs("odbc"); }
};
[[maybe_unused]] ::testing::Environment* const kQuietDriver = ::testing::AddGlobalTestEnvironment(new QuietDriver);

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of the test's own and ODBCSYSINI unset for it; both as before at the end.
struct DriverTables : ::testing::Test
{
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("odbc-log-" + std::to_string(::getpid()));
        fs::create_directories(root / "system");
        if (const char* was = std::getenv("ODBCSYSINI"))
            saved = was;
        ::unsetenv("ODBCSYSINI");
    }
    void TearDown() override
    {
        if (saved.empty())
            ::unsetenv("ODBCSYSINI");
        else
            ::setenv("ODBCSYSINI", saved.c_str(), 1);
        fs::remove_all(root);
    }
    fs::path root;
    std::string saved;
};
} // namespace

TEST_F(DriverTables, TheCopyTurnsEveryLogSwitchOffAndIsTheOneRead)
{
    std::ofstream(root / "system" / "odbcinst.ini") << "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\nDebug=1\n"
                                                       "CommLog = 1\n\n[Other]\ncommlog=1\nSetup=x.so\n";
    std::ofstream(root / "system" / "odbc.ini") << "[dsn]\nDriver=Other\n";
    ASSERT_TRUE(KsQuietOdbcDriverLogs((root / "mine").string(), (root / "system").string()));
    ASSERT_NE(std::getenv("ODBCSYSINI"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("ODBCSYSINI")), root / "mine");
    EXPECT_EQ(Read(root / "mine" / "odbcinst.ini"),
              "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\nDebug=0\nCommLog=0\n\n[Other]\ncommlog=0\nSetup=x.so\n");
    EXPECT_EQ(Read(root / "mine" / "odbc.ini"), "[dsn]\nDriver=Other\n");
}

TEST_F(DriverTables, AChosenTableOrNoneToCopyStaysAsItIs)
{
    ::setenv("ODBCSYSINI", "/elsewhere", 1);
    std::ofstream(root / "system" / "odbcinst.ini") << "[PostgreSQL Unicode]\nCommLog=1\n";
    EXPECT_FALSE(KsQuietOdbcDriverLogs((root / "mine").string(), (root / "system").string()));
    EXPECT_STREQ(std::getenv("ODBCSYSINI"), "/elsewhere");
    EXPECT_FALSE(fs::exists(root / "mine"));

    ::unsetenv("ODBCSYSINI");
    EXPECT_FALSE(KsQuietOdbcDriverLogs((root / "mine").string(), (root / "nothing").string()));
    EXPECT_EQ(std::getenv("ODBCSYSINI"), nullptr);
}
