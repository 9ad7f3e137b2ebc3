#include "settings_fixture.h"
#include "world/base/config_ardo.h"

#include <memory>

namespace
{
class XmlSettingsTest : public SettingsFixture
{
protected:
    std::unique_ptr<CConfigArdo> store_ = std::make_unique<CConfigArdo>();
};

const char* kWarehouse = "..\\Data\\\\Character\\MultiWarehouse.xml";
}

TEST_F(XmlSettingsTest, MalformedFilesKeepThePreviousValues)
{
    Write("../Data/Character/MultiWarehouse.xml",
          "<MultiWarehouseSystem><Account Type=\"2\"><Info WareEnable=\"1\" WareCount=\"3\"/></Account>"
          "</MultiWarehouseSystem>");
    Write("../Data/CashShop.xml", "<CashShop Enable=\"1\"><CoinReward Enable=\"1\"><Event DevilSquare=\"9\"/>"
                                  "</CoinReward></CashShop>");
    Write("../Data/Character/ConquerorWingMixRate.xml", "<ConquerorWingMix><Item ID=\"3\" SuccessRate=\"1000\"/>"
                                                        "</ConquerorWingMix>");
    Write("../Data/Character/PlayerKillSystem.xml",
          "<PlayerKillSystem MaxItemLevelDrop=\"7\"><General><PK Level=\"4\" ReqPoint=\"11\"/></General>"
          "<ExpDeduction><PK Level=\"4\"><LevelRange Start=\"1\" End=\"50\" DeductionRate=\"3\"/></PK></ExpDeduction>"
          "</PlayerKillSystem>");
    store_->LoadMultiWarehouse(kWarehouse);
    store_->LoadCashShop("..\\Data\\CashShop.xml");
    store_->LoadConquerorWingMixRate("..\\Data\\\\Character\\ConquerorWingMixRate.xml");
    CConfigread cfg;
    cfg.LoadPKSettings();

    for (const char* file : {"../Data/Character/MultiWarehouse.xml", "../Data/CashShop.xml",
                             "../Data/Character/ConquerorWingMixRate.xml", "../Data/Character/PlayerKillSystem.xml"})
        Write(file, "<Broken><unclosed></Broken>");
    store_->LoadMultiWarehouse(kWarehouse);
    store_->LoadCashShop("..\\Data\\CashShop.xml");
    store_->LoadConquerorWingMixRate("..\\Data\\\\Character\\ConquerorWingMixRate.xml");
    cfg.LoadPKSettings();

    EXPECT_TRUE(Logged("Error loading ..\\Data\\\\Character\\MultiWarehouse.xml file ("));
    EXPECT_TRUE(Logged("PK Config load failed ("));
    EXPECT_EQ(store_->WareCount[2], 3);
    EXPECT_EQ(store_->CashShopEnable, 1);
    EXPECT_EQ(store_->CoinRewardEvent[COIN_EVENT_DEVIL_SQUARE], 9);
    EXPECT_EQ(store_->ConquerorWingMixRate[3], 1000);
    EXPECT_EQ(cfg.MaxItemLevelDrop, 7);
    EXPECT_EQ(cfg.PKLevels[4].ReqPoint, 11);
    ASSERT_EQ(cfg.PKLevels[4].ExpDeduction.size(), 1u);
}

TEST_F(XmlSettingsTest, PlayerKillLevelsAndRanges)
{
    Write("../Data/Character/PlayerKillSystem.xml",
          "<PlayerKillSystem PointDeductionDivisor=\"2\" DisablePenalty=\"true\" PKCanUseshops=\"y\">"
          "<PKClearCommand Enable=\"1\" Cost=\"0x10\" CostMultiplyByKillCount=\"T\"/>"
          "<General><PK Level=\"1\" ReqPoint=\"5\" CanSummonByDarkLord=\"1\"/>"
          "<Other Level=\"2\" WarpChargeMultiplier=\"3\"/></General>"
          "<ExpDeduction>"
          "<PK Level=\"3\"><LevelRange Start=\"1\" End=\"MAX\" DeductionRate=\"2\"/>"
          "<LevelRange Start=\"10\" DeductionRate=\"4\"/><LevelRange Start=\"20\" End=\"\"/></PK>"
          "<PK Level=\"3\"><LevelRange Start=\"30\" End=\"max\"/></PK>"
          "</ExpDeduction></PlayerKillSystem>");
    CConfigread cfg;
    cfg.LoadPKSettings();
    EXPECT_EQ(cfg.PointDeductionDivisor, 2);
    EXPECT_TRUE(cfg.DisablePenalty);
    EXPECT_TRUE(cfg.PKCanUseshops);
    EXPECT_TRUE(cfg.PKClearCommandEnable);
    EXPECT_EQ(cfg.PKClearCommandCost, 16);
    EXPECT_TRUE(cfg.CostMultiplyByKillCount);
    EXPECT_EQ(cfg.PKLevels[1].Level, 1);
    EXPECT_EQ(cfg.PKLevels[1].ReqPoint, 5);
    EXPECT_TRUE(cfg.PKLevels[1].CanSummonByDarkLord);
    EXPECT_EQ(cfg.PKLevels[2].WarpChargeMultiplier, 3); // any sibling after the first PK is a level record

    const auto& ranges = cfg.PKLevels[3].ExpDeduction;
    ASSERT_EQ(ranges.size(), 4u); // both PK elements of level 3 append
    EXPECT_EQ(ranges[0].End, 820);
    EXPECT_EQ(ranges[1].End, 730);
    EXPECT_EQ(ranges[2].End, 730);
    EXPECT_EQ(ranges[3].End, 0); // only "MAX" exactly means the top level
    EXPECT_EQ(ranges[3].Start, 30);
}

