// Stat specialisation: the loader of its data file, the five slots and the figures each code raises, the script's
// percentage, and the slot message of every recalculation.
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/calc_character.h"
#include "world/combat/stat_focus.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* kScript = R"(
function StatSpec_GetPercent(class, code, s, d, v, e, l, resets, grand)
	if code == 4 then return 10 + resets + grand end
	if code == 6 then return -5 end
	return 0
end
)";

class StatFocusTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        gConfigread.SetDataFolder(dir_.Path().string() + "/");
        ClearSlots();
    }
    void TearDown() override
    {
        gStatSpecialize.Enabled = false;
        AttackFixture::TearDown();
    }
    OBJECT_DATA& User() { return O(kAttacker); }
    StatSpecSlot* Slots() { return User().lpUserData->StatSpecSlots; }
    void ClearSlots()
    {
        for (int i = 0; i < MAX_STAT_SPEC_SLOT; ++i)
            Slots()[i] = StatSpecSlot{};
    }
    std::string DataFile(const std::string& body)
    {
        return dir_.Write("Character/StatSpecialize.xml", "<?xml version=\"1.0\"?>\n<StatSpecialize>" + body +
                                                                   "</StatSpecialize>");
    }
};

bool SlotIs(const StatSpecSlot& s, int code, int first, int second)
{
    return s.Code == code && s.Value1 == static_cast<uint16_t>(first) && s.Value2 == static_cast<uint16_t>(second);
}
} // namespace

TEST_F(StatFocusTest, PhysicalDamageGrowsByTheLeftHandsShares)
{
    OBJECT_DATA& u = User();
    u.DamageLeftMin = 100;
    u.DamageLeftMax = 200;
    u.DamageRightMin = 80;
    u.DamageRightMax = 150;
    gStatSpecialize.Apply(&u, 1, 10.0);
    EXPECT_EQ(u.DamageRightMin, 90);
    EXPECT_EQ(u.DamageLeftMin, 110);
    EXPECT_EQ(u.DamageRightMax, 170);
    EXPECT_EQ(u.DamageLeftMax, 220);
    EXPECT_TRUE(SlotIs(Slots()[0], 1, 10, 20));
}

