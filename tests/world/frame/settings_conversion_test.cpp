#include "settings_fixture.h"
#include "world/base/config_ardo.h"

#include <cstring>
#include <functional>
#include <memory>

namespace
{
struct Stores
{
    std::unique_ptr<CConfigread> read = std::make_unique<CConfigread>();
    std::unique_ptr<CConfigArdo> ardo = std::make_unique<CConfigArdo>();
};

struct ConversionCase
{
    const char* name;
    const char* file;    // as SettingsFixture::Write takes it
    const char* content; // the whole file
    std::function<void(Stores&)> load;
    std::function<double(const Stores&)> field;
    double expected;
};

void Common(Stores& s) { s.read->LoadCommonSettings(); }
void Pets(Stores& s) { s.read->LoadPetSettings(); }
void AntiHack(Stores& s) { s.ardo->LoadAntiHack(); }
void World(Stores& s) { s.ardo->LoadValdorInfo(); }
void Guild(Stores& s) { s.ardo->LoadGuildInfo(); }
void VipMix(Stores& s) { s.ardo->LoadVipChaosMix(); }
void Skill(Stores& s) { s.ardo->LoadValdorSkill(); }
void Cal(Stores& s) { s.ardo->LoadCalCharacter(); }
void ExpPotion(Stores& s) { s.ardo->LoadExpPotionManager("..\\Data\\\\Character\\ExpPotionManager.xml"); }
void Store(Stores& s) { s.ardo->LoadPersonalStore("..\\Data\\\\Character\\PersonalStore.xml"); }
void Shop(Stores& s) { s.ardo->LoadCashShop("..\\Data\\CashShop.xml"); }

const char* kCommon = "../Data/Common.ini";
const char* kWorld = "Data/ValdorInfo.ini";
const char* kAntiHack = "../Data/AntiHack.ini";
const char* kSkill = "Data/ValdorSkill.ini";
const char* kCal = "Data/CalCharacter.ini";
const char* kExp = "../Data/Character/ExpPotionManager.xml";
const char* kStore = "../Data/Character/PersonalStore.xml";

const ConversionCase kCases[] = {
    // Bytes keep their low 8 bits, 16-bit fields their low 16.
    {"chat colour 300", kCommon, "[ChatColors]\nGuildMessageGreen=300\n", Common,
     [](const Stores& s) { return s.read->ChatColors[CHAT_COLOR_GUILD].Green; }, 44},
    {"post colour -1", kCommon, "[PostCMD]\nColorBlue=-1\n", Common,
     [](const Stores& s) { return s.read->PostColorBlue; }, 255},
    {"guard chance 70000", kCommon, "[General]\nGuardSpeakChance=70000\n", Common,
     [](const Stores& s) { return s.read->GuardSpeakChance; }, 4464},
    {"guard chance 0 refused", kCommon, "[General]\nGuardSpeakChance=0\n", Common,
     [](const Stores& s) { return s.read->GuardSpeakChance; }, 1},
    {"guard chance 65536 is 0 in 16 bits", kCommon, "[General]\nGuardSpeakChance=65536\n", Common,
     [](const Stores& s) { return s.read->GuardSpeakChance; }, 1},
    {"guard flag 5", kCommon, "[General]\nGuardSpeak=5\n", Common,
     [](const Stores& s) { return s.read->GuardSpeak; }, 1},
    {"pet value 70000", "../Data/Custom/PetSettings.ini", "[Pet]\nUnicornAddDefenseValue=70000\n", Pets,
     [](const Stores& s) { return s.read->UnicornAddDefenseValue; }, 4464},
    {"pet value -5", "../Data/Custom/PetSettings.ini", "[Ring]\nMageRingAddDamageValue=-5\n", Pets,
     [](const Stores& s) { return s.read->MageRingAddDamageValue; }, -5},
    {"max guild member 300", "Data/GuildInfo.ini", "[Guilds]\nMaxGuildMember=300\n", Guild,
     [](const Stores& s) { return s.ardo->MaxGuildMember; }, 44},
    {"guild create 5", "Data/GuildInfo.ini", "[Guilds]\nGuildCreate=5\n", Guild,
     [](const Stores& s) { return s.ardo->GuildCreate; }, 1},
    {"vip upgrade rate 256", "Data/VipChaosMix.ini", "[Vip2]\nPlusItemLevelMix12Rate=256\n", VipMix,
     [](const Stores& s) { return s.ardo->VipUpgradeMix[1].PlusItemLevelMixRate[2]; }, 0},
    // Integer literals: hexadecimal, octal, empty.
    {"packet limit 0x20", kAntiHack, "[AntiHack]\nPacketLimit=0x20\n", AntiHack,
     [](const Stores& s) { return s.ardo->PacketLimit; }, 32},
    {"packet limit 020", kAntiHack, "[AntiHack]\nPacketLimit=020\n", AntiHack,
     [](const Stores& s) { return s.ardo->PacketLimit; }, 16},
    {"packet limit empty", kAntiHack, "[AntiHack]\nPacketLimit=\n", AntiHack,
     [](const Stores& s) { return s.ardo->PacketLimit; }, 0},
    {"agility check 2", kAntiHack, "[AntiHack]\nEnableAgilityCheck=2\n", AntiHack,
     [](const Stores& s) { return s.ardo->EnableAgilityCheck; }, 1},
    {"packet time check 256", kAntiHack, "[AntiHack]\nEnablePacketTimeCheck=256\n", AntiHack,
     [](const Stores& s) { return s.ardo->EnablePacketTimeCheck; }, 0},
    {"crc keeps 32 bits", kAntiHack, "[AntiHack]\nMainExeCRC=0xFFFFFFFF\n", AntiHack,
     [](const Stores& s) { return s.ardo->MainExeCRC; }, 4294967295.0},
    // The custom world rules.
    {"afk delay x1000", kWorld, "[ValdorInfo]\nDelayTimeAFKSelectChar=20\n", World,
     [](const Stores& s) { return s.ardo->DelayTimeAFKSelectChar; }, 20000},
    {"afk delay default", kWorld, "[ValdorInfo]\n", World,
     [](const Stores& s) { return s.ardo->DelayTimeAFKSelectChar; }, 15000000},
    {"success rate 20000", kWorld, "[ValdorInfo]\n", World,
     [](const Stores& s) { return s.ardo->SuccessAttackRateOption; }, 2.0},
    {"success rate 15000", kWorld, "[ValdorInfo]\nSuccessAttackRateOption=15000\n", World,
     [](const Stores& s) { return s.ardo->SuccessAttackRateOption; }, 1.0},
    {"success rate 9999", kWorld, "[ValdorInfo]\nSuccessAttackRateOption=9999\n", World,
     [](const Stores& s) { return s.ardo->SuccessAttackRateOption; }, 0.0},
    {"success rate -15000", kWorld, "[ValdorInfo]\nSuccessAttackRateOption=-15000\n", World,
     [](const Stores& s) { return s.ardo->SuccessAttackRateOption; }, -1.0},
    {"money duration 12.9", kWorld, "[ValdorInfo]\nMoneyDurationTime=12.9\n", World,
     [](const Stores& s) { return s.ardo->MoneyDurationTime; }, 12},
    {"money drop rate 1.5", kWorld, "[ValdorInfo]\nMoneyAmountDropRate=1.5\n", World,
     [](const Stores& s) { return s.ardo->MoneyAmountDropRate; }, 1.5},
    {"money drop rate text", kWorld, "[ValdorInfo]\nMoneyAmountDropRate=much\n", World,
     [](const Stores& s) { return s.ardo->MoneyAmountDropRate; }, 0.0},
    {"kubera bonus 2.25", kWorld, "[ValdorInfo]\nBonusExpKuberaMine=2.25\n", World,
     [](const Stores& s) { return s.ardo->BonusExpKuberaMine; }, 2.25},
    {"enter colour 300", kWorld, "[ValdorInfo]\nGoldEnterColorBlue=300\n", World,
     [](const Stores& s) { return s.ardo->EnterColor[VIP_MESSAGE_GOLD].Blue; }, 44},
    {"leave colour default", kWorld, "[ValdorInfo]\n", World,
     [](const Stores& s) { return s.ardo->DCColor[VIP_MESSAGE_PLATINUM].Red; }, 255},
    {"master points 16 bits", kWorld, "[ValdorInfo]\nMasterPointPerLevel=65537\n", World,
     [](const Stores& s) { return s.ardo->MasterPointPerLevel; }, 1},
    {"shield constant B 0 refused", kWorld, "[ValdorInfo]\nShieldGageConstB=0\n", World,
     [](const Stores& s) { return s.ardo->ShieldGageConstB; }, 1},
    {"entered message cut to 89", kWorld,
     "[ValdorInfo]\nMessageEnteredGame=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", // 100 characters
     World, [](const Stores& s) { return std::strlen(s.ardo->MessageEnteredGame); }, 89},
    // Skill factors: the float keys are integers in the file, every factor and Mult a divisor.
    {"knight bonus as float", kSkill, "[Knight]\nBonusDef=750\n", Skill,
     [](const Stores& s) { return s.ardo->KnightBonusDef; }, 750},
    {"poison mult 0 refused", kSkill, "[Wizard]\nPoison=100\nPoisonMult=0\n", Skill,
     [](const Stores& s) { return s.ardo->WizardSkill.PoisonMult; }, 1},
    {"poison factor read", kSkill, "[Wizard]\nPoison=100\nPoisonMult=100\n", Skill,
     [](const Stores& s) { return s.ardo->WizardSkill.Poison; }, 100},
    {"missing section: factor 1", kSkill, "[Wizard]\nPoison=100\n", Skill,
     [](const Stores& s) { return s.ardo->GrowLancerSkill.BrecheMult; }, 1},
    {"gladiator keeps its own twisting slash", kSkill,
     "[Knight]\nTwistingSlash=9\n[MagicGladiator]\nTwistingSlash=4\n", Skill,
     [](const Stores& s) { return s.ardo->MagicGladiatorSkill.TwistingSlash; }, 4},
    {"health divisor as float", kSkill, "[RageFighter]\nIncreaseHealthEffectDiv=12\n", Skill,
     [](const Stores& s) { return s.ardo->RageFighterSkill.IncreaseHealthEffectDiv; }, 12},
    // Character calculation: class families and divisors.
    {"raven writes the elf as ELF", kCal, "[ValdorInfo]\nDLToELF_DarkSpiritPvPDmgRate=70\n", Cal,
     [](const Stores& s) { return s.ardo->DarkSpiritPvPDmgRate[4][2]; }, 70},
    {"raven key with FE is not read", kCal, "[ValdorInfo]\nDLToFE_DarkSpiritPvPDmgRate=70\n", Cal,
     [](const Stores& s) { return s.ardo->DarkSpiritPvPDmgRate[4][2]; }, 100},
    {"class pair rate", kCal, "[ValdorInfo]\nSUDamageRateToRF=55\n", Cal,
     [](const Stores& s) { return s.ardo->DamageRateTo[5][6]; }, 55},
    {"elemental pair rate", kCal, "[ValdorInfo]\nGLElementalDamageRateToDW=65\n", Cal,
     [](const Stores& s) { return s.ardo->ElementalDamageRateTo[7][0]; }, 65},
    {"dark horse multiplier", kCal, "[ValdorInfo]\nDarkHorseDamageMultiplier=1.5\n", Cal,
     [](const Stores& s) { return s.ardo->DarkHorseDamageMultiplier; }, 1.5},
    {"combo divisor 0 refused", kCal, "[ValdorInfo]\nComboDivisor=0\n", Cal,
     [](const Stores& s) { return s.ardo->ComboDivisor; }, 1},
    {"physical divisor 0 refused", kCal, "[ValdorInfo]\nMGPhysiDamageMaxConstB=0\n", Cal,
     [](const Stores& s) { return s.ardo->PhysiDamageConst[MG_PHYSI_MAX_B]; }, 1},
    {"physical divisor read", kCal, "[ValdorInfo]\nMGPhysiDamageMaxConstB=8\n", Cal,
     [](const Stores& s) { return s.ardo->PhysiDamageConst[MG_PHYSI_MAX_B]; }, 8},
    // XML booleans: true when the text begins with 1, t, T, y or Y.
    {"exp potion yes", kExp, "<ExpPotionManager EnableNormalExpPotion=\"yes\"/>", ExpPotion,
     [](const Stores& s) { return s.ardo->EnableNormalExpPotion; }, 1},
    {"exp potion no", kExp, "<ExpPotionManager EnableNormalExpPotion=\"no\"/>", ExpPotion,
     [](const Stores& s) { return s.ardo->EnableNormalExpPotion; }, 0},
    {"exp potion 0", kExp, "<ExpPotionManager EnableMasterExpPotion=\"0\"/>", ExpPotion,
     [](const Stores& s) { return s.ardo->EnableMasterExpPotion; }, 0},
    {"store map true", kStore, "<PersonalStore><Map ID=\"3\" Enable=\"true\"/></PersonalStore>", Store,
     [](const Stores& s) { return s.ardo->PersonalStoreMapEnable[3]; }, 1},
    {"store map 2 is false", kStore, "<PersonalStore><Map ID=\"3\" Enable=\"2\"/></PersonalStore>", Store,
     [](const Stores& s) { return s.ardo->PersonalStoreMapEnable[3]; }, 0},
    // Whole numbers of the XML files: decimal or 0x hexadecimal.
    {"shop script version hex", "../Data/CashShop.xml", "<CashShop><Script Version1=\"0x1F\"/></CashShop>", Shop,
     [](const Stores& s) { return s.ardo->CashShopScriptVersion[0]; }, 31},
    {"coin reward enable 2", "../Data/CashShop.xml", "<CashShop><CoinReward Enable=\"2\"/></CashShop>", Shop,
     [](const Stores& s) { return s.ardo->CoinRewardEnable; }, 1},
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConversionTest : public SettingsFixture, public ::testing::WithParamInterface<ConversionCase>
{
};
}

TEST_P(ConversionTest, StoresTheConvertedValue)
{
    const ConversionCase& c = GetParam();
    Write(c.file, c.content);
    Stores stores;
    c.load(stores);
    EXPECT_DOUBLE_EQ(c.field(stores), c.expected) << c.name;
    std::string file = c.file;
    EXPECT_FALSE(Logged(file.substr(file.rfind('/') + 1) + " file")) << c.name; // its own file was read
}

INSTANTIATE_TEST_SUITE_P(Settings, ConversionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                             {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST_F(SettingsFixture, RefusedDivisorNamesItsKey)
{
    Write("Data/ValdorSkill.ini", "[Wizard]\nPoison=100\nPoisonMult=0\n");
    CConfigArdo store;
    store.LoadValdorSkill();
    EXPECT_TRUE(Logged("Wizard:PoisonMult is 0 but is a divisor: 1 is used"));
    EXPECT_FALSE(Logged("Wizard:Poison is 0"));
}
