#include "settings_fixture.h"
#include "world/base/config_ardo.h"

#include <cstring>
#include <memory>

namespace
{
class FilePathsTest : public SettingsFixture
{
protected:
    void WriteDefaultTargets()
    {
        for (const char* file : {"Monsters/MonsterSpawn.xml", "Monsters/MonsterList.xml",
                                 "Monsters/MonsterSpawn_Event.xml", "Shops/ShopList.xml", "Character/ExpSystem.xml",
                                 "Character/BotList.xml"})
            Write(std::string("../Data/") + file, "<x/>");
    }

    std::unique_ptr<CConfigArdo> store_ = std::make_unique<CConfigArdo>();
};
}

TEST_F(FilePathsTest, MissingFileEndsTheProcess)
{
    EXPECT_FALSE(store_->LoadFilePaths());
    ASSERT_TRUE(exitCode_.has_value());
    EXPECT_EQ(*exitCode_, 0);
    EXPECT_TRUE(Logged("[ERROR] File FilePaths.ini not found in Valdor folder.\nCheck your files, please."));
}

TEST_F(FilePathsTest, EmptyFileGivesTheDefaults)
{
    Write("FilePaths.ini", "");
    WriteDefaultTargets();
    EXPECT_TRUE(store_->LoadFilePaths());
    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_STREQ(store_->MonsterSpawn_Locate, "..\\Data\\Monsters\\MonsterSpawn.xml");
    EXPECT_STREQ(store_->BotList_Locate, "..\\Data\\Character\\BotList.xml");
}

TEST_F(FilePathsTest, RedirectedPathToAMissingFileEndsTheLoadAll)
{
    WriteDefaultTargets();
    Write("FilePaths.ini", "[FILEPATHS]\nShopList_Locate = ..\\Data\\Shops\\Elsewhere.xml\n");
    store_->LoadAll();
    ASSERT_TRUE(exitCode_.has_value());
    EXPECT_TRUE(Logged("[ERROR] File ..\\Data\\Shops\\Elsewhere.xml not found.\nReview the path configs in file "
                       "FilePaths.ini"));
    EXPECT_FALSE(Logged("Loading All Config successfull..!!")); // nothing after the paths ran
    EXPECT_STREQ(store_->ShopList_Locate, "");

    Write("../Data/Shops/Elsewhere.xml", "<x/>");
    exitCode_.reset();
    store_->LoadAll();
    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_STREQ(store_->ShopList_Locate, "..\\Data\\Shops\\Elsewhere.xml");
    EXPECT_TRUE(Logged("Loading All Config successfull..!!"));
}
