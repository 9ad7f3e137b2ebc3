// The class base statistics table of "Character\DefaultClassType.xml".
#include "combat_fixture.h"
#include "support/temp_dir.h"
#include "world/data/combat/default_class_info.h"

#include <gtest/gtest.h>

namespace
{
const char* kTwoClasses = R"(<?xml version="1.0"?>
<DefaultClassInfo>
  <Class Index="3" Strength="26" Dexterity="0x10" Vitality=" -5" Energy="26" Leadership="1" MaxLife="110.5"
    VitalityToLife="2.5" EnergyToMana="1.25" StartGate="17"/>
  <Class Index="3" Strength="40"/>
  <Other Index="1" Strength="28" Energy="10" VitalityToLife="3"/>
  <Class Index="8" Strength="99"/>
  <Class Index="-1" Strength="99"/>
</DefaultClassInfo>
)";

TEST(DefaultClassInfo, LaterRecordOfAnIndexReplacesTheEarlierAndSiblingsOfAnyNameCount)
{
    TempDir dir;
    CDefaultClassInfo info;
    info.LoadData(dir.Write("DefaultClassType.xml", kTwoClasses));
    EXPECT_EQ(40, info.GetDefaultStat(3, STAT_STRENGTH));
    EXPECT_EQ(0, info.GetDefaultStat(3, STAT_DEXTERITY)); // the whole first record was replaced
    EXPECT_EQ(28, info.GetDefaultStat(1, STAT_STRENGTH));
    EXPECT_EQ(10, info.GetDefaultStat(1, STAT_ENERGY));
    EXPECT_FLOAT_EQ(3.0f, info.GetVitalityToLife(1));
    EXPECT_FLOAT_EQ(0.0f, info.GetVitalityToLife(3));
}

TEST(DefaultClassInfo, ReadsHexadecimalSignedAndRealAttributes)
{
    TempDir dir;
    CDefaultClassInfo info;
    info.LoadData(dir.Write("DefaultClassType.xml", R"(<DefaultClassInfo>
  <Class Index="2" Strength="22" Dexterity="0x10" Vitality=" -5" Leadership="7" MaxLife="80.5" LevelMana="1.5"
    VitalityToLife="2.25" EnergyToMana="1.5" StartGate="27"/>
</DefaultClassInfo>)"));
    const DefaultClassRecord* r = info.Get(2);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(2, r->Class);
    EXPECT_EQ(16, r->Dexterity);
    EXPECT_EQ(-5, r->Vitality);
    EXPECT_EQ(7, info.GetDefaultStat(2, STAT_LEADERSHIP));
    EXPECT_FLOAT_EQ(80.5f, r->MaxLife);
    EXPECT_FLOAT_EQ(1.5f, r->LevelMana);
    EXPECT_FLOAT_EQ(2.25f, info.GetVitalityToLife(2));
    EXPECT_FLOAT_EQ(1.5f, info.GetEnergyToMana(2));
    EXPECT_EQ(27, r->StartGate);
}

TEST(DefaultClassInfo, OutOfRangeCodesGiveZero)
{
    CDefaultClassInfo info;
    info.LoadData(combattest::SampleData("Character/DefaultClassType.xml"));
    EXPECT_NE(0, info.GetDefaultStat(2, STAT_STRENGTH));
    EXPECT_EQ(0, info.GetDefaultStat(2, 5));
    EXPECT_EQ(0, info.GetDefaultStat(2, -1));
    EXPECT_EQ(0, info.GetDefaultStat(8, STAT_STRENGTH));
    EXPECT_EQ(0, info.GetDefaultStat(-1, STAT_STRENGTH));
    EXPECT_EQ(nullptr, info.Get(8));
}

TEST(DefaultClassInfo, SampleFileHoldsEveryClass)
{
    CDefaultClassInfo info;
    info.LoadData(combattest::SampleData("Character/DefaultClassType.xml"));
    for (int cls = 0; cls < MAX_CHARACTER_CLASS; ++cls)
    {
        SCOPED_TRACE(cls);
        EXPECT_EQ(cls, info.Get(cls)->Class);
        EXPECT_GT(info.GetDefaultStat(cls, STAT_STRENGTH), 0);
        EXPECT_GT(info.GetVitalityToLife(cls), 0.0f);
        EXPECT_GT(info.GetEnergyToMana(cls), 0.0f);
    }
}

// A broken file must not leave every class at zero stats.
TEST(DefaultClassInfo, FileThatDoesNotParseKeepsThePreviousTable)
{
    TempDir dir;
    CDefaultClassInfo info;
    info.LoadData(dir.Write("DefaultClassType.xml", kTwoClasses));
    info.LoadData(dir.Write("Broken.xml", "<DefaultClassInfo><Class Index=\"3\" Strength=\"1\""));
    EXPECT_EQ(40, info.GetDefaultStat(3, STAT_STRENGTH));
    info.LoadData(dir.File("Missing.xml"));
    EXPECT_EQ(40, info.GetDefaultStat(3, STAT_STRENGTH));
}

TEST(DefaultClassInfo, ParsedFileWithoutRecordsClearsTheTable)
{
    TempDir dir;
    CDefaultClassInfo info;
    info.LoadData(dir.Write("DefaultClassType.xml", kTwoClasses));
    info.LoadData(dir.Write("Empty.xml", "<DefaultClassInfo/>"));
    EXPECT_EQ(0, info.GetDefaultStat(3, STAT_STRENGTH));
    info.LoadData(dir.Write("DefaultClassType.xml", kTwoClasses));
    info.LoadData(dir.Write("OtherRoot.xml", "<Classes><Class Index=\"3\" Strength=\"5\"/></Classes>"));
    EXPECT_EQ(0, info.GetDefaultStat(3, STAT_STRENGTH));
}
}
