// Each key of the skill and event-drop files lands in its own field: every key of a file written with a value
// of its own, then each field compared with the value of its key. And a skill file of zeros names its refused
// divisors in the file's key order.
#include "settings_fixture.h"
#include "world/base/config_ardo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Key
{
    const char* section;
    std::string key;
    std::function<double(const CConfigArdo&)> field;
    bool flag = false;    // stored as 1 when not 0
    bool divisor = false; // a 0 is refused
};

#define FIELD(path) [](const CConfigArdo& s) { return static_cast<double>(s.path); }

// The file's keys in its order: the sections as the reader takes them, each key once.
class KeyTable
{
public:
    void Add(const char* section, std::string key, std::function<double(const CConfigArdo&)> field,
             bool divisor = false, bool flag = false)
    {
        keys_.push_back({section, std::move(key), std::move(field), flag, divisor});
    }
    // A damage factor S and its S + "Mult", both divisors.
    void Pair(const char* section, const char* skill, std::function<double(const CConfigArdo&)> factor,
              std::function<double(const CConfigArdo&)> mult)
    {
        Add(section, skill, std::move(factor), true);
        Add(section, std::string(skill) + "Mult", std::move(mult), true);
    }
    template <class Block>
    void Plasma(const char* section, Block SkillSettings::*block)
    {
        Add(
            section, "PlasmaStormDamageConstA",
            [block](const CConfigArdo& s) { return (s.*block).PlasmaStormDamageConstA; }, true);
        Add(
            section, "PlasmaStormDamageConstB",
            [block](const CConfigArdo& s) { return (s.*block).PlasmaStormDamageConstB; }, true);
        Add(
            section, "PlasmaStormDamageConstC",
            [block](const CConfigArdo& s) { return (s.*block).PlasmaStormDamageConstC; }, true);
        Add(
            section, "PlasmaStormDamageConstD",
            [block](const CConfigArdo& s) { return (s.*block).PlasmaStormDamageConstD; }, true);
    }

    // Every key with a value of its own (101, 102, ... in the table's order), or every key 0; the sections in
    // order of appearance.
    std::string File(bool zeros = false) const
    {
        std::string text;
        const char* section = nullptr;
        for (size_t i = 0; i < keys_.size(); ++i)
        {
            if (section == nullptr || std::string(section) != keys_[i].section)
            {
                section = keys_[i].section;
                text += std::string("[") + section + "]\n";
            }
            text += keys_[i].key + " = " + std::to_string(zeros ? 0 : Value(i)) + "\n";
        }
        return text;
    }
    void ExpectEveryField(const CConfigArdo& s) const
    {
        for (size_t i = 0; i < keys_.size(); ++i)
        {
            const Key& k = keys_[i];
            EXPECT_EQ(k.field(s), k.flag ? 1.0 : static_cast<double>(Value(i))) << k.section << ":" << k.key;
        }
    }
    std::vector<std::string> DivisorKeys() const
    {
        std::vector<std::string> names;
        for (const Key& k : keys_)
            if (k.divisor)
                names.push_back(std::string(k.section) + ":" + k.key);
        return names;
    }

private:
    static int Value(size_t i) { return 101 + static_cast<int>(i); }
    std::vector<Key> keys_;
};

#define PAIR(t, section, block, name) (t).Pair(section, #name, FIELD(block.name), FIELD(block.name##Mult))

