#include "platform/path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

TEST(Path, BackslashesAndRepeatedSeparatorsBecomeOneSlash)
{
    TempDir dir(true); // nothing here, so no part is matched by case
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"..\\Data\\Maps\\MapList.xml", "../Data/Maps/MapList.xml"},
        {".//Data//ValdorInfo.ini", "./Data/ValdorInfo.ini"},
        {"..\\Data\\\\Items\\ItemList.xml", "../Data/Items/ItemList.xml"},
        {"/abs/path", "/abs/path"},
        {"Log\\", "Log/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NativePath(c.in), c.out) << c.in;
}

TEST(Path, MissingPartsAreFoundWithoutRegardToCase)
{
    TempDir dir(true);
    dir.Write("Data/Maps/Terrain1.att", "x");
    dir.Write("LOG/old.log", "y");
    EXPECT_EQ(platform::NativePath("data\\maps\\TERRAIN1.ATT"), "Data/Maps/Terrain1.att");
    EXPECT_TRUE(platform::FileExists("DATA\\Maps\\terrain1.att"));
    // A new file in a folder that exists under another case lands in that folder.
    EXPECT_EQ(platform::NativePath("Log\\new.log"), "LOG/new.log");
    // A part found nowhere stays as written, and so does the rest.
    EXPECT_EQ(platform::NativePath("Data\\Nope\\Maps"), "Data/Nope/Maps");
    EXPECT_FALSE(platform::FileExists("Data\\Nope\\Maps"));
    EXPECT_TRUE(platform::DirectoryExists("data\\MAPS"));
}

TEST(Path, FileHelpersWorkOnTheConvertedPath)
{
    TempDir dir(true);
    dir.Write("Sub/File.txt", "hello");
    EXPECT_EQ(platform::FileSize("sub\\file.txt"), 5u);
    EXPECT_EQ(platform::FileSize("sub\\none.txt"), 0u);
    std::string text;
    ASSERT_TRUE(platform::ReadFile("SUB\\FILE.TXT", text));
    EXPECT_EQ(text, "hello");
    EXPECT_FALSE(platform::ReadFile("missing", text));
    EXPECT_TRUE(platform::CreateDirectory("NewDir"));
    EXPECT_TRUE(platform::CreateDirectory("newdir")); // exists under another case
    EXPECT_TRUE(platform::DirectoryExists("NewDir"));
}