TEST_F(XmlSettingsTest, WrongPlayerKillLevelStopsTheLoad)
{
    Write("../Data/Character/PlayerKillSystem.xml",
          "<PlayerKillSystem><General><PK Level=\"0\" ReqPoint=\"1\"/></General>"
          "<ExpDeduction><PK Level=\"0\"><LevelRange Start=\"1\" End=\"5\"/></PK></ExpDeduction></PlayerKillSystem>");
    CConfigread cfg;
    cfg.LoadPKSettings();
    ASSERT_EQ(cfg.PKLevels[0].ExpDeduction.size(), 1u);

    Write("../Data/Character/PlayerKillSystem.xml",
          "<PlayerKillSystem><General><PK Level=\"1\" ReqPoint=\"9\"/><PK Level=\"7\"/><PK Level=\"2\" ReqPoint=\"9\"/>"
          "</General><ExpDeduction><PK Level=\"0\"><LevelRange Start=\"1\" End=\"5\"/></PK></ExpDeduction>"
          "</PlayerKillSystem>");
    cfg.LoadPKSettings();
    EXPECT_TRUE(Logged("PK Config - Wrong PK Level (7)"));
    EXPECT_EQ(cfg.PKLevels[1].ReqPoint, 9);        // read before the wrong level
    EXPECT_EQ(cfg.PKLevels[2].ReqPoint, 0);        // after it: not read
    EXPECT_TRUE(cfg.PKLevels[0].ExpDeduction.empty()); // the lists were emptied and not read again
    EXPECT_EQ(cfg.PKLevels[0].ReqPoint, 1);        // other fields of a level keep what they had
}

TEST_F(XmlSettingsTest, WarehouseLevelsOutsideTheTableAreIgnored)
{
    Write("../Data/Character/MultiWarehouse.xml",
          "<MultiWarehouseSystem>"
          "<Account Type=\"5\"><Info WareEnable=\"1\" WareCount=\"9\"/></Account>"
          "<Account Type=\"-1\"><Info WareEnable=\"1\" WareCount=\"9\"/></Account>"
          "<Account Type=\"1\"><Info WareEnable=\"1\" WareCount=\"2\" DelayEnable=\"1\" DelayTime=\"5000\"/>"
          "<Info WareEnable=\"1\" WareCount=\"3\"/></Account>"
          "</MultiWarehouseSystem>");
    store_->LoadMultiWarehouse(kWarehouse);
    EXPECT_EQ(store_->WareCount[1], 3); // the later Info wins, a missing attribute writes 0
    EXPECT_EQ(store_->DelayTime[1], 0);
    for (int vip : {0, 2, 3, 4})
        EXPECT_EQ(store_->WareEnable[vip], 0) << vip;
}