KeyTable SkillKeys()
{
    KeyTable t;
    t.Add("Skills", "ArchangelWillAttackDamage", FIELD(ArchangelWillAttackDamage));
    t.Add("Skills", "ArchangelWillSkillDamage", FIELD(ArchangelWillSkillDamage));
    t.Add("Skills", "ArchangelWillCoolDown", FIELD(ArchangelWillCoolDown));

    const char* w = "Wizard";
    PAIR(t, w, WizardSkill, Poison);
    PAIR(t, w, WizardSkill, Meteorite);
    PAIR(t, w, WizardSkill, Thunder);
    PAIR(t, w, WizardSkill, FireBall);
    PAIR(t, w, WizardSkill, Flame);
    PAIR(t, w, WizardSkill, Ice);
    PAIR(t, w, WizardSkill, Twistter);
    PAIR(t, w, WizardSkill, EvilSpirit);
    PAIR(t, w, WizardSkill, HellFire);
    PAIR(t, w, WizardSkill, PowerWave);
    PAIR(t, w, WizardSkill, AquaBeam);
    PAIR(t, w, WizardSkill, Cometfall);
    PAIR(t, w, WizardSkill, Inferno);
    PAIR(t, w, WizardSkill, EnergyBall);
    PAIR(t, w, WizardSkill, Decay);
    PAIR(t, w, WizardSkill, IceStorm);
    PAIR(t, w, WizardSkill, Nova);
    PAIR(t, w, WizardSkill, MeteorStrike);
    PAIR(t, w, WizardSkill, MeteorStorm);
    PAIR(t, w, WizardSkill, SoulSaker);
    PAIR(t, w, WizardSkill, EarthPrison);
    t.Plasma(w, &SkillSettings::WizardSkill);
    t.Add(w, "ManaShieldLogsOn", FIELD(WizardSkill.ManaShieldLogsOn), false, true);
    t.Add(w, "ManaShieldRate", FIELD(WizardSkill.ManaShieldRate));
    t.Add(w, "ManaShieldTime", FIELD(WizardSkill.ManaShieldTime));
    t.Add(w, "ManaShieldManaRate", FIELD(WizardSkill.ManaShieldManaRate));

    const char* k = "Knight";
    PAIR(t, k, KnightSkill, Cyclone);
    PAIR(t, k, KnightSkill, Slash);
    PAIR(t, k, KnightSkill, FallingSlash);
    PAIR(t, k, KnightSkill, Lunge);
    PAIR(t, k, KnightSkill, Uppercut);
    PAIR(t, k, KnightSkill, TwistingSlash);
    PAIR(t, k, KnightSkill, RagefulBlow);
    PAIR(t, k, KnightSkill, DeathStab);
    PAIR(t, k, KnightSkill, StrikeofDestruction);
    PAIR(t, k, KnightSkill, BloodStorm);
    PAIR(t, k, KnightSkill, Rush);
    PAIR(t, k, KnightSkill, FireBlow);
    t.Plasma(k, &SkillSettings::KnightSkill);
    t.Add(k, "BonusDef", FIELD(KnightBonusDef));
    t.Add(k, "BonusLife", FIELD(KnightBonusLife));
    t.Add(k, "Duration", FIELD(KnightDuration));
    t.Add(k, "SwellLifeEffectStart", FIELD(KnightSkill.SwellLifeEffectStart));
    t.Add(k, "SwellLifeEffectDiv1", FIELD(KnightSkill.SwellLifeEffectDiv1), true);
    t.Add(k, "SwellLifeEffectDiv2", FIELD(KnightSkill.SwellLifeEffectDiv2), true);
    t.Add(k, "SwellLifeEffectMax", FIELD(KnightSkill.SwellLifeEffectMax));
    t.Add(k, "SwellLifeTimeStart", FIELD(KnightSkill.SwellLifeTimeStart));
    t.Add(k, "SwellLifeTimeDiv", FIELD(KnightSkill.SwellLifeTimeDiv), true);

    const char* e = "Elf";
    PAIR(t, e, ElfSkill, SStarfall);
    PAIR(t, e, ElfSkill, Penetration);
    PAIR(t, e, ElfSkill, TripleShot);
    PAIR(t, e, ElfSkill, IceArrown);
    PAIR(t, e, ElfSkill, MultiShot);
    PAIR(t, e, ElfSkill, PoisonArrown);
    PAIR(t, e, ElfSkill, FocusShot);
    t.Plasma(e, &SkillSettings::ElfSkill);
    t.Add(e, "BlessConstA", FIELD(BlessConstA), true);
    t.Add(e, "BlessTimeConstA", FIELD(BlessTimeConstA));

    const char* l = "DarkLord";
    PAIR(t, l, DarkLordSkill, ForceWave);
    PAIR(t, l, DarkLordSkill, FireBurst);
    PAIR(t, l, DarkLordSkill, ElectricsSpark);
    PAIR(t, l, DarkLordSkill, FireBlast);
    PAIR(t, l, DarkLordSkill, FireScream);
    PAIR(t, l, DarkLordSkill, ChaoticDiseier);
    PAIR(t, l, DarkLordSkill, DarkHorse);
    PAIR(t, l, DarkLordSkill, WindSoul);
    t.Plasma(l, &SkillSettings::DarkLordSkill);
    t.Add(l, "PlasmaStormDamageConstE", FIELD(DarkLordSkill.PlasmaStormDamageConstE), true);
    t.Add(l, "BonusDef", FIELD(DarkLordBonusDef));
    t.Add(l, "BonusLife", FIELD(DarkLordBonusLife));
    t.Add(l, "Duration", FIELD(DarkLordDuration));

    const char* u = "Summoner";
    PAIR(t, u, SummonerSkill, ChainLighting);
    PAIR(t, u, SummonerSkill, DrainLife);
    PAIR(t, u, SummonerSkill, LightingSock);
    PAIR(t, u, SummonerSkill, BookSahamutt);
    PAIR(t, u, SummonerSkill, BookNeil);
    PAIR(t, u, SummonerSkill, BookPollution);
    PAIR(t, u, SummonerSkill, FireBeast);
    PAIR(t, u, SummonerSkill, AquaBeast);
    t.Plasma(u, &SkillSettings::SummonerSkill);
    t.Add(u, "EffectTime1_PvP", FIELD(SummonerSkill.EffectTime1_PvP));
    t.Add(u, "EffectTime2_PvP", FIELD(SummonerSkill.EffectTime2_PvP), true);
    t.Add(u, "EffectTime3_PvP", FIELD(SummonerSkill.EffectTime3_PvP));
    t.Add(u, "EffectTime1_PvM", FIELD(SummonerSkill.EffectTime1_PvM));
    t.Add(u, "EffectTime2_PvM", FIELD(SummonerSkill.EffectTime2_PvM), true);
    t.Add(u, "EffectTime3_PvM", FIELD(SummonerSkill.EffectTime3_PvM));
    t.Add(u, "InnovationSkillUseAllMap", FIELD(InnovationSkillUseAllMap));
    t.Add(u, "WeaknessSkillUseAllMap", FIELD(WeaknessSkillUseAllMap));

    const char* m = "MagicGladiator";
    PAIR(t, m, MagicGladiatorSkill, FlameStrike);
    PAIR(t, m, MagicGladiatorSkill, GiganticStorm);
    PAIR(t, m, MagicGladiatorSkill, FireSlash);
    PAIR(t, m, MagicGladiatorSkill, PowerSlash);
    PAIR(t, m, MagicGladiatorSkill, IceBlood);
    PAIR(t, m, MagicGladiatorSkill, FireBlood);
    PAIR(t, m, MagicGladiatorSkill, DarkBlast);
    PAIR(t, m, MagicGladiatorSkill, MeteorStrike);
    PAIR(t, m, MagicGladiatorSkill, TwistingSlash);
    t.Plasma(m, &SkillSettings::MagicGladiatorSkill);

    const char* r = "RageFighter";
    PAIR(t, r, RageFighterSkill, KillingBlow);
    PAIR(t, r, RageFighterSkill, UpperBeast);
    PAIR(t, r, RageFighterSkill, PhoenixShot);
    PAIR(t, r, RageFighterSkill, ChainDrive);
    PAIR(t, r, RageFighterSkill, DarkSide);
    PAIR(t, r, RageFighterSkill, DragonRoar);
    PAIR(t, r, RageFighterSkill, DragonSlash);
    PAIR(t, r, RageFighterSkill, Charge);
    PAIR(t, r, RageFighterSkill, DarkPhoenixShot);
    t.Plasma(r, &SkillSettings::RageFighterSkill);
    t.Add(r, "IgnoreDefenseEffectStart", FIELD(RageFighterSkill.IgnoreDefenseEffectStart));
    t.Add(r, "IgnoreDefenseEffectSub", FIELD(RageFighterSkill.IgnoreDefenseEffectSub));
    t.Add(r, "IgnoreDefenseEffectDiv", FIELD(RageFighterSkill.IgnoreDefenseEffectDiv), true);
    t.Add(r, "IgnoreDefenseEffectMax", FIELD(RageFighterSkill.IgnoreDefenseEffectMax));
    t.Add(r, "IncreaseHealthEffectStart", FIELD(RageFighterSkill.IncreaseHealthEffectStart));
    t.Add(r, "IncreaseHealthEffectSub", FIELD(RageFighterSkill.IncreaseHealthEffectSub));
    t.Add(r, "IncreaseHealthEffectDiv", FIELD(RageFighterSkill.IncreaseHealthEffectDiv), true);
    t.Add(r, "IncreaseHealthEffectMax", FIELD(RageFighterSkill.IncreaseHealthEffectMax));
    t.Add(r, "IncreaseHealthTimeStart", FIELD(RageFighterSkill.IncreaseHealthTimeStart));
    t.Add(r, "IncreaseHealthTimeDiv", FIELD(RageFighterSkill.IncreaseHealthTimeDiv), true);
    t.Add(r, "IncreaseHealthTimeMax", FIELD(RageFighterSkill.IncreaseHealthTimeMax));
    t.Add(r, "IncreaseBlockEffectStart", FIELD(RageFighterSkill.IncreaseBlockEffectStart));
    t.Add(r, "IncreaseBlockEffectSub", FIELD(RageFighterSkill.IncreaseBlockEffectSub));
    t.Add(r, "IncreaseBlockEffectDiv", FIELD(RageFighterSkill.IncreaseBlockEffectDiv), true);
    t.Add(r, "IncreaseBlockEffectMax", FIELD(RageFighterSkill.IncreaseBlockEffectMax));
    t.Add(r, "IncreaseBlockTimeStart", FIELD(RageFighterSkill.IncreaseBlockTimeStart));
    t.Add(r, "IncreaseBlockTimeDiv", FIELD(RageFighterSkill.IncreaseBlockTimeDiv), true);
    t.Add(r, "IncreaseBlockTimeMax", FIELD(RageFighterSkill.IncreaseBlockTimeMax));

    const char* g = "GrowLancer";
    PAIR(t, g, GrowLancerSkill, HarshStrike);
    PAIR(t, g, GrowLancerSkill, Breche);
    PAIR(t, g, GrowLancerSkill, SpinStep);
    PAIR(t, g, GrowLancerSkill, MaginPin);
    PAIR(t, g, GrowLancerSkill, ShinningPeak);
    t.Plasma(g, &SkillSettings::GrowLancerSkill);
    t.Add(g, "WrathDamageInc", FIELD(WrathDamageInc));
    t.Add(g, "WrathDefenseDec", FIELD(WrathDefenseDec));
    t.Add(g, "WrathDuration", FIELD(WrathDuration));
    t.Add(g, "ObsidianConst", FIELD(ObsidianConst), true);
    t.Add(g, "ObsidianTimeConst", FIELD(ObsidianTimeConst));
    return t;
}

