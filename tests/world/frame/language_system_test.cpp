#include "world/base/language_system.h"

#include "support/temp_dir.h"
#include "tests/world/log_capture.h"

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

// A language text is data from outside the program: it is filled through printf only when each of its conversions
// takes the next value of its kind; otherwise it goes out as it stands, logged once per text and load.
TEST_F(LanguageTest, ATextIsFilledOnlyWhenItsConversionsFitItsValues)
{
    dir_.Write("Langs/Eng.xml", R"xml(<Language><Message>
        <Msg ID="10" Text="Closing in %d second(s)" />
        <Msg ID="11" Text="%s took %d%%" />
        <Msg ID="12" Text="%5.2s|%-4d|%x" />
        <Msg ID="13" Text="No value here" />
        <Msg ID="20" Text="%s %n" />
        <Msg ID="21" Text="%d points" />
        <Msg ID="22" Text="%ld points" />
        <Msg ID="23" Text="%s and %s" />
        <Msg ID="24" Text="%*d" />
        <Msg ID="25" Text="%1$s" />
        <Msg ID="26" Text="%p" />
        </Message></Language>)xml");
    const std::string index =
        R"(<LanguageSystem DefaultLang="0"><Lang ID="0" Enable="true" FileName="Eng.xml"/></LanguageSystem>)";
    ASSERT_TRUE(gLanguage.LoadFrom(dir_.Write("LangBase.xml", index), Folder()));
    const std::string name = "Aldric";
    struct Case
    {
        int number;
        std::string made;
        const char* filled; // nullptr: the text as it stands, logged
    };
    const Case cases[] = {
        {10, FormatLanguageText(10, 30), "Closing in 30 second(s)"},
        {11, FormatLanguageText(11, "Aldric", 5), "Aldric took 5%"},
        {12, FormatLanguageText(12, name, 7, 255), "   Al|7   |ff"},
        {13, FormatLanguageText(13, 1, "more values than conversions"), "No value here"},
        {99, FormatLanguageText(99, "x"), "NONE (99)"}, // a missing text's placeholder
        {20, FormatLanguageText(20, name), nullptr},
        {21, FormatLanguageText(21, "a text where a number goes"), nullptr},
        {22, FormatLanguageText(22, 5), nullptr},
        {23, FormatLanguageText(23, "one"), nullptr},
        {24, FormatLanguageText(24, 5), nullptr},
        {25, FormatLanguageText(25, "x"), nullptr},
        {26, FormatLanguageText(26, "x"), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.made, c.filled != nullptr ? c.filled : gLanguage.GetText(c.number));
        EXPECT_EQ(log_.Count("[Language] Text " + std::to_string(c.number) + " does not fit its values"),
                  c.filled != nullptr ? 0u : 1u);
    }
    FormatLanguageText(20, name);
    EXPECT_EQ(log_.Count("[Language] Text 20 does not fit its values (s): sent as it stands"), 1u) << "once a load";
    ASSERT_TRUE(gLanguage.LoadFrom(dir_.File("LangBase.xml"), Folder()));
    FormatLanguageText(20, name);
    EXPECT_EQ(log_.Count("[Language] Text 20 does not fit its values (s): sent as it stands"), 2u);
    gLanguage.LoadFrom(dir_.Write("NoLang.xml", "<LanguageSystem DefaultLang=\"0\" />"), Folder());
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
