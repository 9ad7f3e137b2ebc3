// Master levels: the experience table, the kill gate of the master system file, the gain of master experience
// with its one level a call and its cap, and the master information message.
#include "master_fixture.h"
#include "world/data/combat/default_class_info.h"
#include "world/economy/reset_system.h"

namespace
{
class MasterLevels : public MasterSkillsTest
{
protected:
    void SetUp() override
    {
        MasterSkillsTest::SetUp();
        gMasterLevelSystem.InitExpTable();
        gConfigArdo.MasterPointPerLevel = 2;
    }
    void TearDown() override
    {
        g_ResetSystem.ClearMasterLevel = false;
        MasterSkillsTest::TearDown();
    }
    static int64_t Entry(int k) { return gMasterLevelSystem.MasterExpTable[k]; }
    void LoadFile(const std::string& xml)
    {
        gMasterLevelSystem.LoadData(dir_.Write("MasterSystem.xml", xml));
    }
};
} // namespace

TEST_F(MasterLevels, TheExperienceTableFollowsItsFormulaInItsThreeStretches)
{
    struct Case
    {
        int level;
        int64_t experience;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 35507050}, Case{200, 20217500000}, Case{201, 20405372911},
                          Case{370, 94076903229}, Case{371, 95006194363}, Case{421, 1211297471095}})
        EXPECT_EQ(Entry(c.level), c.experience) << c.level;
    for (int k = 1; k <= MAX_MASTER_EXP; ++k)
        EXPECT_GT(Entry(k), Entry(k - 1)) << k;
}

TEST_F(MasterLevels, TheKillGateOfEachSystemType)
{
    LoadFile(R"(<MasterLevelSystem><System Type="0"/><Monster MinLevel="50" MaxLevel="150"/>
      <MapList><Map ID="3"/><Map ID="7"/></MapList><MonsterList><Monster ID="26"/></MonsterList></MasterLevelSystem>)");
    ASSERT_EQ(gMasterLevelSystem.MapList, (std::vector<int16_t>{3, 7}));
    ASSERT_EQ(gMasterLevelSystem.MonsterList, (std::vector<int16_t>{26}));
    struct Case
    {
        int type;
        int userMap;
        int monsterLevel;
        int monsterClass;
        bool gains;
    };
    const Case cases[] = {
        {0, 0, 150, 1, true},  {0, 0, 151, 1, false}, {0, 0, 49, 1, false},  {1, 3, 1, 1, true},
        {1, 4, 100, 26, false}, {2, 4, 1, 26, true},  {2, 3, 100, 27, false}, {3, 7, 1, 26, true},
        {3, 4, 1, 26, false},  {3, 7, 1, 27, false},  {4, 7, 100, 1, true},   {4, 4, 100, 1, false},
        {4, 7, 10, 1, false},  {255, 4, 1, 1, true},  {9, 4, 1, 1, true},
    };
    for (const Case& c : cases)
    {
        gMasterLevelSystem.SystemType = static_cast<uint8_t>(c.type);
        OBJECT_DATA& u = Master(kFirstUser, 1);
        u.MapNumber = static_cast<uint16_t>(c.userMap);
        OBJECT_DATA& m = Monster(1, c.monsterClass, 0, 110, 110);
        m.Level = static_cast<int16_t>(c.monsterLevel);
        EXPECT_EQ(gMasterLevelSystem.CheckMasterExpGain(&u, &m), c.gains)
            << c.type << " map " << c.userMap << " level " << c.monsterLevel << " class " << c.monsterClass;
        // A character below the master levels gains whatever the file says.
        u.Level = 399;
        EXPECT_TRUE(gMasterLevelSystem.CheckMasterExpGain(&u, &m));
        EXPECT_FALSE(gMasterLevelSystem.CheckMasterExpGain(&m, &m));
    }
    // An empty map list gives no master character anything on type 1.
    LoadFile(R"(<MasterLevelSystem><System Type="1"/></MasterLevelSystem>)");
    OBJECT_DATA& u = Master(kFirstUser, 1);
    EXPECT_FALSE(gMasterLevelSystem.CheckMasterExpGain(&u, &Monster(1, 1, 0, 110, 110)));
}

TEST_F(MasterLevels, TheFileReadsZeroForWhatItLacksAndAMissingFileOpensTheGate)
{
    LoadFile(R"(<MasterLevelSystem><System Type="0"/><Monster MinLevel="50"/>
      <MapList><Map ID="5"/><Other/></MapList></MasterLevelSystem>)");
    EXPECT_EQ(gMasterLevelSystem.MinLevel, 50);
    EXPECT_EQ(gMasterLevelSystem.MaxLevel, 0);
    EXPECT_EQ(gMasterLevelSystem.MapList, (std::vector<int16_t>{5, 0}));
    LoadFile("<Else/>");
    EXPECT_EQ(gMasterLevelSystem.SystemType, 0);
    EXPECT_EQ(gMasterLevelSystem.MaxLevel, 0);
    gMasterLevelSystem.LoadData(dir_.File("missing.xml"));
    EXPECT_EQ(gMasterLevelSystem.SystemType, 255);
    EXPECT_EQ(gMasterLevelSystem.MaxLevel, 150);
    EXPECT_TRUE(Logged("[MasterLevelSystem] Loading fail [Character\\MasterSystem.xml]"));
}

