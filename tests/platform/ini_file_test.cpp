#include "platform/ini_file.h"
#include "platform/path.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
const char* kSample = "; comment line\n"
                      "[Config]\n"
                      "TCP_PORT = 44405\n"
                      "Negative=-12\n"
                      "Lead=12abc\n"
                      "Letters=abc\n"
                      "Empty=\n"
                      "Quoted=\"  spaced value  \"\n"
                      "Name=  Valdor One  \n"
                      "dup=first\n"
                      "dup=second\n"
                      "[config]\n"
                      "Later=1\n"
                      "[Other]\n"
                      "TCP_PORT=1\n";
}

TEST(IniFile, IntegersFollowTheLeadingNumberRule)
{
    TempDir dir;
    std::string file = dir.Write("a.ini", kSample);
    struct Case
    {
        const char* section;
        const char* key;
        int def;
        int expected;
    } cases[] = {
        {"Config", "TCP_PORT", 0, 44405},
        {"CONFIG", "tcp_port", 0, 44405}, // section and key without regard to case
        {"Config", "Negative", 0, -12},
        {"Config", "Lead", 0, 12},
        {"Config", "Letters", 7, 0},   // present but not a number
        {"Config", "Empty", 7, 7},     // empty value gives the default
        {"Config", "Missing", 9, 9},   // missing key
        {"Nowhere", "TCP_PORT", 5, 5}, // missing section
        {"Config", "Later", 3, 3},     // only the first section of a name counts
        {"Other", "TCP_PORT", 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.def, file.c_str()), c.expected) << c.section << ":" << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Config", "TCP_PORT", 77, dir.File("missing.ini").c_str()), 77);
}

TEST(IniFile, StringsAreTrimmedUnquotedAndCutToTheBuffer)
{
    TempDir dir;
    std::string file = dir.Write("a.ini", kSample);
    EXPECT_EQ(GetPrivateProfileString("config", "NAME", "x", file.c_str()), "Valdor One");
    EXPECT_EQ(GetPrivateProfileString("Config", "Quoted", "x", file.c_str()), "  spaced value  ");
    EXPECT_EQ(GetPrivateProfileString("Config", "dup", "x", file.c_str()), "first");
    EXPECT_EQ(GetPrivateProfileString("Config", "Empty", "x", file.c_str()), "");
    EXPECT_EQ(GetPrivateProfileString("Config", "Missing", "def ", file.c_str()), "def");

    char buffer[5];
    EXPECT_EQ(GetPrivateProfileString("Config", "Name", "", buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "Vald");
    EXPECT_EQ(GetPrivateProfileString("Config", "Missing", "1.05.91", buffer, sizeof buffer, dir.File("no.ini").c_str()),
              4u);
    EXPECT_STREQ(buffer, "1.05");
}

TEST(IniFile, WriteReplacesAddsAndDeletes)
{
    TempDir dir;
    std::string file = dir.Write("w.ini", "[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(WritePrivateProfileString("a", "X", "5", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "hello", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "k", "v", file.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, file.c_str()), 5);
    EXPECT_EQ(GetPrivateProfileString("A", "z", "", file.c_str()), "hello");
    EXPECT_EQ(GetPrivateProfileString("C", "k", "", file.c_str()), "v");
    EXPECT_EQ(GetPrivateProfileInt("B", "y", 0, file.c_str()), 2);

    ASSERT_TRUE(WritePrivateProfileString("A", "x", nullptr, file.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("A", "x", -1, file.c_str()), -1);
    ASSERT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("B", "y", -1, file.c_str()), -1);
    // A new file is created on the first write.
    ASSERT_TRUE(WritePrivateProfileString("N", "k", "1", dir.File("new.ini").c_str()));
    EXPECT_EQ(GetPrivateProfileInt("N", "k", 0, dir.File("new.ini").c_str()), 1);
}

TEST(IniFile, AWriteThatDoesNotFitLeavesTheFileAsItWas)
{
    TempDir dir;
    const std::string before = "[A]\nx=1\n";
    std::string file = dir.Write("w.ini", before);
    {
        FullDisk full(before.size());
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(WritePrivateProfileString("A", "x", "a value that does not fit", file.c_str()));
    }
    std::string text;
    ASSERT_TRUE(platform::ReadFile(file, text));
    EXPECT_EQ(text, before);
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, file.c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
}
