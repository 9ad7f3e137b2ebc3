#include "settings_fixture.h"
#include "world/base/config_ardo.h"

#include <memory>

namespace
{
class DefaultsTest : public SettingsFixture
{
protected:
    std::unique_ptr<CConfigArdo> store_ = std::make_unique<CConfigArdo>();
};
}

TEST_F(DefaultsTest, MissingIniFilesShowTheBoxAndTakeTheDefaults)
{
    CConfigArdo& s = *store_;
    s.LoadAntiHack();
    s.LoadValdorRates();
    s.LoadValdorInfo();
    s.LoadGuildInfo();
    s.LoadEventItemDrop();
    s.LoadChaosMachine();
    s.LoadVipChaosMix();
    s.LoadCharacterCreate();
    s.LoadPotionSystem();
    s.LoadStunnEffect();
    s.LoadCalCharacter();
    for (const char* file : {"..\\Data\\AntiHack.ini", ".//Data//ValdorRates.ini", ".//Data//ValdorInfo.ini",
                             ".//Data//GuildInfo.ini", "..\\Data\\Items//Drops//EventitemDrop.ini",
                             ".//Data//ChaosMachine.ini", ".//Data//VipChaosMix.ini", ".//Data//CharacterCreate.ini",
                             "..\\Data\\\\Custom\\PotionSystem.ini", "..\\Data\\\\Custom\\StunnEffect.ini",
                             ".//Data//CalCharacter.ini"})
        EXPECT_TRUE(Logged(std::string("[error] Error - cannot load ") + file + " file")) << file;
    // The success lines come even after a failure.
    EXPECT_TRUE(Logged("[PotionSystem] Load successfull"));
    EXPECT_TRUE(Logged("[StunnEffect] Load successfull"));

    EXPECT_EQ(s.PacketLimit, 50);
    EXPECT_EQ(s.PacketTimeMinTimeMsec, 19000);
    EXPECT_EQ(s.AntiRefCheckTimeMSEC, 500);
    EXPECT_EQ(s.HitHackMaxAgility, 23000);
    EXPECT_EQ(s.AntiHackBreachDisconnectUser, 1);
    EXPECT_EQ(s.RecvHookProtection, 1);
    EXPECT_EQ(s.EnablePacketTimeCheck, 1);
    EXPECT_EQ(s.EnableHackDetectMessage, 1);
    EXPECT_EQ(s.EnableAgilityCheck, 0);
    EXPECT_EQ(s.MainExeCRC, 0u);
    EXPECT_EQ(s.HackDetectMessage, "WYPIERDALAJ");

    EXPECT_EQ(s.FenrirRepairRate, 4000);
    EXPECT_EQ(s.FenrirDefaultMaxDurSmall, 200);
    EXPECT_EQ(s.FenrirElfMaxDurSmall, 160);
    EXPECT_EQ(s.HiddenTreasureBoxOfflineRate, 0);

    for (int k = 0; k < VIP_MESSAGE_KIND_COUNT; ++k)
    {
        EXPECT_EQ(s.EnterColor[k].Red, 0);
        EXPECT_EQ(s.EnterColor[k].Green, 255);
        EXPECT_EQ(s.DCColor[k].Red, 255);
        EXPECT_EQ(s.DCColor[k].Green, 0);
    }
    EXPECT_EQ(s.EnterGameMessageEnable, 1);
    EXPECT_EQ(s.DisconnectGameMessage, 1);
    EXPECT_STREQ(s.MessageEnteredGame, "");
    EXPECT_EQ(s.ShieldGageConstB, 30);
    EXPECT_EQ(s.SetPartyExpBonus[3], 300);
    EXPECT_EQ(s.NormalPartyExpBonus[0], 150);
    EXPECT_FLOAT_EQ(s.MoneyAmountDropRate, 1.0f);
    EXPECT_EQ(s.MoneyDurationTime, 30);

    EXPECT_EQ(s.GuildCreateLevel, 150);
    EXPECT_EQ(s.MaxGuildMember, 80);
    EXPECT_EQ(s.AllianceMaxGuilds, 5);
    EXPECT_EQ(s.AllianceMinGuildMember, 20);
    EXPECT_EQ(s.CastleOwnerGuildDestroyLimit, 1);

    EXPECT_EQ(s.BombHuntEventOn, 1);
    EXPECT_EQ(s.IsEventInventoryOpen, 0);
    EXPECT_FALSE(IsValidSettingsDate(s.BombHuntEventEnd));

    for (int vip = 0; vip < 5; ++vip)
    {
        const ChaosUpgradeRecord& r = s.UpgradeRecordForVip(vip);
        for (uint8_t rate : r.PlusItemLevelMixRate)
            EXPECT_EQ(rate, 100);
        EXPECT_EQ(r.MixAddLuckRate, 25);
        EXPECT_EQ(r.PlusItemMix15ResultNotice_Pentagram, 1);
        EXPECT_EQ(s.CanCreateChar(vip), 1);
        EXPECT_EQ(s.GetGLCreateLevel(vip), 0);
    }
    EXPECT_EQ(s.Wing25MixMaxRate, 60);
    EXPECT_EQ(s.CostInvisibilityCloack[6], 850000);
    EXPECT_EQ(s.DQChaosSuccessRateLevel[6], 45);

    EXPECT_EQ(s.LargeLifePotionRate, 0);
    EXPECT_EQ(s.StunMaceEffect, 0);
    // Without their keys the fruits take the chance of the character's level.
    EXPECT_EQ(s.FruitAddPointSuccessRate, -1);
    EXPECT_EQ(s.FruitSubPointSuccessRate, -1);

    // A missing rate leaves the damage it applies to as it is; the divisors are never left at 0.
    EXPECT_EQ(s.GeneralDamageRatePvP, 100);
    EXPECT_EQ(s.DamageRateTo[3][5], 100);
    EXPECT_EQ(s.ElementalDamageRatePvM[6], 100);
    EXPECT_EQ(s.DarkSpiritPvPDmgRate[7][7], 100);
    EXPECT_EQ(s.ComboDivisor, 2);
    EXPECT_EQ(s.PhysiDamageConst[DW_PHYSI_MIN_A], 1);
    EXPECT_EQ(s.PunishMaxDamage, 250000);
    EXPECT_EQ(s.UseWingsCalcAbsorb, 1);
}

