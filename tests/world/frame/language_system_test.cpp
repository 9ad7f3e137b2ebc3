#include "world/base/language_system.h"

#include "frame_log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class LanguageTest : public ::testing::Test
{
protected:
    std::string Folder() const { return dir_.Path().string() + "/Langs/"; }
    bool Load(const std::string& index) { return language_.LoadFrom(dir_.Write("LangBase.xml", index), Folder()); }

    TempDir dir_;
    LogCapture log_;
    LanguageSystem language_;
};

const char* kEnglish = R"(<Language>
  <Message>
    <Msg ID="1" Text="First" />
    <Msg ID="2" Text="Closing in %d" />
    <Msg ID="2" Text="Duplicate" />
  </Message>
  <Map>
    <Msg ID="0" Text="Town" />
  </Map>
</Language>)";
}

TEST_F(LanguageTest, TextsMapNamesAndPlaceholders)
{
    dir_.Write("Langs/Eng.xml", kEnglish);
    ASSERT_TRUE(Load(R"(<LanguageSystem DefaultLang="0">
        <Lang ID="0" Enable="true" Codepage="1252" FileName="Eng.xml"/></LanguageSystem>)"));
    EXPECT_STREQ(language_.GetText(1), "First");
    EXPECT_STREQ(language_.GetText(2), "Closing in %d"); // the first of two texts with one number
    EXPECT_STREQ(language_.GetMapName(0), "Town");
    EXPECT_STREQ(language_.GetText(12345), "NONE (12345)");
    EXPECT_STREQ(language_.GetMapName(7), "NONE (7)");
    EXPECT_TRUE(log_.Contains("[Language] Load Eng.xml language definition"));
}

TEST_F(LanguageTest, MissingAndDisabledLanguages)
{
    dir_.Write("Langs/Eng.xml", kEnglish);
    ASSERT_TRUE(Load(R"(<LanguageSystem DefaultLang="2">
        <Lang ID="0" Enable="1" FileName="Eng.xml"/>
        <Lang ID="1" Enable="1" FileName="Gone.xml"/>
        <Lang ID="2" Enable="0" FileName="Eng.xml"/>
        <Lang ID="0" Enable="1" FileName="Other.xml"/>
        </LanguageSystem>)"));
    EXPECT_TRUE(language_.HasLanguage(0));
    EXPECT_FALSE(language_.HasLanguage(1)); // its file is missing
    EXPECT_TRUE(log_.Contains("[Language] Load Gone.xml language failed"));
    EXPECT_TRUE(language_.HasLanguage(2)); // disabled: kept without texts
    EXPECT_EQ(language_.CurrentLanguage(), 2);
    EXPECT_STREQ(language_.GetText(1), "NONE (1)");
}

TEST_F(LanguageTest, ReloadReplacesTheTablesAndABadIndexKeepsThem)
{
    dir_.Write("Langs/Eng.xml", kEnglish);
    const std::string index =
        R"(<LanguageSystem DefaultLang="0"><Lang ID="0" Enable="true" FileName="Eng.xml"/></LanguageSystem>)";
    ASSERT_TRUE(Load(index));
    const char* placeholder = language_.GetText(99);

    dir_.Write("Langs/Eng.xml", R"(<Language><Message><Msg ID="1" Text="Changed"/></Message></Language>)");
    ASSERT_TRUE(Load(index));
    EXPECT_STREQ(language_.GetText(1), "Changed");
    EXPECT_STREQ(language_.GetText(2), "NONE (2)");
    EXPECT_STREQ(placeholder, "NONE (99)"); // placeholders outlive reloads

    EXPECT_FALSE(Load("<LanguageSystem"));
    EXPECT_TRUE(log_.Contains("file load failed!"));
    EXPECT_STREQ(language_.GetText(1), "Changed");
}

TEST_F(LanguageTest, OverLongFileNameIsLeftOut)
{
    const std::string name(70, 'n');
    ASSERT_TRUE(Load("<LanguageSystem DefaultLang=\"0\"><Lang ID=\"0\" Enable=\"1\" FileName=\"" + name +
                     "\"/></LanguageSystem>"));
    EXPECT_FALSE(language_.HasLanguage(0));
}

TEST(LanguageSample, TheShippedFilesLoadWithTheNoticeTexts)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string data = std::string(source) + "/data/Data/";
    LogCapture log;
    LanguageSystem language;
    ASSERT_TRUE(language.LoadFrom(data + "LangBase.xml", data + "Langs/"));
    for (int number : {1, 2, 38, 39, 40, 517, 518})
        EXPECT_STRNE(language.GetText(number), ("NONE (" + std::to_string(number) + ")").c_str()) << number;
    EXPECT_STRNE(language.GetMapName(0), "NONE (0)");
}
