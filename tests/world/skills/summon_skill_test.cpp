// The summon-skill settings and skill 63, the transformation rings, and the data texts filled without printf.
#include "routines_fixture.h"

#include "world/data/items/item.h"
#include "world/objects/world_texts.h"
#include "world/skills/summon_skill.h"
#include "world/skills/transform_ring.h"

#include <string>

namespace
{
// The notice texts (C1 0D, text from byte 13) a user received.
std::vector<std::string> NoticeTexts(const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<std::string> out;
    for (const auto& f : frames)
        if (f.size() > 13)
            out.emplace_back(reinterpret_cast<const char*>(f.data() + 13));
    return out;
}
} // namespace

class SummonSkillTest : public RoutinesTest
{
protected:
    void SetUp() override
    {
        RoutinesTest::SetUp();
        saved_ = gSummonSkillSettings;
    }
    void TearDown() override
    {
        gSummonSkillSettings = saved_;
        RoutinesTest::TearDown();
    }
    void Load(const std::string& xml) { CObjUseSkill::LoadSummonSkillData(dir_.Write("SummonSkill.xml", xml)); }
    std::vector<std::string> Notices(int index) { return NoticeTexts(FramesTo(index, 0xC1, 0x0D)); }

    std::array<SummonSkillSettings, SUMMON_SKILL_MAPS> saved_{};
};

TEST_F(SummonSkillTest, TheLoaderResetsTheSwitchesSkipsBadMapsAndKeepsTextsShort)
{
    gSummonSkillSettings[5].EnableSkill = 1;
    gSummonSkillSettings[5].MinLvlSkillMove = 9;
    std::strcpy(gSummonSkillSettings[5].MessageSendToDL, "kept");
    const std::string longText(150, 'a');
    Load(R"(<SummonSkill>
        <Map Number="0x3" EnableSkill="yes" MinLvlSkillMove="40" EnableUseML="t" MessageSendToDL=")" + longText + R"("/>
        <Other Number="117" EnableSkill="1"/>
        <Other Number="4" EnableSkill="0" MinLvlSkillMove="7"/>
    </SummonSkill>)");
    EXPECT_EQ(gSummonSkillSettings[3].EnableSkill, 1);
    EXPECT_EQ(gSummonSkillSettings[3].EnableUseML, 1);
    EXPECT_EQ(gSummonSkillSettings[3].MinLvlSkillMove, 40);
    EXPECT_EQ(std::string(gSummonSkillSettings[3].MessageSendToDL), std::string(99, 'a'));
    EXPECT_TRUE(Logged("[SummonSkill] Invalid MapNumber (117)"));
    EXPECT_EQ(gSummonSkillSettings[4].MinLvlSkillMove, 7); // any sibling after the first Map counts
    EXPECT_EQ(gSummonSkillSettings[5].EnableSkill, 0);
    EXPECT_EQ(gSummonSkillSettings[5].MinLvlSkillMove, 0);
    EXPECT_STREQ(gSummonSkillSettings[5].MessageSendToDL, "kept");

    CObjUseSkill::LoadSummonSkillData(dir_.Path().string() + "/missing.xml");
    EXPECT_TRUE(Logged("Failed to load"));
    EXPECT_EQ(gSummonSkillSettings[3].EnableSkill, 0);
}

TEST_F(SummonSkillTest, TheSampleFileLoads)
{
    CObjUseSkill::LoadSummonSkillData(skilltest::SampleData("Warps/SummonSkill.xml"));
    EXPECT_FALSE(Logged("Failed to load"));
    EXPECT_EQ(gSummonSkillSettings[0].EnableSkill, 1);
    EXPECT_GT(gSummonSkillSettings[0].MinLvlSkillMove, 0);
}

