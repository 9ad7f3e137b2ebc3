#include "settings_fixture.h"
#include "world/data/combat/default_class_info.h"
#include "world/base/config_ardo.h"
#include "world/base/settings/connect_member.h"
#include "world/items/item_stack.h"

#include <cstdlib>
#include <memory>

namespace
{
namespace fs = std::filesystem;

class SampleDataTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        const char* source = std::getenv("PROJECT_SOURCE_DIR");
        fs::path data = fs::path(source ? source : ".") / "data";
        ASSERT_TRUE(fs::exists(data / "Valdor" / "Valdor.ini")) << data;
        auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(data / "Valdor", Root() / "Valdor", options);
        fs::copy(data / "Data", Root() / "Data", options);
        // The six redirectable files belong to the monster, shop, experience and bot loaders; until their
        // owners ship them, stand-ins let the path check pass.
        for (const char* file : {"Monsters/MonsterSpawn.xml", "Monsters/MonsterList.xml",
                                 "Monsters/MonsterSpawn_Event.xml", "Shops/ShopList.xml", "Character/ExpSystem.xml",
                                 "Character/BotList.xml"})
        {
            if (!fs::exists(Root() / "Data" / file))
                Write(std::string("../Data/") + file, "<stand-in/>");
        }
    }
};
}

TEST_F(SampleDataTest, EverySettingsFileLoadsWithoutAnError)
{
    auto cfg = std::make_unique<CConfigread>();
    auto store = std::make_unique<CConfigArdo>();
    CConMember members;

    cfg->LoadServerInfo(true);
    cfg->SetServerTypeEventSwitches();
    cfg->ChooseDataFolder();
    gConfigread.SetDataFolder(cfg->DataFolder());
    cfg->LoadServerInfo(false);
    store->LoadAll();
    cfg->LoadCommonSettings();
    members.Load(cfg->BuildDataPath("\\Other\\ConnectMember.xml"));

    EXPECT_FALSE(exitCode_.has_value());
    for (const std::string& line : log_->Lines())
    {
        for (const char* bad : {"cannot load", "fail", "not found", "rror", "divisor", "INI:", "too long", "Wrong"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
    EXPECT_TRUE(Logged("Loading All Config successfull..!!"));

    EXPECT_EQ(cfg->DataFolder(), "..\\Data\\");
    EXPECT_STREQ(cfg->ServerName, "Valdor-1");
    EXPECT_EQ(cfg->ServerType, 0);
    EXPECT_EQ(cfg->PlayerCount, 50);
    EXPECT_EQ(cfg->SummonMonsterCount, 500);
    EXPECT_EQ(cfg->TotalObjectCount, cfg->MonsterCount + 550);
    EXPECT_STREQ(cfg->TavishIP, "127.0.0.1");
    EXPECT_EQ(cfg->TavishPort, 55667);
    EXPECT_EQ(cfg->LogCreate, 1);
    EXPECT_STREQ(cfg->CharSaveLogPath, ".\\Log\\CHAR_SAVE_LOG");

    // A playable world: damage passes unchanged, divisors and caps are sane.
    EXPECT_EQ(store->GeneralDamageRatePvP, 100);
    EXPECT_EQ(store->GeneralDamageRatePvM, 100);
    for (int a = 0; a < CAL_CLASS_COUNT; ++a)
    {
        EXPECT_EQ(store->DamageRatePvM[a], 100);
        for (int t = 0; t < CAL_CLASS_COUNT; ++t)
        {
            EXPECT_EQ(store->DamageRateTo[a][t], 100);
            EXPECT_EQ(store->ElementalDamageRateTo[a][t], 100);
        }
    }
    for (int32_t divisor : store->PhysiDamageConst)
        EXPECT_GE(divisor, 1);
    EXPECT_GE(store->ComboDivisor, 1);
    EXPECT_GE(store->ShieldGageConstB, 1);
    EXPECT_GE(cfg->GuardSpeakChance, 1);
    EXPECT_EQ(store->PacketLimit, 50);
    EXPECT_GT(store->LargeLifePotionRate, 0);
    EXPECT_TRUE(store->IsPersonalStoreMap(0));
    EXPECT_EQ(cfg->PKLevels[6].Level, 6);
    EXPECT_FALSE(cfg->PKLevels[4].ExpDeduction.empty());
    EXPECT_TRUE(members.IsMember("tester"));
    EXPECT_STREQ(store->ShopList_Locate, "..\\Data\\Shops\\ShopList.xml");

    // The class base figures and the stack sizes come with the same pass; without them every new
    // character starts at zero stats and nothing stacks.
    ASSERT_NE(gDefaultClassInfo.Get(1), nullptr);
    EXPECT_GT(gDefaultClassInfo.Get(1)->Strength, 0);
    EXPECT_GT(gDefaultClassInfo.GetVitalityToLife(1), 0.0f);
    EXPECT_EQ(gItemStack.GetMaxStack(7169), 3);
}