KeyTable EventItemDropKeys()
{
    KeyTable t;
    const char* s = "EventitemDrop";
    t.Add(s, "BombHuntEventOn", FIELD(BombHuntEventOn), false, true);
    t.Add(s, "BombHuntEventEndYear", FIELD(BombHuntEventEnd.wYear));
    t.Add(s, "BombHuntEventEndMonth", FIELD(BombHuntEventEnd.wMonth));
    t.Add(s, "BombHuntEventEndDay", FIELD(BombHuntEventEnd.wDay));
    t.Add(s, "BombHuntEventEndHour", FIELD(BombHuntEventEnd.wHour));
    t.Add(s, "BombHuntEventEndMinute", FIELD(BombHuntEventEnd.wMinute));
    t.Add(s, "IsEventInventoryOpen", FIELD(IsEventInventoryOpen), false, true);
    t.Add(s, "EventInventoryEndYear", FIELD(EventInventoryEnd.wYear));
    t.Add(s, "EventInventoryEndMonth", FIELD(EventInventoryEnd.wMonth));
    t.Add(s, "EventInventoryEndDay", FIELD(EventInventoryEnd.wDay));
    t.Add(s, "EventInventoryEndHour", FIELD(EventInventoryEnd.wHour));
    t.Add(s, "EventInventoryEndMinute", FIELD(EventInventoryEnd.wMinute));
    t.Add(s, "EnableEventNPCTalk", FIELD(EnableEventNPCTalk));
    t.Add(s, "LuckyCoinEventOn", FIELD(LuckyCoinEventOn), false, true);
    return t;
}

