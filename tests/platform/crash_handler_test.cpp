#include "platform/crash_handler.h"
#include "platform/path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

// A crash leaves its file in the working folder; where the file cannot be made, what it would hold goes to
// standard error with a line that says so.
TEST(CrashHandlerDeathTest, TheCrashFileHoldsTheSignalOrStandardErrorSaysWhyNot)
{
    TempDir dir(true);
    EXPECT_DEATH(
        {
            platform::InstallCrashHandler("%d-%d-%d_%dh%dm%ds-T.dmp");
            std::raise(SIGSEGV);
        },
        "");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        std::string text;
        ASSERT_TRUE(platform::ReadFile(entry.path().string(), text));
        EXPECT_EQ(text.rfind("signal 11 (Segmentation fault)\nbacktrace:\n", 0), 0u) << text;
        ++files;
    }
    EXPECT_EQ(files, 1);

    EXPECT_DEATH(
        {
            platform::InstallCrashHandler("/proc/no-such-folder/%d-%d-%d_%dh%dm%ds-T.dmp");
            std::raise(SIGSEGV);
        },
        "crash file /proc/no-such-folder/[0-9_hms-]+-T\\.dmp cannot be written: No such file or directory\n"
        "signal 11 \\(Segmentation fault\\)\nbacktrace:");
}
