#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// TMPDIR for the test's length.
class TempBase
{
public:
    explicit TempBase(const char* base)
    {
        if (const char* was = std::getenv("TMPDIR"))
            saved_ = was;
        ::setenv("TMPDIR", base, 1);
    }
    ~TempBase()
    {
        if (saved_)
            ::setenv("TMPDIR", saved_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TempBase(const TempBase&) = delete;
    TempBase& operator=(const TempBase&) = delete;

private:
    std::optional<std::string> saved_;
};
}

// A folder that cannot be made (no room, no right) fails the test with a line that says where, never a crash.
TEST(TempDir, AFolderThatCannotBeMadeIsAClearFailure)
{
    TempBase base("/proc"); // a folder in which nobody, root neither, can make one
    try
    {
        TempDir dir;
        ADD_FAILURE() << "made " << dir.Path();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("cannot make a test folder in /proc: "), std::string::npos) << e.what();
    }
}