TEST_F(SummonSkillTest, AMemberBelowTheLevelStopsTheCallAfterTheOnesBeforeHim)
{
    Load(R"(<SummonSkill><Map Number="0" EnableSkill="1" MinLvlSkillMove="50" EnableUseML="0"
        MessageSendToDL="%s: a member is too weak on map %d."
        MessageSendToMemberParty="%s, train first."/></SummonSkill>)");
    OBJECT_DATA& k = Caster(63, 4);
    const int levels[] = {60, 40, 60, 60};
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "M" + std::to_string(i + 1);
        UserAt(kCaster + 1 + i, name.c_str(), 20, 20).Level = static_cast<int16_t>(levels[i]);
    }
    gParty.SetMembersForTest(1, {kCaster, kCaster + 1, kCaster + 2, kCaster + 3, kCaster + 4});
    for (int i = 0; i < 5; ++i)
        gObj[kCaster + i].PartyNumber = 1;
    ClearSent();
    EXPECT_FALSE(CObjUseSkill::SkillSummonParty(kCaster, Slot()));
    const OBJECT_DATA& first = gObj[kCaster + 1];
    EXPECT_EQ(first.DelayedMoveCountdown, 5);
    EXPECT_EQ(first.DelayedMoveMap, 0);
    EXPECT_LE(std::abs(first.DelayedMoveX - k.X), 4);
    EXPECT_EQ(gObj[kCaster + 2].DelayedMoveCountdown, 0);
    EXPECT_EQ(gObj[kCaster + 3].DelayedMoveCountdown, 0);
    EXPECT_EQ(Notices(kCaster + 2), (std::vector<std::string>{"M2, train first."}));
    EXPECT_EQ(Notices(kCaster), (std::vector<std::string>{"Kael: a member is too weak on map 0."}));
    EXPECT_TRUE(Announcements().empty());

    // The master level counts with the level where the map says so.
    gSummonSkillSettings[0].EnableUseML = 1;
    gObj[kCaster + 2].mLevel = 15;
    ClearSent();
    EXPECT_TRUE(CObjUseSkill::SkillSummonParty(kCaster, Slot()));
    EXPECT_EQ(gObj[kCaster + 4].DelayedMoveCountdown, 5);
    EXPECT_EQ(Announcements(), (std::vector<Announced>{{kCaster, 63, kCaster, true}}));
}

TEST_F(SummonSkillTest, RefusingMapsAndAClosedMapStopTheCall)
{
    Load(R"(<SummonSkill><Map Number="0" EnableSkill="0"/><Map Number="3" EnableSkill="1"/></SummonSkill>)");
    OBJECT_DATA& k = Caster(63, 4);
    UserAt(kCaster + 1, "Ann", 2, 0);
    gParty.SetMembersForTest(1, {kCaster, kCaster + 1, -1, -1, -1});
    k.PartyNumber = gObj[kCaster + 1].PartyNumber = 1;
    EXPECT_FALSE(CObjUseSkill::SkillSummonParty(kCaster, Slot())); // switched off: silent
    EXPECT_TRUE(Notices(kCaster + 1).empty());
    k.MapNumber = 9; // never on this map: the member is told
    EXPECT_FALSE(CObjUseSkill::SkillSummonParty(kCaster, Slot()));
    EXPECT_EQ(Notices(kCaster + 1).size(), 1u);
    k.MapNumber = 3;
    k.m_IfState.use = 1; // busy
    EXPECT_FALSE(CObjUseSkill::SkillSummonParty(kCaster, Slot()));
    EXPECT_EQ(Notices(kCaster + 1).size(), 2u);
    EXPECT_EQ(gObj[kCaster + 1].DelayedMoveCountdown, 0);
    // Without a party the skill is only announced.
    k.PartyNumber = -1;
    ClearSent();
    EXPECT_TRUE(CObjUseSkill::SkillSummonParty(kCaster, Slot()));
    EXPECT_EQ(Announcements().size(), 1u);
}

TEST_F(SummonSkillTest, FieldsOfTheDataTextsAreFilledWithoutPrintf)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    const Case cases[] = {
        {"%s on map %d", {"Kael", "3"}, "Kael on map 3"},
        {"%-10s|%05d|100%%", {"Kael", "7"}, "Kael|7|100%"},
        {"%n%s%x%p", {"a", "b"}, "%nab%p"},
        {"%s %s %s", {"one"}, "one %s %s"},
        {"trailing %", {}, "trailing %"},
        {"%ld and %lls", {"1", "2"}, "1 and 2"},
    };
    for (const Case& c : cases)
    {
        const std::string filled = c.values.empty()   ? FillTextFields(c.text, {})
                                   : c.values.size() == 1 ? FillTextFields(c.text, {c.values[0]})
                                                          : FillTextFields(c.text, {c.values[0], c.values[1]});
        EXPECT_EQ(filled, c.filled) << c.text;
    }
    // A data text full of conversions reaches the user as it stands, with the names in place.
    Load(R"(<SummonSkill><Map Number="0" EnableSkill="1" MinLvlSkillMove="500"
        MessageSendToDL="%s %n %x %d %s %p" MessageSendToMemberParty="%s%s%s%s"/></SummonSkill>)");
    Caster(63, 4);
    UserAt(kCaster + 1, "Ann", 2, 0);
    gParty.SetMembersForTest(1, {kCaster, kCaster + 1, -1, -1, -1});
    gObj[kCaster].PartyNumber = gObj[kCaster + 1].PartyNumber = 1;
    CObjUseSkill::SkillSummonParty(kCaster, Slot());
    EXPECT_EQ(Notices(kCaster), (std::vector<std::string>{"Kael %n 0 %d %s %p"}));
    EXPECT_EQ(Notices(kCaster + 1), (std::vector<std::string>{"Ann%s%s%s"}));
}

