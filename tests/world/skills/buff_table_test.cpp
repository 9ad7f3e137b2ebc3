// The buff table: its two sections, the lookups by number and item code, the refused and cut rows, and a file
// that does not parse.
#include "skills_fixture.h"

#include <set>
#include <sstream>

namespace
{
using BuffTable = SkillsTest;
} // namespace

TEST_F(BuffTable, LookupsFindTheFirstRowOfANumberOrAnItem)
{
    LoadBuffs(R"(<BuffEffectManager><General>
      <Buff Index="7" EffectType="3" ItemType="7" ItemIndex="3" Name="first" Type="1" ClearType="4"/>
      <Buff Index="7" EffectType="9" Name="second"/>
      <Buff Index="0x08" EffectType="3" ItemType="7" ItemIndex="3"/>
      <Buff Index="263" EffectType="5"/>
    </General><Period>
      <Buff Index="7" EffectType1="1" EffectValue1="70000" EffectType2="2" EffectValue2="3" Duration="90"/>
    </Period></BuffEffectManager>)");
    const BuffEffectInfo* seven = gBuffScriptLoader.GetBuffData(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_STREQ(seven->Name, "first");
    EXPECT_EQ(seven->ClearType, 4);
    EXPECT_EQ(gBuffScriptLoader.GetBuffDataFromItemCode(7 * 512 + 3), seven);
    EXPECT_EQ(gBuffScriptLoader.FindBuffByItemCode(3587), seven);
    ASSERT_NE(gBuffScriptLoader.GetBuffData(8), nullptr);
    // 263 keeps its low 8 bits: buff 7, behind the first row of 7.
    EXPECT_EQ(gBuffScriptLoader.GetBuffData(263), seven);
    EXPECT_EQ(gBuffScriptLoader.GetBuffData(9), nullptr);
    const PeriodBuffInfo* period = gBuffScriptLoader.GetPeriodBuffData(7);
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->EffectValue1, static_cast<uint16_t>(70000));
    EXPECT_EQ(period->Duration, 90);
    EXPECT_EQ(gBuffScriptLoader.GetPeriodBuffData(263), nullptr);
}

TEST_F(BuffTable, BuffNumbersZeroAndTwoHundredFiftyFiveAreRefused)
{
    LoadBuffs(R"(<BuffEffectManager><General><Buff Index="0"/><Buff Index="255"/><Buff Index="3"/></General>
      </BuffEffectManager>)");
    EXPECT_EQ(gBuffScriptLoader.BuffCount(), 1);
    EXPECT_EQ(gBuffScriptLoader.GetBuffData(255), nullptr);
    EXPECT_EQ(gBuffScriptLoader.GetBuffData(0), nullptr);
    EXPECT_TRUE(Logged("buff number 255 refused"));
}

TEST_F(BuffTable, RowsPastTheTableAndTextsPastTheirFieldsAreCut)
{
    std::ostringstream xml;
    xml << "<BuffEffectManager><General>";
    for (int i = 0; i < 260; ++i)
        xml << "<Buff Index=\"" << (i % 254) + 1 << "\" Name=\"" << std::string(70, 'n') << "\" Description=\""
            << std::string(310, 'd') << "\"/>";
    xml << "</General></BuffEffectManager>";
    LoadBuffs(xml.str());
    EXPECT_EQ(gBuffScriptLoader.BuffCount(), MAX_BUFF_EFFECT_INFO);
    EXPECT_TRUE(Logged("5 rows past the first 255 of a section left out"));
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string(row->Name).size(), 59u);
    EXPECT_EQ(std::string(row->Description).size(), 299u);
}

TEST_F(BuffTable, AFileThatDoesNotParseIsReportedAndKeepsTheTable)
{
    LoadBuffs("<BuffEffectManager><General><Buff");
    EXPECT_TRUE(Logged("the buff table is kept as it was"));
    EXPECT_NE(gBuffScriptLoader.GetBuffData(1), nullptr);
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    EXPECT_TRUE(Add(u, 1, 1, 5));
}

TEST_F(BuffTable, TheSampleTableGivesEveryEffectTypeWithARuleInItsPeriodBuffs)
{
    gBuffScriptLoader.Load(skilltest::SampleData("BuffEffectManager.xml"));
    std::set<int> types;
    for (int buff = 1; buff < 255; ++buff)
    {
        const PeriodBuffInfo* p = gBuffScriptLoader.GetPeriodBuffData(buff);
        if (p == nullptr)
            continue;
        EXPECT_NE(gBuffScriptLoader.GetBuffData(buff), nullptr) << buff;
        types.insert(p->EffectType1);
        types.insert(p->EffectType2);
    }
    for (int type : {1, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 18, 19, 21, 22, 24, 26, 28, 31, 32, 33, 34, 57, 58, 66, 67,
                     70, 71, 74, 75, 77, 78, 79, 80, 85, 86, 90, 93, 94, 101, 102, 104, 239})
        EXPECT_TRUE(types.count(type)) << type;
}