TEST_F(MasterLevels, AGainRaisesOneMasterLevelAndDropsTheSurplus)
{
    struct Case
    {
        int64_t gain;
    };
    // Whether the gain covers one level or two, one level comes.
    for (const Case& c : {Case{1000}, Case{Entry(3)}})
    {
        OBJECT_DATA& u = Master(kFirstUser, 1, "Tess");
        u.mLevel = 1;
        u.mlPoint = 4;
        u.mlNextExp = Entry(2);
        u.mlExperience = Entry(2) - 1 + c.gain; // the caller adds the gain first
        ClearSent();
        EXPECT_FALSE(gMasterLevelSystem.AddMasterExp(&u, c.gain, 26));
        EXPECT_EQ(u.mLevel, 2);
        EXPECT_EQ(u.mlExperience, Entry(2));
        EXPECT_EQ(u.mlNextExp, Entry(3));
        EXPECT_EQ(u.mlPoint, 6);
        EXPECT_EQ(u.Life, u.MaxLife + u.AddLife);
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xF3).size(), 1u); // the level-up message
        EXPECT_TRUE(Logged("[Mastering System] MLevel Up (ML:2) (Point:6) (Tess)(Tess)"));
    }
    // Below the next level the gain is only recorded, and the log shows its numbers.
    OBJECT_DATA& u = Master(kFirstUser, 1, "Tess");
    u.mlNextExp = Entry(1);
    u.mlExperience = 500;
    EXPECT_TRUE(gMasterLevelSystem.AddMasterExp(&u, 200, 26));
    EXPECT_EQ(u.mLevel, 0);
    EXPECT_TRUE(Logged("[Tess][Tess](400)(0) 300 + 200 MonsterClass : 26"));
}

TEST_F(MasterLevels, TheLastLevelAndTheCap)
{
    OBJECT_DATA& u = Master(kFirstUser, 1);
    u.mLevel = 419;
    u.mlNextExp = Entry(420);
    u.mlExperience = Entry(420);
    EXPECT_FALSE(gMasterLevelSystem.AddMasterExp(&u, 10, 26));
    EXPECT_EQ(u.mLevel, 420);
    EXPECT_EQ(u.mlNextExp, Entry(421));
    // At the cap every kill tells the player, and nothing changes.
    ClearSent();
    const int points = u.mlPoint;
    for (int kill = 0; kill < 3; ++kill)
        EXPECT_FALSE(gMasterLevelSystem.AddMasterExp(&u, 10, 26));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x0D).size(), 3u);
    EXPECT_EQ(u.mLevel, 420);
    EXPECT_EQ(u.mlPoint, points);
    // Not a user.
    EXPECT_FALSE(gMasterLevelSystem.AddMasterExp(&Monster(1, 1, 0, 110, 110), 10, 26));
    EXPECT_TRUE(Logged("[ERROR] lpObj->Type != OBJ_USER (MasterSkillSystem)"));
}

TEST_F(MasterLevels, TheMasterInformationAndTheFirstMasterData)
{
    OBJECT_DATA& u = Master(kFirstUser, 1, "Tess");
    u.mLevel = 7;
    u.mlExperience = 0x0102030405060708LL;
    u.mlNextExp = 0x1112131415161718LL;
    u.mlPoint = 9;
    u.MaxLife = 900.7;
    u.AddLife = 100;
    u.MaxMana = 300;
    u.AddMana = 5;
    u.MaxShield = 40;
    u.AddShield = 2;
    u.MaxBP = 60;
    u.AddBP = 1;
    ClearSent();
    gMasterLevelSystem.GCMasterInfoSend(&u);
    const auto frames = FramesTo(kFirstUser, 0xC1, 0xF3);
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<uint8_t> expected = {0xC1, 0x28, 0xF3, 0x50, 7, 0, 1, 2, 3, 4, 5, 6, 7, 8,
                                           0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 9, 0,
                                           0xE8, 0x03, 0x31, 0x01, 42, 0, 61, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(frames[0], expected);

    // With the reset's clearing on, a character below level 400 is not told.
    g_ResetSystem.ClearMasterLevel = true;
    u.Level = 350;
    ClearSent();
    gMasterLevelSystem.GCMasterInfoSend(&u);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0xF3).empty());

    g_ResetSystem.ClearMasterLevel = false;
    gMasterLevelSystem.SetFirstMasterData(&u);
    EXPECT_EQ(u.mLevel, 0);
    EXPECT_EQ(u.mlPoint, 0);
    EXPECT_EQ(u.mlExperience, 0);
    EXPECT_EQ(u.mlNextExp, Entry(1));
    EXPECT_TRUE(Logged("[Mastering System] [Tess][Tess] Set First Data after Quest"));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xF3).size(), 1u);
}