class SettingsKeysTest : public SettingsFixture
{
protected:
    std::unique_ptr<CConfigArdo> store_ = std::make_unique<CConfigArdo>();
};
} // namespace

TEST_F(SettingsKeysTest, EverySkillKeyLandsInItsOwnField)
{
    const KeyTable keys = SkillKeys();
    Write("Data/ValdorSkill.ini", keys.File());
    store_->LoadValdorSkill();
    keys.ExpectEveryField(*store_);
}

TEST_F(SettingsKeysTest, ASkillFileOfZerosRefusesEveryDivisorInTheFilesOrder)
{
    const KeyTable keys = SkillKeys();
    Write("Data/ValdorSkill.ini", keys.File(true));
    store_->LoadValdorSkill();
    std::vector<std::string> refused;
    const std::string prefix = "[.//Data//ValdorSkill.ini] ";
    for (const std::string& line : log_->Lines())
    {
        const size_t at = line.find(prefix);
        const size_t end = line.find(" is 0 but is a divisor: 1 is used");
        if (at != std::string::npos && end != std::string::npos)
            refused.push_back(line.substr(at + prefix.size(), end - at - prefix.size()));
    }
    EXPECT_EQ(refused, keys.DivisorKeys());
}

TEST_F(SettingsKeysTest, EveryEventItemDropKeyLandsInItsOwnField)
{
    const KeyTable keys = EventItemDropKeys();
    Write("../Data/Items/Drops/EventitemDrop.ini", keys.File());
    store_->LoadEventItemDrop();
    keys.ExpectEveryField(*store_);
}