TEST_F(DefaultsTest, MissingCommonIniStillRunsTheChain)
{
    CConfigread cfg;
    cfg.SetDataFolder("..\\Data\\");
    Write("../Data/Custom/PetSettings.ini", "[Pet]\nGoldFenrirAttackRise=1\n");
    cfg.LoadCommonSettings();
    EXPECT_TRUE(Logged("Error - cannot load ..\\Data\\Common.ini file"));
    EXPECT_EQ(cfg.GuardSpeakMsg, "Hello from mars");
    EXPECT_EQ(cfg.GuardSpeakChance, 30);
    EXPECT_EQ(cfg.WelcomeMessage, "Welcome to our Vyr Online server!");
    EXPECT_EQ(cfg.ChatColors[CHAT_COLOR_GM_CHAT].Blue, 58);
    EXPECT_EQ(cfg.PostCost, 100000);
    EXPECT_EQ(cfg.PostCoolDown, 5);
    EXPECT_EQ(cfg.GlobalPostCost, 500000);
    EXPECT_EQ(cfg.GlobalPostCoolDown, 10);
    EXPECT_EQ(cfg.LuckyItemDurabilityTime, 2400);
    EXPECT_EQ(cfg.GoldFenrirAttackRise, 1); // the pet settings were read after it
    EXPECT_EQ(cfg.GoldFenrirDurabilityRate, 2000);
    EXPECT_TRUE(Logged("PK Config load failed"));
}

TEST_F(DefaultsTest, LongGuardTextIsReportedAndUsed)
{
    CConfigread cfg;
    std::string text(61, 'g');
    Write("../Data/Common.ini", "[General]\nGuardSpeakMsg=" + text + "\n");
    cfg.LoadCommonSettings();
    EXPECT_TRUE(Logged("Error -  Guard Say text is too long"));
    EXPECT_EQ(cfg.GuardSpeakMsg, text);
}

TEST_F(DefaultsTest, AReloadWithAKeyRemovedGoesBackToItsDefault)
{
    Write("../Data/AntiHack.ini", "[AntiHack]\nPacketLimit=20\nHackDetectMessage=Go away\n");
    store_->LoadAntiHack();
    EXPECT_EQ(store_->PacketLimit, 20);
    Write("../Data/AntiHack.ini", "[AntiHack]\n");
    store_->LoadAntiHack();
    EXPECT_EQ(store_->PacketLimit, 50);
    EXPECT_EQ(store_->HackDetectMessage, "WYPIERDALAJ");
}

TEST_F(DefaultsTest, VipLevelsOutsideTheTablesUseLevelZero)
{
    Write("Data/CharacterCreate.ini", "[CharacterCreateFree]\nEnableCreateChar=0\nSUCreateType=1\n"
                                      "[CharacterCreateVipGold]\nEnableCreateChar=1\nMGCreateLevel=50\n");
    Write("Data/ChaosMachine.ini", "[ChaosMachine]\nPlusItemLevelMix15Rate=30\n");
    Write("Data/VipChaosMix.ini", "[Vip4]\nPlusItemLevelMix15Rate=70\n");
    store_->LoadCharacterCreate();
    store_->LoadChaosMachine();
    store_->LoadVipChaosMix();
    for (int vip : {-1, 5, 200})
    {
        EXPECT_EQ(store_->CanCreateChar(vip), 0) << vip;
        EXPECT_EQ(store_->GetSUCreateType(vip), 1) << vip;
        EXPECT_EQ(store_->UpgradeRecordForVip(vip).PlusItemLevelMixRate[5], 30) << vip;
    }
    EXPECT_EQ(store_->CanCreateChar(3), 1);
    EXPECT_EQ(store_->GetMGCreateLevel(3), 50);
    EXPECT_EQ(store_->UpgradeRecordForVip(4).PlusItemLevelMixRate[5], 70);
    // Each chaos file rewrites only its own records.
    EXPECT_EQ(store_->UpgradeRecordForVip(0).PlusItemLevelMixRate[5], 30);
}

TEST_F(DefaultsTest, SyntaxErrorCountsAsAnUnreadableFile)
{
    Write("../Data/AntiHack.ini", "[AntiHack]\nPacketLimit=20\nthis line is no key\n");
    store_->LoadAntiHack();
    EXPECT_TRUE(Logged("INI: "));
    EXPECT_TRUE(Logged("Error - cannot load ..\\Data\\AntiHack.ini file"));
    EXPECT_EQ(store_->PacketLimit, 50);
}
