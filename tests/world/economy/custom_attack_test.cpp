// The automatic attack and offline levelling: the settings files, the two commands, the driver's time limit and
// target choice, the pick-up rule and the release of an offline character when its account logs in again.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/economy/custom_attack.h"
#include "world/base/language_system.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/map_item.h"
#include "world/objects/world_texts.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"

namespace
{
constexpr int kUser = 5;
constexpr int kOther = 6;
constexpr int kNear = 0;
constexpr int kFar = 1;
constexpr int kEnergyBall = 17;

std::string OffLevelFile(int maxTime, const std::string& pickUp = "")
{
    return "<OffLevelling InmortalMode=\"yes\"><AutoAttack><Enable Free=\"1\" Gold=\"0x1\" /></AutoAttack>"
           "<OffLevel><Enable Bronze=\"1\" /></OffLevel>"
           "<Other><Info OffLevelPShopText=\"1\" AutoAttackMaxTime=\"" + std::to_string(maxTime) + "\" /></Other>"
           "<Delay><Info PotionLifeDelay=\"100\" AutoBuffDelay=\"30000\" AutoAttackDelay=\"0x320\" /></Delay>"
           "<Setting><Info RatePotionLife=\"50\" AutoAttackDecArrow=\"1\" /></Setting>"
           "<PickUpSystem Enable=\"1\" PickUpZen=\"0\" PickUpExc=\"1\" PickUpAncient=\"1\" PickUpSocket=\"1\">" +
           pickUp + "</PickUpSystem></OffLevelling>";
}

class CustomAttackTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        saved_ = std::make_unique<CCustomAttack>();
        std::swap(*saved_, g_CustomAttack);
        Load(0);
        g_CustomAttack.LoadSkillList(dir_.Write("SkillManager.xml",
                                                "<OffLevelling><Class Index=\"0\"><SkillList>"
                                                "<Skill Index=\"58\" Type=\"1\" /><Skill Index=\"17\" Type=\"0\" />"
                                                "</SkillList></Class><Class Index=\"9\"><SkillList>"
                                                "<Skill Index=\"1\" Type=\"0\" /></SkillList></Class></OffLevelling>"));
        Player(kUser, "hunter");
        Player(kOther, "other", 110, 110);
        gObj[kUser].Class = 0;
    }
    void TearDown() override
    {
        std::swap(*saved_, g_CustomAttack);
        ClientMessagesTest::TearDown();
    }
    void Load(int maxTime, const std::string& pickUp = "")
    {
        g_CustomAttack.LoadOffLevelling(dir_.Write("OffLevel.xml", OffLevelFile(maxTime, pickUp)));
    }
    // The user's cell (100, 100) safe or not.
    void SafeCell(bool safe)
    {
        TerrainFile t;
        t.Fill(kWallX, 0, kWallX, 254, MAP_ATTR_WALL);
        if (safe)
            t.Fill(100, 100, 100, 100, MAP_ATTR_SAFE);
        ASSERT_TRUE(t.LoadInto(MapC[0], dir_, 0));
    }
    void Learn(int skill) { gObj[kUser].Magic[0].Fill(skill, 1); }
    static std::string Text(int number) { return gLanguage.GetText(number); }
    // The monster seen by the user at that cell.
    void SeenMonster(int index, int x, int y)
    {
        Monster(index, x, y).Class = 2;
        gObj[index].STATE = OBJ_STATE_PRESENT;
        VIEWPORT_ENTRY* list = gObj[kUser].SightList;
        for (int i = 0; i < MAX_VIEWPORT; ++i)
            if (list[i].state == VIEWPORT_FREE)
            {
                list[i] = {VIEWPORT_KNOWN, static_cast<int16_t>(index), OBJ_MONSTER};
                return;
            }
    }

    std::unique_ptr<CCustomAttack> saved_;
};