TEST_F(SettingsKeysTest, EveryPlayerKillAttributeLandsInItsOwnField)
{
    // Numbers of their own; the switches alternate so that two of them swapped would show.
    Write("../Data/Character/PlayerKillSystem.xml",
          "<PlayerKillSystem PointDeductionDivisor=\"201\" MurdererPointIncrease=\"202\" DisablePKLevelIncrease=\"1\""
          " DisablePenalty=\"0\" PKCanUseshops=\"1\" DropExpensiveItems=\"0\" MaxItemLevelDrop=\"203\">"
          "<PKClearCommand Enable=\"0\" Cost=\"204\" CostMultiplyByKillCount=\"1\"/>"
          "<OutlawWarning SilenceRepeats=\"1\" FirstKillTime=\"205\" SecondKillTime=\"206\" ThirdKillTime=\"207\""
          " TimePerKill=\"208\"/>"
          "<General>"
          "<PK Level=\"5\" ReqPoint=\"211\" ItemLoseRateOnMonsterKill=\"212\" ItemLoseRateOnPlayerKill=\"213\""
          " ZenDeductionRateOnMonsterKill=\"214\" ZenDeductionRateOnPlayerKill=\"215\" WarpChargeMultiplier=\"216\""
          " CanSummonByDarkLord=\"1\"/>"
          "<PK Level=\"2\" ReqPoint=\"221\" CanSummonByDarkLord=\"0\"/>"
          "</General>"
          "<ExpDeduction><PK Level=\"5\"><LevelRange Start=\"231\" End=\"232\" DeductionRate=\"233\"/></PK>"
          "</ExpDeduction></PlayerKillSystem>");
    CConfigread cfg;
    cfg.LoadPKSettings();
    EXPECT_EQ(cfg.PointDeductionDivisor, 201);
    EXPECT_EQ(cfg.MurdererPointIncrease, 202);
    EXPECT_TRUE(cfg.DisablePKLevelIncrease);
    EXPECT_FALSE(cfg.DisablePenalty);
    EXPECT_TRUE(cfg.PKCanUseshops);
    EXPECT_FALSE(cfg.DropExpensiveItems);
    EXPECT_EQ(cfg.MaxItemLevelDrop, 203);
    EXPECT_FALSE(cfg.PKClearCommandEnable);
    EXPECT_EQ(cfg.PKClearCommandCost, 204);
    EXPECT_TRUE(cfg.CostMultiplyByKillCount);
    EXPECT_TRUE(cfg.OutlawWarningSilent);
    EXPECT_EQ(cfg.OutlawTime[0], 205);
    EXPECT_EQ(cfg.OutlawTime[1], 206);
    EXPECT_EQ(cfg.OutlawTime[2], 207);
    EXPECT_EQ(cfg.OutlawTimePerKill, 208);
    const PKLevelSettings& five = cfg.PKLevels[5];
    EXPECT_EQ(five.Level, 5);
    EXPECT_EQ(five.ReqPoint, 211);
    EXPECT_EQ(five.ItemLoseRateOnMonsterKill, 212);
    EXPECT_EQ(five.ItemLoseRateOnPlayerKill, 213);
    EXPECT_EQ(five.ZenDeductionRateOnMonsterKill, 214);
    EXPECT_EQ(five.ZenDeductionRateOnPlayerKill, 215);
    EXPECT_EQ(five.WarpChargeMultiplier, 216);
    EXPECT_TRUE(five.CanSummonByDarkLord);
    EXPECT_EQ(cfg.PKLevels[2].ReqPoint, 221);
    EXPECT_EQ(cfg.PKLevels[2].WarpChargeMultiplier, 0) << "a missing attribute reads 0";
    EXPECT_FALSE(cfg.PKLevels[2].CanSummonByDarkLord);
    ASSERT_EQ(five.ExpDeduction.size(), 1u);
    EXPECT_EQ(five.ExpDeduction[0].Start, 231);
    EXPECT_EQ(five.ExpDeduction[0].End, 232);
    EXPECT_EQ(five.ExpDeduction[0].DeductionRate, 233);
}
