#include "settings_fixture.h"
#include "world/base/config_ardo.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
class FilePathsTest : public SettingsFixture
{
protected:
    void WriteDefaultTargets(const std::string& folder = "Data")
    {
        for (const char* file : {"Monsters/MonsterSpawn.xml", "Monsters/MonsterList.xml",
                                 "Monsters/MonsterSpawn_Event.xml", "Shops/ShopList.xml", "Character/ExpSystem.xml",
                                 "Character/BotList.xml"})
            Write("../" + folder + "/" + file, "<x/>");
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

TEST_F(FilePathsTest, PathsIntoTheSharedDataFolderFollowTheServersOwn)
{
    // The sample's file, the defaults, and a path elsewhere; the shared folder has none of the files.
    Write("FilePaths.ini", "[FILEPATHS]\nMonsterSpawn_Locate = ..\\Data\\Monsters\\MonsterSpawn.xml\n"
                           "ShopList_Locate = ../data/Shops/ShopList.xml\nBotList_Locate = Own/BotList.xml\n");
    WriteDefaultTargets("Data-7");
    Write("Own/BotList.xml", "<x/>");
    gConfigread.SetDataFolder("..\\Data-7\\");
    EXPECT_TRUE(store_->LoadFilePaths());
    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_STREQ(store_->MonsterSpawn_Locate, "..\\Data-7\\Monsters\\MonsterSpawn.xml");
    EXPECT_STREQ(store_->MonsterList_Locate, "..\\Data-7\\Monsters\\MonsterList.xml");
    EXPECT_STREQ(store_->ShopList_Locate, "..\\Data-7\\Shops/ShopList.xml");
    EXPECT_STREQ(store_->BotList_Locate, "Own/BotList.xml");

    // A file the server's folder lacks stops it, as any missing file does: none is read from the shared one.
    WriteDefaultTargets("Data");
    std::filesystem::remove(Root() / "Data-7" / "Shops" / "ShopList.xml");
    EXPECT_FALSE(store_->LoadFilePaths());
    EXPECT_TRUE(Logged("[ERROR] File ..\\Data-7\\Shops/ShopList.xml not found."));
}