TEST_F(CustomAttackTest, TheSettingsFilesFillTheirTablesAndSkipRowsOutsideThem)
{
    Load(2, "<Item Cat=\"14\" Index=\"13\" /><Item Cat=\"0\" Index=\"3\" />");
    const CCustomAttack& c = g_CustomAttack;
    EXPECT_EQ(c.InmortalMode, 1);
    EXPECT_EQ(std::vector<int>(c.AutoAttackEnable, c.AutoAttackEnable + 5), (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_EQ(std::vector<int>(c.OffLevelEnable, c.OffLevelEnable + 5), (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ((std::vector<long>{c.AutoAttackMaxTime, c.OffLevelPShopText, c.AutoAttackDecArrow, c.RatePotionLife}),
              (std::vector<long>{2, 1, 1, 50}));
    EXPECT_EQ((std::vector<uint32_t>{c.PotionLifeDelay, c.AutoBuffDelay, c.AutoAttackDelay}),
              (std::vector<uint32_t>{100, 30000, 800}));
    EXPECT_EQ(c.PickUpItems, (std::set<int>{3, 14 * 512 + 13}));

    g_CustomAttack.LoadPerMapAdjustments(dir_.Write(
        "Maps.xml", "<PerMapAdjustments><Map MapID=\"3\" AutoAttackDisable=\"1\" /><Map MapID=\"4\" OffLevelDisable=\"1\" />"
                    "<Map MapID=\"300\" AutoAttackDisable=\"1\" /><Map MapID=\"-1\" OffLevelDisable=\"1\" /></PerMapAdjustments>"));
    EXPECT_EQ((std::vector<int>{c.AutoAttackDisable[3], c.OffLevelDisable[3], c.AutoAttackDisable[4], c.OffLevelDisable[4]}),
              (std::vector<int>{1, 0, 0, 1}));

    // Class 9 has no list: only class 0's two skills are kept.
    EXPECT_EQ(c.AttackSkills[0], (std::map<int, int>{{17, 0}, {58, 1}}));
    for (int cls = 1; cls < OFFLEVEL_CLASS_COUNT; ++cls)
        EXPECT_TRUE(c.AttackSkills[cls].empty()) << cls;
}

TEST_F(CustomAttackTest, TheAutomaticAttackCommandStartsOnlyWhereItMayAndTogglesOff)
{
    struct Case
    {
        const char* name;
        int skill;          // learned by the user, -1 none
        bool safeZone;
        bool macro;
        std::vector<int> texts;
        int on;
    };
    const Case cases[] = {
        {"no skill of the class list: nothing starts, nothing is said", 9, false, false, {}, 0},
        {"a safe zone", kEnergyBall, true, false, {759}, 0},
        {"the helper macro runs", kEnergyBall, false, true, {760}, 0},
        {"entry 58 is looked for as skill 40 and comes first", 40, false, false, {761}, 1},
        {"the first skill of the list the user has (no time limit: no text 762)", kEnergyBall, false, false, {761}, 1},
    };
    for (const Case& c : cases)
    {
        sent_.clear();
        OBJECT_DATA& u = gObj[kUser];
        for (int i = 0; i < MAX_MAGIC; ++i)
            u.Magic[i].Clear();
        Learn(c.skill);
        u.AutoAttackOn = 0;
        u.MacroActive = c.macro ? 1 : 0;
        SafeCell(c.safeZone);
        g_CustomAttack.AutoAttackCommand(&u);
        std::vector<std::string> expected;
        for (int t : c.texts)
            expected.push_back(Text(t));
        EXPECT_EQ(Notices(kUser), expected) << c.name;
        EXPECT_EQ(u.AutoAttackOn, c.on) << c.name;
        if (c.on == 1)
        {
            EXPECT_EQ(u.AutoAttackSkill, c.skill) << c.name;
            EXPECT_EQ(u.AutoAttackTicksLeft, 0) << c.name;
            EXPECT_EQ(u.AutoBuffLastTick, tick_ + 30000) << c.name;
        }
    }
    SafeCell(false);
    sent_.clear();
    g_CustomAttack.AutoAttackCommand(&gObj[kUser]);
    EXPECT_EQ(gObj[kUser].AutoAttackOn, 0);
    EXPECT_EQ(Notices(kUser), std::vector<std::string>{Text(763)});
}

TEST_F(CustomAttackTest, TwoMinutesOfAutomaticAttackEndAfter240ObjectTicks)
{
    Load(2);
    Learn(kEnergyBall);
    OBJECT_DATA& u = gObj[kUser];
    g_CustomAttack.AutoAttackCommand(&u);
    ASSERT_EQ(u.AutoAttackTicksLeft, 240);
    EXPECT_EQ(Notices(kUser).back(), FormatTextWithNumber(Text(762), 2));
    for (int tick = 0; tick < 239; ++tick)
        g_CustomAttack.Tick(&u);
    EXPECT_EQ(u.AutoAttackOn, 1);
    sent_.clear();
    g_CustomAttack.Tick(&u);
    EXPECT_EQ(u.AutoAttackOn, 0);
    EXPECT_EQ(Notices(kUser), (std::vector<std::string>{Text(764), Text(763)}));
}

TEST_F(CustomAttackTest, TheDriverStopsInASafeZoneAndWithoutItsSkill)
{
    Learn(kEnergyBall);
    OBJECT_DATA& u = gObj[kUser];
    g_CustomAttack.AutoAttackCommand(&u);
    SafeCell(true);
    g_CustomAttack.Tick(&u);
    EXPECT_EQ(u.AutoAttackOn, 0);
    SafeCell(false);

    g_CustomAttack.AutoAttackCommand(&u);
    u.Magic[0].Clear();
    g_CustomAttack.Tick(&u);
    EXPECT_EQ(u.AutoAttackOn, 0);
}

TEST_F(CustomAttackTest, TheNearestMonsterInReachIsTheTarget)
{
    Learn(kEnergyBall);
    const int reach = gMagicDamage.GetSkillDistance(kEnergyBall);
    const int far = std::max(reach, 6) + 2;
    SeenMonster(kFar, 100 + far, 100); // outside the skill's range and beyond 6 cells
    EXPECT_EQ(g_CustomAttack.FindNearestTarget(gObj[kUser], kEnergyBall), -1);
    SeenMonster(kNear, 103, 100);
    EXPECT_EQ(g_CustomAttack.FindNearestTarget(gObj[kUser], kEnergyBall), kNear);
    SeenMonster(2, 102, 101);
    EXPECT_EQ(g_CustomAttack.FindNearestTarget(gObj[kUser], kEnergyBall), 2);
}

TEST_F(CustomAttackTest, WhatThePickUpTakes)
{
    Load(0, "<Item Cat=\"14\" Index=\"15\" />");
    const int socketCode = 0 * 512 + 26;
    ItemAttribute[socketCode].Type = 2;
    struct Case
    {
        const char* name;
        int code;
        uint8_t excellent;
        uint8_t set;
        bool taken;
    };
    const Case cases[] = {
        {"money with PickUpZen 0 but its code listed: the list wins", 14 * 512 + 15, 0, 0, true},
        {"an unlisted plain item", 0 * 512 + 1, 0, 0, false},
        {"an excellent item", 0 * 512 + 1, 0x01, 0, true},
        {"a set item (bits 0, 1, 4, 5)", 0 * 512 + 1, 0, 0x10, true},
        {"set bits 2 and 3 only", 0 * 512 + 1, 0, 0x0C, false},
        {"a socket item", socketCode, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        CMapItem item;
        item.m_Code = static_cast<int16_t>(c.code);
        item.m_Excellent = c.excellent;
        item.m_SetOption = c.set;
        EXPECT_EQ(g_CustomAttack.WantsPickUp(item), c.taken) << c.name;
    }
    ItemAttribute[socketCode].Type = 0;
}

TEST_F(CustomAttackTest, OfflineLevellingKeepsTheCharacterAndEndsAPassAfterTheStop)
{
    OBJECT_DATA& u = gObj[kUser];
    g_CustomAttack.OffLevelCommand(&u);
    EXPECT_EQ(Notices(kUser), std::vector<std::string>{Text(765)});
    EXPECT_EQ(u.OffLevel, 0);

    Learn(kEnergyBall);
    g_CustomAttack.AutoAttackCommand(&u);
    g_CustomAttack.OffLevelCommand(&u);
    EXPECT_TRUE(Kicked(kUser));
    EXPECT_EQ(u.OffLevel, 1);
    EXPECT_EQ(u.PersonalShopOpen, 1);
    EXPECT_EQ(std::string(u.PersonalShopTitle), Text(610).substr(0, 36));
    EXPECT_EQ(u.Connected, PLAYER_PLAYING);

    g_CustomAttack.StopAutoAttack(&u);
    EXPECT_EQ(u.OffLevel, 2);
    EXPECT_EQ(u.OffLevelCountdown, 1);
}

TEST_F(CustomAttackTest, ALogInOfTheAccountRemovesItsOfflineCharacterOnly)
{
    gObj[kUser].OffLevel = 1;
    gObj[kOther].OffLevel = 1;
    g_CustomAttack.ReleaseOfflineCharacter("hunter");
    EXPECT_EQ(gObj[kUser].Connected, PLAYER_EMPTY);
    EXPECT_EQ(gObj[kUser].OffLevel, 0);
    EXPECT_EQ(gObj[kOther].Connected, PLAYER_PLAYING);
}
} // namespace