TEST_F(StatFocusTest, EachCodeRaisesItsFigure)
{
    OBJECT_DATA& u = User();
    USER_DATA& d = *u.lpUserData;
    struct Case
    {
        int code;
        double percent;
        std::function<int()> figure;
        int before;
        int after;
    };
    u.Defense = 99;
    u.AttackSpeed = 50;
    u.DefenseSuccessRatePvM = 40;
    u.MagicDamageMin = 33;
    u.MagicDamageMax = 70;
    u.CurseDamageMin = 21;
    u.CurseDamageMax = 52;
    d.AttackSuccessRatePvM = 300;
    d.AttackSuccessRatePvP = 250.5;
    d.DefenseSuccessRatePvP = 120.0;
    const std::vector<Case> cases = {
        {4, -5.0, [&] { return u.Defense; }, 99, 95},
        {2, 10.0, [&] { return d.AttackSuccessRatePvM; }, 300, 330},
        {3, 10.0, [&] { return static_cast<int>(d.AttackSuccessRatePvP); }, 250, 275},
        {5, 7.0, [&] { return u.AttackSpeed; }, 50, 53},
        {6, 25.0, [&] { return u.DefenseSuccessRatePvM; }, 40, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        ClearSlots();
        EXPECT_EQ(c.figure(), c.before);
        gStatSpecialize.Apply(&u, c.code, c.percent);
        EXPECT_EQ(c.figure(), c.after);
        EXPECT_TRUE(SlotIs(Slots()[0], c.code, c.after - c.before, 0));
    }
    ClearSlots();
    gStatSpecialize.Apply(&u, 7, 50.0);
    EXPECT_DOUBLE_EQ(d.DefenseSuccessRatePvP, 180.0);
    gStatSpecialize.Apply(&u, 9, 10.0);
    EXPECT_EQ(u.MagicDamageMin, 36);
    EXPECT_EQ(u.MagicDamageMax, 77);
    EXPECT_TRUE(SlotIs(Slots()[1], 9, 3, 7));
    gStatSpecialize.Apply(&u, 10, 10.0);
    EXPECT_EQ(u.CurseDamageMin, 23);
    EXPECT_EQ(u.CurseDamageMax, 57);
    EXPECT_TRUE(SlotIs(Slots()[2], 10, 2, 5));
    // Code 8 and codes outside 1-10 take a slot and change nothing.
    gStatSpecialize.Apply(&u, 8, 10.0);
    gStatSpecialize.Apply(&u, 42, 10.0);
    EXPECT_TRUE(SlotIs(Slots()[3], 8, 0, 0));
    EXPECT_TRUE(SlotIs(Slots()[4], 42, 0, 0));
}

TEST_F(StatFocusTest, ASixthCodeFindsNoSlot)
{
    OBJECT_DATA& u = User();
    u.Defense = 100;
    for (int i = 0; i < 5; ++i)
        gStatSpecialize.Apply(&u, 8, 10.0);
    gStatSpecialize.Apply(&u, 4, 10.0);
    EXPECT_EQ(u.Defense, 100);
    for (int i = 0; i < MAX_STAT_SPEC_SLOT; ++i)
        EXPECT_EQ(Slots()[i].Code, 8);
}

TEST_F(StatFocusTest, TheLoaderReadsAtMostTwelveOptions)
{
    std::string body;
    for (int i = 1; i <= 13; ++i)
        body += "<Option ID=\"" + std::to_string(i) + "\" DW=\"" + (i % 2 ? "1" : "0") + "\"/>";
    body = "<Option ID=\"0x1F\" DK=\"yes\" Elf=\"t\" MG=\"0\" GL=\"True\"/>" + body;
    gStatSpecialize.LoadData(DataFile(body));
    EXPECT_TRUE(gStatSpecialize.Enabled);
    const StatSpecOption& first = gStatSpecialize.Options[0];
    EXPECT_EQ(first.ID, 31);
    EXPECT_TRUE(first.DK && first.Elf && first.GL);
    EXPECT_FALSE(first.DW || first.MG || first.SU);
    EXPECT_EQ(gStatSpecialize.Options[1].ID, 1);
    EXPECT_TRUE(gStatSpecialize.Options[1].DW);
    EXPECT_EQ(gStatSpecialize.Options[11].ID, 11);
}

TEST_F(StatFocusTest, ABrokenFileLeavesTheFeatureOff)
{
    gStatSpecialize.Enabled = true;
    const std::string path = dir_.Write("Character/StatSpecialize.xml", "<StatSpecialize><Option");
    gStatSpecialize.LoadData(path);
    EXPECT_FALSE(gStatSpecialize.Enabled);
    EXPECT_TRUE(Logged("Failed to load " + path + " file ("));
    EXPECT_FALSE(Logged("[StatSpecialize] Read ")) << "nothing was read";
    // No percentage is asked: the figure stays and no slot is used.
    dir_.Write("Character/Skills/StatSpec.lua", kScript);
    User().Defense = 100;
    gStatSpecialize.Calc(&User(), 4);
    EXPECT_EQ(User().Defense, 100);
    EXPECT_EQ(Slots()[0].Code, 0);
}

TEST_F(StatFocusTest, TheScriptGivesThePercentage)
{
    dir_.Write("Character/Skills/StatSpec.lua", kScript);
    gStatSpecialize.LoadData(DataFile("<Option ID=\"4\"/>"));
    ASSERT_TRUE(gStatSpecialize.Enabled);
    OBJECT_DATA& u = User();
    u.Defense = 200;
    u.lpUserData->Resets = 2;
    u.GrandResets = 3;
    gStatSpecialize.Calc(&u, 4);
    EXPECT_EQ(u.Defense, 230);
    // A percentage of 0 uses no slot.
    gStatSpecialize.Calc(&u, 1);
    EXPECT_EQ(Slots()[1].Code, 0);
    EXPECT_TRUE(SlotIs(Slots()[0], 4, 30, 0));
}

TEST_F(StatFocusTest, TheSlotMessagePacksTheUsedSlots)
{
    Slots()[1] = {4, 30, 0};
    Slots()[3] = {1, 10, 20};
    GCStatSpecializeInfoSend(&User());
    const Bytes expected = {0xC1, 34, 0x59, 0, 4, 0, 30, 0, 0, 0, 1, 0, 10, 0, 20, 0, 0, 0, 0, 0, 0, 0,
                            0,    0,  0,    0, 0, 0, 0,  0, 0, 0, 0, 0};
    EXPECT_EQ(SentTo(kAttacker, 0x59), std::vector<Bytes>{expected});
}

TEST_F(StatFocusTest, EveryRecalculationSendsTheSlots)
{
    // With the feature off the message carries five empty entries.
    sent_.clear();
    gObjCalCharacter.Recalculate(kAttacker);
    Bytes empty(34, 0);
    empty[0] = 0xC1;
    empty[1] = 34;
    empty[2] = 0x59;
    EXPECT_EQ(SentTo(kAttacker, 0x59), std::vector<Bytes>{empty});
}

// The two files are read under their own names; the names earlier copies of the sample data gave them are read
// only where those are absent, and the log names the files read.
TEST_F(StatFocusTest, TheFilesAreReadUnderTheirNamesBeforeTheOlderOnes)
{
    const auto script = [](int percent) {
        return "function StatSpec_GetPercent(class, code, s, d, v, e, l, resets, grand) return " +
               std::to_string(percent) + " end";
    };
    const std::string option = "<StatSpecialize><Option ID=\"4\"/></StatSpecialize>";
    const struct
    {
        const char* folder;
        bool dataNames;
        bool sampleNames;
        int defense; // after one specialisation of code 4 on 200
    } cases[] = {
        {"named", true, false, 220},
        {"older", false, true, 300},
        {"both", true, true, 220},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        const std::string folder = std::string(c.folder) + "/";
        if (c.dataNames)
        {
            dir_.Write(folder + "Character/StatSpecialize.xml", option);
            dir_.Write(folder + "Character/Skills/StatSpec.lua", script(10));
        }
        if (c.sampleNames)
        {
            dir_.Write(folder + "Character/StatFocus.xml", option);
            dir_.Write(folder + "Character/Skills/StatFocus.lua", script(50));
        }
        gConfigread.SetDataFolder(dir_.Path().string() + "/" + folder);
        gStatSpecialize.LoadData(StatSpecializeFile(StatSpecializeFileKind::Data));
        ASSERT_TRUE(gStatSpecialize.Enabled);
        const std::string read = "[StatSpecialize] Read " + dir_.Path().string() + "/" + folder + "Character/";
        EXPECT_TRUE(Logged(read + (c.dataNames ? "StatSpecialize.xml" : "StatFocus.xml")));
        EXPECT_TRUE(Logged(read + (c.dataNames ? "Skills/StatSpec.lua" : "Skills/StatFocus.lua")));
        ClearSlots();
        User().Defense = 200;
        gStatSpecialize.Calc(&User(), 4);
        EXPECT_EQ(User().Defense, c.defense);
    }
}

TEST_F(StatFocusTest, TheSampleFilesRaiseAStrongKnightsDamage)
{
    const std::string data = combattest::SampleData("");
    gConfigread.SetDataFolder(data);
    gStatSpecialize.LoadData(StatSpecializeFile(StatSpecializeFileKind::Data));
    if (!gStatSpecialize.Enabled)
        GTEST_SKIP() << "the sample data is not found (PROJECT_SOURCE_DIR)";
    // The sample carries the files under the older names, which are read when the newer ones are absent.
    EXPECT_TRUE(Logged("Character/StatFocus.xml"));
    EXPECT_TRUE(Logged("Character/Skills/StatFocus.lua"));
    EXPECT_EQ(gStatSpecialize.Options[0].ID, 1);
    OBJECT_DATA& u = User();
    u.Class = 1;
    u.Strength = 3000;
    u.DamageLeftMin = u.DamageRightMin = 100;
    u.DamageLeftMax = u.DamageRightMax = 200;
    gStatSpecialize.Calc(&u, 1);
    EXPECT_GT(u.DamageLeftMin, 100);
    EXPECT_EQ(Slots()[0].Code, 1);
    // A weak knight, and a code the knight does not specialise in, get nothing.
    u.Strength = 100;
    gStatSpecialize.Calc(&u, 1);
    gStatSpecialize.Calc(&u, 9);
    EXPECT_EQ(Slots()[1].Code, 0);
}