TEST_F(XmlSettingsTest, CashShopCoinsAreStoredByEventNumber)
{
    Write("../Data/CashShop.xml",
          "<CashShop Enable=\"1\" OpenOnAllZone=\"1\"><Script Version1=\"70000\" Version2=\"2\" Version3=\"3\"/>"
          "<Banner Version1=\"4\"/><CoinReward Enable=\"1\" CoinType=\"2\">"
          "<Event BloodCastle=\"1\" DevilSquare=\"2\" ChaosCastle=\"3\" CryWolfDarkElf=\"4\" CryWolfTop5=\"5\""
          " IllusionTemple=\"6\" KanturuEvent=\"8\" ImperialGuardian=\"7\"/>"
          "<Event BloodCastle=\"11\"/></CoinReward></CashShop>");
    store_->LoadCashShop("..\\Data\\CashShop.xml");
    EXPECT_EQ(store_->CashShopOpenOnAllZone, 1);
    EXPECT_EQ(static_cast<uint16_t>(store_->CashShopScriptVersion[0]), 4464); // sent in 16 bits
    EXPECT_EQ(store_->CashShopBannerVersion[0], 4);
    EXPECT_EQ(store_->CoinRewardCoinType, 2);
    // The second Event element stands whole.
    EXPECT_EQ(store_->CoinRewardEvent[COIN_EVENT_BLOOD_CASTLE], 11);
    EXPECT_EQ(store_->CoinRewardEvent[COIN_EVENT_DEVIL_SQUARE], 0);

    Write("../Data/CashShop.xml", "<CashShop><CoinReward><Event DevilSquare=\"2\" KanturuEvent=\"8\""
                                  " ImperialGuardian=\"7\"/></CoinReward></CashShop>");
    store_->LoadCashShop("..\\Data\\CashShop.xml");
    EXPECT_EQ(store_->CoinRewardEvent[COIN_EVENT_IMPERIAL_GUARDIAN], 7);
    EXPECT_EQ(store_->CoinRewardEvent[COIN_EVENT_KANTURU], 8);

    // Without a CashShop element the switches and versions fall to 0, the rewards stay.
    Write("../Data/CashShop.xml", "<Other/>");
    store_->LoadCashShop("..\\Data\\CashShop.xml");
    EXPECT_EQ(store_->CashShopEnable, 0);
    EXPECT_EQ(store_->CashShopScriptVersion[0], 0);
    EXPECT_EQ(store_->CoinRewardEvent[COIN_EVENT_KANTURU], 8);
}

TEST_F(XmlSettingsTest, MapAndResultNumbersOutsideTheirRangesChangeNothing)
{
    Write("../Data/Character/PersonalStore.xml",
          "<PersonalStore><Map ID=\"200\" Enable=\"1\"/><Map ID=\"116\" Enable=\"1\"/><Map Enable=\"1\"/>"
          "</PersonalStore>");
    Write("../Data/Character/ConquerorWingMixRate.xml",
          "<ConquerorWingMix><Item ID=\"7\" SuccessRate=\"5\"/><Item ID=\"6\" SuccessRate=\"600\"/><Item ID=\"2\"/>"
          "</ConquerorWingMix>");
    store_->ConquerorWingMixRate[2] = 99;
    store_->LoadPersonalStore("..\\Data\\\\Character\\PersonalStore.xml");
    store_->LoadConquerorWingMixRate("..\\Data\\\\Character\\ConquerorWingMixRate.xml");
    EXPECT_TRUE(store_->IsPersonalStoreMap(116));
    EXPECT_TRUE(store_->IsPersonalStoreMap(0)); // a Map without ID sets map 0
    EXPECT_FALSE(store_->IsPersonalStoreMap(117));
    EXPECT_FALSE(store_->IsPersonalStoreMap(1));
    EXPECT_TRUE(Logged("[PersonalStore] Load successfull."));
    EXPECT_EQ(store_->ConquerorWingMixRate[6], 600);
    EXPECT_EQ(store_->ConquerorWingMixRate[2], 0); // a missing SuccessRate stores 0
}

TEST_F(XmlSettingsTest, ExperiencePotionElementsAreReadApart)
{
    Write("../Data/Character/ExpPotionManager.xml",
          "<ExpPotionManager EnableNormalExpPotion=\"1\"><NormalExp Potion1=\"10\" Potion4=\"40\"/>"
          "<MasterExp Potion6=\"60\"/></ExpPotionManager>");
    store_->LoadExpPotionManager("..\\Data\\\\Character\\ExpPotionManager.xml");
    Write("../Data/Character/ExpPotionManager.xml",
          "<ExpPotionManager EnableNormalExpPotion=\"1\"><MasterExp Potion1=\"1\"/></ExpPotionManager>");
    store_->LoadExpPotionManager("..\\Data\\\\Character\\ExpPotionManager.xml");
    EXPECT_EQ(store_->NormalExpPotion[0], 10); // no NormalExp: the amounts stay
    EXPECT_EQ(store_->NormalExpPotion[3], 40);
    EXPECT_EQ(store_->MasterExpPotion[0], 1);
    EXPECT_EQ(store_->MasterExpPotion[5], 0);
    EXPECT_EQ(store_->EnableMasterExpPotion, 0);
}