namespace
{
struct Ring
{
    int code = -1;
    int level = 0;
    float durability = 0;
};

struct RingCase
{
    const char* name;
    Ring left;
    Ring right;
    int authority;
    int look;
};

const RingCase kRingCases[] = {
    {"no ring, no look", {}, {}, 0, -1},
    {"the level ring by its level", {6666, 3, 10}, {}, 0, 8},
    {"the level ring of level 6 only for a game master", {6666, 6, 10}, {}, 0, -1},
    {"the level ring of level 6 for a game master", {6666, 6, 10}, {}, 0x20, 275},
    {"a worn-out left level ring leaves the right one", {6666, 0, 0}, {6666, 1, 5}, 0, 7},
    {"6695 left and 6696 right", {6695, 0, 5}, {6696, 0, 5}, 0, 372},
    {"6696 left and 6695 right", {6696, 0, 5}, {6695, 0, 5}, 0, 373},
    {"a worn-out later ring cancels an earlier one", {6724, 0, 5}, {6732, 0, 0}, 0, -1},
    {"a later ring replaces an earlier one", {6724, 0, 5}, {6732, 0, 5}, 0, 503},
    {"a table ring replaces the level ring", {6666, 2, 5}, {6924, 0, 5}, 0, 706},
};

void Wear(OBJECT_DATA& u, int position, const Ring& r)
{
    CItem& item = u.pInventory[position];
    item.m_Code = r.code;
    item.m_Level = static_cast<int16_t>(r.level);
    item.m_Durability = r.durability;
}
} // namespace

TEST_F(RoutinesTest, TheRingsGiveTheirLookInTableOrder)
{
    for (const RingCase& c : kRingCases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& u = Caster(0, 1);
        u.Authority = c.authority;
        u.KillCounter = 4;
        Wear(u, 10, c.left);
        Wear(u, 11, c.right);
        ClearSent();
        EXPECT_EQ(gObjCheckTransformRing(kCaster), 1); // from no look to any, or to none again
        EXPECT_EQ(u.SkinClass, c.look);
        EXPECT_EQ(FramesTo(kCaster, 0xC1, 0xB8), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xB8, 0x01, 4}}));
        if (c.look >= 0)
        {
            EXPECT_EQ(gObjCheckTransformRing(kCaster), 0);
        }
    }
    EXPECT_EQ(gObjCheckTransformRing(0), 0); // not a user
}

TEST_F(RoutinesTest, LeavingALookTakesBackWhatItGave)
{
    OBJECT_DATA& u = Caster(0, 1);
    Wear(u, 10, {6697, 0, 5});
    ASSERT_EQ(gObjCheckTransformRing(kCaster), 1);
    u.DamageLeftMin = u.DamageLeftMax = u.DamageRightMin = u.DamageRightMax = 100;
    u.MagicDamageMin = u.MagicDamageMax = 50;
    Wear(u, 10, {});
    ASSERT_EQ(gObjCheckTransformRing(kCaster), 1);
    for (int figure : {u.DamageLeftMin, u.DamageLeftMax, u.DamageRightMin, u.DamageRightMax})
        EXPECT_EQ(figure, 80);
    EXPECT_EQ(u.MagicDamageMin, 30);
    EXPECT_EQ(u.MagicDamageMax, 30);

    Wear(u, 10, {6666, 5, 5});
    ASSERT_EQ(gObjCheckTransformRing(kCaster), 1);
    ASSERT_EQ(u.SkinClass, 41);
    u.AddLife = 70;
    ClearSent();
    Wear(u, 10, {});
    ASSERT_EQ(gObjCheckTransformRing(kCaster), 1);
    EXPECT_EQ(u.AddLife, 0);
    const auto refills = FramesTo(kCaster, 0xC1, 0x26);
    ASSERT_EQ(refills.size(), 2u);
    EXPECT_EQ(refills[0][3], 0xFF);
    EXPECT_EQ(refills[1][3], 0xFE);
}
